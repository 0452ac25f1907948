#pragma once

#include "Platform/LoginItems.h"

#include <string>

namespace tolvin {

class AppInfo;

// The application's XDG autostart entry, $XDG_CONFIG_HOME/autostart/<id>.desktop.
class XdgLoginItems : public LoginItems {
public:
    // `program` is the absolute path the entry starts; empty: this process's program.
    explicit XdgLoginItems(const AppInfo& appInfo, std::string program = {});

    // Enabled while our entry exists and is not switched off.
    LoginItemStatus status() const override;
    void registerItem() override;
    void unregisterItem() override;
    // The desktop's startup-applications tool when one is installed, else the folder.
    void openLoginItemsSettings() override;

    std::string entryPath() const;
    std::string autostartFolder() const;

    // One Exec argument, quoted by the desktop-entry rules and escaped as a value.
    static std::string execArgument(const std::string& argument);

private:
    std::string m_applicationId;
    std::string m_program;
};

} // namespace tolvin
