#pragma once

#include <string>

namespace tolvin::utf8 {

// Decodes UTF-8; each malformed byte becomes U+FFFD.
std::u32string decode(const std::string& text);
std::string encode(const std::u32string& scalars);
bool isValid(const std::string& text);

} // namespace tolvin::utf8
