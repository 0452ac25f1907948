#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvin::testing {

// A temporary XDG data tree: home/, local/ and usr/ (standing for
// $XDG_DATA_HOME, /usr/local/share and /usr/share), pointed at by the
// environment for the object's life.
class XdgTree {
public:
    XdgTree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tolvin-xdg-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP", "LANG",
                                 "LC_ALL", "LC_MESSAGES", "HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("XDG_DATA_HOME", home().c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (local() + ":" + usr()).c_str(), 1);
        ::setenv("HOME", (m_root / "user").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "C", 1);
    }
    ~XdgTree() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    XdgTree(const XdgTree&) = delete;
    XdgTree& operator=(const XdgTree&) = delete;

    std::string home() const { return (m_root / "home").string(); }
    std::string local() const { return (m_root / "local").string(); }
    std::string usr() const { return (m_root / "usr").string(); }

    // Writes <dataDir>/applications/<relative>.
    std::string write(const std::string& dataDir, const std::string& relative,
                      const std::string& text) const {
        const auto path = std::filesystem::path(dataDir) / "applications" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static std::string app(const std::string& name, const std::string& extra = "") {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/usr/bin/true\n" + extra;
    }

private:
    std::filesystem::path m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace tolvin::testing
