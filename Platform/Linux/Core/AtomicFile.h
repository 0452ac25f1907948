#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace tolvin {

// Replaces a file so that readers (and a crash) see either the old contents or
// the new ones, never a torn mix.
class AtomicFile {
public:
    // Writes a temporary file beside `path`, syncs it, gives it `mode` and renames
    // it over `path`. The folder must exist. Throws std::system_error, whose what()
    // names the path and the reason.
    static void write(const std::string& path, std::string_view contents, mode_t mode = 0644);

    // Deletes the temporary files that writes of `path` left behind when the
    // process was killed half-way. Returns how many it removed.
    static int removeStaleTemporaries(const std::string& path);
    // The same for plain files in `folder` named `prefix` and six mkostemp letters.
    static int removeStaleTemporaries(const std::string& folder, std::string_view prefix);
};

} // namespace tolvin
