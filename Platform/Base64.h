#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvin::base64 {

// Standard alphabet, padded.
std::string encode(const std::vector<std::uint8_t>& bytes);
// Strict: padded, canonical, nothing but the alphabet; nothing otherwise.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace tolvin::base64
