#pragma once

#include <string>
#include <vector>

namespace tolvin::testing {

// One ordered record of calls made on several doubles.
struct Journal {
    std::vector<std::string> entries;
    void add(std::string entry) { entries.push_back(std::move(entry)); }
};

} // namespace tolvin::testing
