#include "AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tolvin {

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp-";
// mkostemp's letters: six of [A-Za-z0-9].
constexpr std::size_t kUniqueLength = 6;

[[noreturn]] void fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

void AtomicFile::write(const std::string& path, std::string_view contents, mode_t mode) {
    std::string temporary = path + std::string(kTemporaryInfix) + std::string(kUniqueLength, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(errno, "cannot create a temporary file beside " + path);
    }
    auto discard = [&](const std::string& what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(error, what + " " + temporary);
    };
    if (::fchmod(fd, mode) != 0) {
        discard("cannot set the mode of");
    }
    if (!writeAll(fd, contents)) {
        discard("cannot write");
    }
    if (::fsync(fd) != 0) {
        discard("cannot sync");
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error, "cannot close " + temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error, "cannot replace " + path);
    }
    // The rename itself is durable only once the folder is synced.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

int AtomicFile::removeStaleTemporaries(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return removeStaleTemporaries(folderOf(path), name + std::string(kTemporaryInfix));
}

int AtomicFile::removeStaleTemporaries(const std::string& folder, std::string_view prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return 0;
    }
    auto unique = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kUniqueLength || !name.starts_with(prefix) ||
            !std::all_of(name.begin() + prefix.size(), name.end(), unique)) {
            continue;
        }
        const std::string candidate = folder + "/" + std::string(name);
        // Only plain files: never a link or a folder that happens to have the name.
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(candidate.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace tolvin
