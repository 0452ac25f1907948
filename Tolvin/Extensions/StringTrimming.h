#pragma once

#include <string>

namespace tolvin {

// The text without Unicode white space and line breaks at either end.
std::string trimmingWhitespaceAndNewlines(const std::string& text);

} // namespace tolvin
