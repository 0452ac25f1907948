#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolvin {

// Unicode and locale services for UTF-8 texts.
class TextServices {
public:
    virtual ~TextServices() = default;
    // Canonical composition (NFC).
    virtual std::string nfc(const std::string& text) const = 0;
    // Lower case by the Unicode rules, locale-independent.
    virtual std::string lowercased(const std::string& text) const = 0;
    // Unicode general category L, M or N.
    virtual bool isLetterMarkOrDigit(char32_t scalar) const = 0;
    // The file browser's order: case-insensitive, digit runs by value, the user's locale.
    // Negative, zero or positive.
    virtual int localizedStandardCompare(const std::string& a, const std::string& b) const = 0;
    // An instant (seconds since 2001) in the medium date and short time styles of the locale.
    virtual std::string mediumDateShortTime(double secondsSince2001) const = 0;

    // The user's calendar in the local time zone. An instant's day as a day
    // number (consecutive days differ by one, whatever the clock change
    // between them); none when the instant has no date.
    virtual std::optional<std::int64_t> dayNumber(double secondsSince2001) const = 0;
    // The time of day in the short time style of the locale ("3:41 PM").
    virtual std::string shortTime(double secondsSince2001) const = 0;
    // The full weekday name ("Monday").
    virtual std::string weekdayName(double secondsSince2001) const = 0;
    // Abbreviated month and day in the locale's order ("Dec 3").
    virtual std::string abbreviatedMonthDay(double secondsSince2001) const = 0;
};

} // namespace tolvin
