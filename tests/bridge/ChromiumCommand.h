#pragma once

#include <string>
#include <vector>

namespace tolvin::testing {

// Debian's Chromium binary, or empty when it isn't installed.
std::string chromiumBinary();

// A quiet Chromium of its own: a private profile, no first-run or background
// traffic (the machine has no network), and no sandbox only when run as root,
// where Chromium refuses to start with it.
std::vector<std::string> chromiumTestArguments(const std::string& profile);

} // namespace tolvin::testing
