#include "SimpleTextServices.h"

#include "Platform/Clock.h"
#include "Platform/Utf8.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace tolvin::testing {

namespace {
locale_t utf8Locale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return loc;
}

bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x0900 && c <= 0x0903) ||
           (c >= 0x093A && c <= 0x094F) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x064B && c <= 0x065F);
}

char32_t fold(char32_t c) {
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8Locale()));
}
} // namespace

std::string SimpleTextServices::lowercased(const std::string& text) const {
    std::u32string scalars = utf8::decode(text);
    for (auto& c : scalars) {
        c = fold(c);
    }
    return utf8::encode(scalars);
}

bool SimpleTextServices::isLetterMarkOrDigit(char32_t scalar) const {
    return iswalnum_l(static_cast<wint_t>(scalar), utf8Locale()) || isCombiningMark(scalar);
}

int SimpleTextServices::localizedStandardCompare(const std::string& a, const std::string& b) const {
    const std::u32string x = utf8::decode(a);
    const std::u32string y = utf8::decode(b);
    std::size_t i = 0;
    std::size_t j = 0;
    auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            std::size_t i2 = i;
            std::size_t j2 = j;
            while (i2 < x.size() && x[i2] == U'0') {
                ++i2;
            }
            while (j2 < y.size() && y[j2] == U'0') {
                ++j2;
            }
            std::size_t ie = i2;
            std::size_t je = j2;
            while (ie < x.size() && isDigit(x[ie])) {
                ++ie;
            }
            while (je < y.size() && isDigit(y[je])) {
                ++je;
            }
            if (ie - i2 != je - j2) {
                return ie - i2 < je - j2 ? -1 : 1;
            }
            for (std::size_t k = 0; k < ie - i2; ++k) {
                if (x[i2 + k] != y[j2 + k]) {
                    return x[i2 + k] < y[j2 + k] ? -1 : 1;
                }
            }
            i = ie;
            j = je;
            continue;
        }
        const char32_t cx = fold(x[i]);
        const char32_t cy = fold(y[j]);
        if (cx != cy) {
            return cx < cy ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < x.size()) {
        return 1;
    }
    if (j < y.size()) {
        return -1;
    }
    return 0;
}

std::string SimpleTextServices::mediumDateShortTime(double secondsSince2001) const {
    if (!std::isfinite(secondsSince2001)) {
        return "";
    }
    const std::time_t t =
        static_cast<std::time_t>(std::floor(secondsSince2001 + kReferenceDateUnixOffset));
    std::tm tm{};
    gmtime_r(&t, &tm);
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char out[64];
    std::snprintf(out, sizeof out, "%s %d, %d at %d:%02d %s", months[tm.tm_mon], tm.tm_mday,
                  tm.tm_year + 1900, hour12, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
    return out;
}

} // namespace tolvin::testing
