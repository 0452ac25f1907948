#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin {

// Four-character descriptor type codes.
constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

inline constexpr std::uint32_t typeAEList = fourCharCode("list");
inline constexpr std::uint32_t typeUnicodeText = fourCharCode("utxt");
inline constexpr std::uint32_t typeSInt16 = fourCharCode("shor");
inline constexpr std::uint32_t typeSInt32 = fourCharCode("long");
inline constexpr std::uint32_t typeSInt64 = fourCharCode("comp");
inline constexpr std::uint32_t typeType = fourCharCode("type");
inline constexpr std::uint32_t typeNull = fourCharCode("null");
// The value of a 'type' descriptor that stands for AppleScript's missing value.
inline constexpr std::uint32_t cMissingValue = fourCharCode("msng");

// A script's result value: a list, a text, an integer or the missing value.
class EventDescriptor {
public:
    static EventDescriptor list(std::vector<EventDescriptor> items = {});
    static EventDescriptor text(std::string utf8);
    static EventDescriptor int16(std::int16_t value);
    static EventDescriptor int32(std::int32_t value);
    static EventDescriptor int64(std::int64_t value);
    static EventDescriptor missingValue();
    static EventDescriptor null();

    std::uint32_t descriptorType() const { return m_type; }
    // List items, 1-based; nothing when out of range or not a list.
    std::int64_t numberOfItems() const;
    std::optional<EventDescriptor> atIndex(std::int64_t index) const;
    // Text of a text descriptor, or the decimal text of an integer; else nothing.
    std::optional<std::string> stringValue() const;
    // Integers convert (64-bit ones keep their low 32 bits), texts parse; else 0.
    std::int32_t int32Value() const;
    // For 'type' descriptors: the type code they carry.
    std::uint32_t typeCodeValue() const;
    bool isMissingValue() const { return m_type == typeType && m_typeCode == cMissingValue; }

    void append(EventDescriptor item);

private:
    std::uint32_t m_type = typeNull;
    std::int64_t m_integer = 0;
    std::uint32_t m_typeCode = 0;
    std::string m_text;
    std::shared_ptr<std::vector<EventDescriptor>> m_items;
};

} // namespace tolvin
