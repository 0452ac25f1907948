#pragma once

#include "Platform/TextServices.h"

#include <QCollator>

namespace tolvin {

// Unicode through QString, order and dates in the user's locale.
class QtTextServices : public TextServices {
public:
    QtTextServices();

    std::string nfc(const std::string& text) const override;
    std::string lowercased(const std::string& text) const override;
    bool isLetterMarkOrDigit(char32_t scalar) const override;
    int localizedStandardCompare(const std::string& a, const std::string& b) const override;
    std::string mediumDateShortTime(double secondsSince2001) const override;
    std::optional<std::int64_t> dayNumber(double secondsSince2001) const override;
    std::string shortTime(double secondsSince2001) const override;
    std::string weekdayName(double secondsSince2001) const override;
    std::string abbreviatedMonthDay(double secondsSince2001) const override;

private:
    QCollator m_collator;
};

} // namespace tolvin
