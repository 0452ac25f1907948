#pragma once

#include "Platform/TextServices.h"

namespace tolvin::testing {

// Text services from the C library's UTF-8 locale: enough Unicode for tests
// (lower case, letters and digits, combining marks), no composition, and an
// English date format in UTC.
class SimpleTextServices : public TextServices {
public:
    std::string nfc(const std::string& text) const override { return text; }
    std::string lowercased(const std::string& text) const override;
    bool isLetterMarkOrDigit(char32_t scalar) const override;
    int localizedStandardCompare(const std::string& a, const std::string& b) const override;
    std::string mediumDateShortTime(double secondsSince2001) const override;
    std::optional<std::int64_t> dayNumber(double secondsSince2001) const override;
    std::string shortTime(double secondsSince2001) const override;
    std::string weekdayName(double secondsSince2001) const override;
    std::string abbreviatedMonthDay(double secondsSince2001) const override;
};

} // namespace tolvin::testing
