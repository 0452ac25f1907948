#pragma once

class QObject;

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

struct pa_context;
struct pa_server_info;
struct pa_threaded_mainloop;

namespace tolvin {

// Follows the sound server's default output on libpulse's own thread (Qt's device
// list of this generation neither announces nor follows it). Never waits for the
// server: without one it simply knows nothing.
class PulseServerWatcher {
public:
    // `changed` runs on the thread of `target` when the default output is first
    // learnt and each time it changes,
    // `unreachable` once if no server answers at the start; `target` outlives the
    // watcher.
    PulseServerWatcher(QObject* target, std::function<void()> changed,
                       std::function<void()> unreachable = {});
    ~PulseServerWatcher();
    PulseServerWatcher(const PulseServerWatcher&) = delete;
    PulseServerWatcher& operator=(const PulseServerWatcher&) = delete;

    // The default sink's name, once the server has told it.
    std::optional<std::string> defaultSink() const;

private:
    static void onContextState(pa_context* context, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    void requestServerInfo();
    void reportUnreachable();

    QObject* m_target;
    std::function<void()> m_changed;
    std::function<void()> m_unreachable;
    bool m_everReady = false; // mainloop thread only
    // The failure can arrive both inside pa_context_connect and from its result.
    std::atomic<bool> m_reportedUnreachable = false;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    mutable std::mutex m_mutex;
    std::optional<std::string> m_defaultSink;
};

} // namespace tolvin
