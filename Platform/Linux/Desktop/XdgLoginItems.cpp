#include "XdgLoginItems.h"

#include "Platform/AppInfo.h"
#include "Platform/Linux/Core/AtomicFile.h"
#include "QtAppInfo.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace tolvin {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Whether the [Desktop Entry] group switches the entry off (Hidden, or the
// GNOME session's own switch that its startup tool writes).
bool switchedOff(std::istream& in) {
    std::string line;
    bool inMainGroup = false;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        if (text.front() == '[') {
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        const auto equals = text.find('=');
        if (!inMainGroup || equals == std::string::npos) {
            continue;
        }
        const std::string key = trimmed(text.substr(0, equals));
        const std::string value = trimmed(text.substr(equals + 1));
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return true;
        }
    }
    return false;
}

std::string currentProgram() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

struct SettingsTool {
    const char* desktop; // as named in XDG_CURRENT_DESKTOP
    const char* program;
    QStringList arguments;
};

} // namespace

XdgLoginItems::XdgLoginItems(const AppInfo& appInfo, std::string program)
    : m_applicationId(appInfo.bundleIdentifier().value_or(kApplicationId)),
      m_program(program.empty() ? currentProgram() : std::move(program)) {}

std::string XdgLoginItems::autostartFolder() const {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Relative values are invalid and ignored, as the base-directory rules say.
    if (configHome && configHome[0] == '/') {
        return std::string(configHome) + "/autostart";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/autostart";
}

std::string XdgLoginItems::entryPath() const {
    return autostartFolder() + "/" + m_applicationId + ".desktop";
}

std::string XdgLoginItems::execArgument(const std::string& argument) {
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quote = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
    std::string exec;
    if (quote) {
        exec += '"';
    }
    for (const char c : argument) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            exec += '\\';
        }
        exec += c == '%' ? "%%" : std::string(1, c);
    }
    if (quote) {
        exec += '"';
    }
    // The key's value is itself an escaped string.
    std::string value;
    for (const char c : exec) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
        }
    }
    return value;
}

LoginItemStatus XdgLoginItems::status() const {
    std::ifstream entry(entryPath());
    if (!entry) {
        return LoginItemStatus::NotRegistered;
    }
    return switchedOff(entry) ? LoginItemStatus::NotRegistered : LoginItemStatus::Enabled;
}

void XdgLoginItems::registerItem() {
    if (m_program.empty() || m_program.front() != '/') {
        throw LoginItemError("The location of Tolvin's program is unknown.");
    }
    std::error_code error;
    std::filesystem::create_directories(autostartFolder(), error);
    if (error) {
        throw LoginItemError("The folder " + autostartFolder() +
                             " could not be made: " + error.message() + ".");
    }
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Tolvin\n"
                              "Exec=" +
                              execArgument(m_program) +
                              "\n"
                              "Icon=" +
                              m_applicationId +
                              "\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n";
    try {
        AtomicFile::write(entryPath(), entry, 0644);
    } catch (const std::system_error& failure) {
        throw LoginItemError("The autostart entry " + entryPath() +
                             " could not be written: " + failure.code().message() + ".");
    }
}

void XdgLoginItems::unregisterItem() {
    const std::string path = entryPath();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw LoginItemError("The autostart entry " + path +
                             " could not be removed: " + std::strerror(errno) + ".");
    }
}

void XdgLoginItems::openLoginItemsSettings() {
    static const SettingsTool tools[] = {
        {"GNOME", "gnome-session-properties", {}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_autostart")}},
        {"XFCE", "xfce4-session-settings", {}},
        {"MATE", "mate-session-properties", {}},
        {"X-Cinnamon", "cinnamon-settings", {QStringLiteral("startup")}},
        {"LXQt", "lxqt-config-session", {}},
    };
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    // The current desktop's own tool first, then any that is installed.
    for (const bool matchDesktop : {true, false}) {
        for (const auto& tool : tools) {
            if (matchDesktop &&
                !desktops.contains(QLatin1String(tool.desktop), Qt::CaseInsensitive)) {
                continue;
            }
            const QString program = QStandardPaths::findExecutable(QLatin1String(tool.program));
            if (!program.isEmpty() && QProcess::startDetached(program, tool.arguments)) {
                return;
            }
        }
    }
    const QString folder = QString::fromStdString(autostartFolder());
    std::error_code error;
    std::filesystem::create_directories(autostartFolder(), error);
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        QProcess::startDetached(opener, {folder});
    }
}

} // namespace tolvin
