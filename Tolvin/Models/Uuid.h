#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvin {

// A 128-bit identifier. Its text is the canonical 36 characters in upper case;
// parsing also accepts lower case.
class Uuid {
public:
    Uuid() = default;

    // A random (version 4) identifier.
    static Uuid generate();
    static std::optional<Uuid> parse(std::string_view text);

    std::string uuidString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace tolvin
