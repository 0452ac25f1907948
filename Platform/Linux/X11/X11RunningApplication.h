#pragma once

#include "DesktopEntryMatcher.h"
#include "Platform/Workspace.h"
#include "WindowIcon.h"

#include <memory>

namespace tolvin {

class X11ClientModel;

// One process's group of top-level windows. Its names are fixed when it is
// first seen; the state questions go to the live model, and a handle that
// outlives the model reports a terminated application.
class X11RunningApplication : public RunningApplication {
public:
    X11RunningApplication(ApplicationIdentity identity, DesktopEntryMatcher::Naming naming,
                          std::weak_ptr<X11ClientModel> model);

    ApplicationIdentity identity() const override { return m_identity; }
    std::optional<std::string> localizedName() const override { return m_naming.localizedName; }
    std::optional<std::string> bundleIdentifier() const override {
        return m_naming.bundleIdentifier;
    }
    int processIdentifier() const override { return m_identity.pid; }
    bool isHidden() const override;
    bool isActive() const override;
    bool isTerminated() const override;
    bool hide() override;
    bool unhide() override;

    // The matching desktop entry (empty without one) and its Icon.
    const std::string& desktopEntryPath() const { return m_naming.desktopEntryPath; }
    const std::string& iconName() const { return m_naming.iconName; }
    // The window's own icon (_NET_WM_ICON), the largest whose sides fit in `size`.
    std::optional<WindowIcon> windowIcon(int size) const;

private:
    ApplicationIdentity m_identity;
    DesktopEntryMatcher::Naming m_naming;
    std::weak_ptr<X11ClientModel> m_model;
};

} // namespace tolvin
