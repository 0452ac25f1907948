#pragma once

#include "DesktopEntryCatalog.h"
#include "Platform/Workspace.h"
#include "WindowIcon.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace tolvin {

class Log;
class X11RunningApplication;

// The top-level clients of one X display grouped into applications (one per
// process), kept up to date from the root window's property changes. Plain
// xcb, no Qt: X11Workspace feeds it from the event loop. Every read checks the
// property's type and length, and a window that vanishes meanwhile is skipped.
//
// Each window hide() iconifies carries the property kIconifiedMark until
// unhide() restores it, so that a later process (after a crash of this one)
// knows those windows as its own to restore, and never a window the user
// iconified.
class X11ClientModel : public std::enable_shared_from_this<X11ClientModel> {
public:
    // A process's start time in clock ticks since boot (field 22 of
    // /proc/<pid>/stat), or nothing when the process is gone.
    using StartTimeReader = std::function<std::optional<std::uint64_t>(int pid)>;
    static std::optional<std::uint64_t> procStartTime(int pid);
    // The names a process runs under: its executable's file name and its
    // argv[0]'s, each once.
    static std::vector<std::string> executablesOf(int pid);

    static constexpr const char* kIconifiedMark = "_TOLVIN_ICONIFIED";

    // Failures are logged to `log` (none: not logged).
    explicit X11ClientModel(Log* log = nullptr, StartTimeReader startTime = {});
    ~X11ClientModel();
    X11ClientModel(const X11ClientModel&) = delete;
    X11ClientModel& operator=(const X11ClientModel&) = delete;

    // Opens a connection of our own to $DISPLAY (or `display`) and reads the
    // current clients, which are not announced as launched.
    bool connect(const char* display = nullptr);
    bool isConnected() const;
    int fileDescriptor() const;

    // Called when events were queued during a request, so the owner can
    // schedule `process` (the socket stays quiet for those).
    void setWakeUp(std::function<void()> wakeUp) { m_wakeUp = std::move(wakeUp); }

    struct Changes {
        std::vector<RunningApplicationPtr> launched;
        std::vector<RunningApplicationPtr> activated;
    };
    // Handles the events received so far and reports what changed.
    Changes process();

    std::vector<RunningApplicationPtr> applications() const;
    RunningApplicationPtr frontmost() const;

    // For the application handles.
    bool isHidden(const ApplicationIdentity& id);
    bool isActive(const ApplicationIdentity& id) const;
    bool isTerminated(const ApplicationIdentity& id) const;
    bool hide(const ApplicationIdentity& id);
    bool unhide(const ApplicationIdentity& id);
    std::optional<WindowIcon> windowIcon(const ApplicationIdentity& id, int size);

private:
    struct Window {
        ApplicationIdentity owner;
        std::optional<std::string> wmInstance;
        std::optional<std::string> wmClass;
        bool ignored = false;       // a desktop or panel window
        bool iconifiedByUs = false; // what unhide() restores; marked on the window
    };
    struct App {
        std::shared_ptr<X11RunningApplication> handle;
        std::vector<std::uint32_t> windows; // in client-list order
    };

    void refreshClients(Changes& changes);
    void refreshActive(Changes& changes);
    std::optional<Window> describe(std::uint32_t window);
    std::shared_ptr<X11RunningApplication>
    makeHandle(const ApplicationIdentity& id, const Window& window,
               const std::vector<DesktopEntryCatalog::Item>& entries);
    std::optional<std::vector<std::uint32_t>> readRootWindows(std::uint32_t atom,
                                                              std::size_t maxCount);
    std::vector<bool> iconicStates(const std::vector<std::uint32_t>& windows);
    void sendIconify(std::uint32_t window);
    void setMark(std::uint32_t window, bool marked);
    void sendActivate(std::uint32_t window);
    void afterRequests();
    void dropConnection();
    void logError(const std::string& message) const;

    Log* m_log;
    StartTimeReader m_startTime;
    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<xcb_ewmh_connection_t> m_ewmh;
    std::uint32_t m_root = 0;
    std::uint32_t m_resourceMask = 0;
    std::uint32_t m_wmState = 0;
    std::uint32_t m_wmChangeState = 0;
    std::uint32_t m_mark = 0;
    bool m_hasRes = false;
    bool m_lostReported = false;

    std::map<std::uint32_t, Window> m_windows;
    std::vector<std::uint32_t> m_clientOrder;
    std::unordered_map<ApplicationIdentity, App, ApplicationIdentityHash> m_apps;
    std::uint32_t m_activeWindow = 0;
    std::optional<ApplicationIdentity> m_activeOwner;
    std::deque<xcb_generic_event_t*> m_pending;
    std::function<void()> m_wakeUp;
    DesktopEntryCatalog m_catalog{m_log};
};

} // namespace tolvin
