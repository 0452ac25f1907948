#include "FileDefaults.h"

#include "AtomicFile.h"
#include "DefaultsFileFormat.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tolvin {

namespace {
constexpr const char* kLogCategory = "Defaults";
constexpr const char* kFileName = "defaults.json";
// Earlier versions named their temporary file ".defaults.json.XXXXXX".
constexpr const char* kOlderTemporaryPrefix = ".defaults.json.";
constexpr mode_t kNewFileMode = 0600;

std::string utcStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    return stamp;
}

std::string errnoText() {
    return std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

FileDefaults::FileDefaults(std::string folder, Log* log, RunLoop* runLoop)
    : StoredDefaults(runLoop), m_folder(std::move(folder)), m_path(m_folder + "/" + kFileName),
      m_log(log) {
    load();
}

FileDefaults::~FileDefaults() {
    synchronize();
}

std::string FileDefaults::standardFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) {
        return std::string(config) + "/tolvin";
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/tolvin";
}

std::optional<std::map<std::string, DefaultsValue>> FileDefaults::parse(const std::string& bytes) {
    return DefaultsFileFormat::parse(bytes);
}

std::string FileDefaults::serialize(const std::map<std::string, DefaultsValue>& values) {
    return DefaultsFileFormat::serialize(values).value();
}

void FileDefaults::logError(const std::string& message) const {
    if (m_log) {
        m_log->error(kLogCategory, message);
    }
}

std::optional<std::string> FileDefaults::target() const {
    std::string path = m_path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            return path;
        }
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    return std::nullopt;
}

void FileDefaults::removeStaleTemporaries() {
    AtomicFile::removeStaleTemporaries(m_folder, kOlderTemporaryPrefix);
    AtomicFile::removeStaleTemporaries(m_path);
    if (const auto file = target(); file && *file != m_path) {
        AtomicFile::removeStaleTemporaries(*file);
    }
}

void FileDefaults::load() {
    removeStaleTemporaries();
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        return;
    }
    std::string bytes;
    bool readable = fd >= 0;
    if (readable) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                readable = false;
                break;
            }
            if (n == 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    if (readable) {
        if (auto values = parse(bytes)) {
            adopt(std::move(*values));
            return;
        }
    }
    // Never overwrite what could not be read: move it aside first, beside the
    // file itself when the path is a link, so the link stays.
    const std::string file = target().value_or(m_path);
    std::string aside = file + ".unreadable-" + utcStamp();
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n) {
        aside = file + ".unreadable-" + utcStamp() + "-" + std::to_string(n);
    }
    if (::rename(file.c_str(), aside.c_str()) == 0) {
        logError("Couldn't read " + m_path + "; moved it aside to " + aside);
    } else {
        m_writesRefused = true;
        logError("Couldn't read " + m_path + " nor move it aside (" + errnoText() +
                 "); changes will not be saved");
    }
}

bool FileDefaults::ensureFolder() {
    if (m_folderChecked) {
        return true;
    }
    struct stat info {};
    if (::stat(m_folder.c_str(), &info) != 0) {
        // Missing: made private, with any missing parents. What exists is left as it is.
        for (std::size_t slash = m_folder.find('/', 1);; slash = m_folder.find('/', slash + 1)) {
            const std::string part = m_folder.substr(0, slash);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                logError("Couldn't create the folder " + part + ": " + errnoText());
                return false;
            }
            if (slash == std::string::npos) {
                break;
            }
        }
    }
    if (::stat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        logError("Couldn't use the folder " + m_folder);
        return false;
    }
    m_folderChecked = true;
    return true;
}

bool FileDefaults::store(const std::map<std::string, DefaultsValue>& values) {
    if (m_writesRefused) {
        logError("Not saving " + m_path + ": its unreadable content is still in place");
        return false;
    }
    if (!ensureFolder()) {
        return false;
    }
    const auto file = target();
    if (!file) {
        logError("Couldn't save " + m_path + ": its links form a loop");
        return false;
    }
    const auto bytes = DefaultsFileFormat::serialize(values);
    if (!bytes) {
        logError("Couldn't encode the values for " + m_path);
        return false;
    }
    // A file that exists keeps the mode its owner gave it.
    struct stat info {};
    const mode_t mode = ::stat(file->c_str(), &info) == 0 && S_ISREG(info.st_mode)
                            ? (info.st_mode & 07777)
                            : kNewFileMode;
    try {
        AtomicFile::write(*file, *bytes, mode);
    } catch (const std::system_error& error) {
        logError(std::string("Couldn't save the defaults: ") + error.what());
        return false;
    }
    return true;
}

} // namespace tolvin
