#include "Platform/Linux/Desktop/QtTextServices.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace tolvin {
namespace {

TEST(QtTextServicesTest, ComposesAndLowerCasesByUnicode) {
    QtTextServices text;
    EXPECT_EQ(text.nfc("Cafe\u0301"), "Caf\u00e9");
    EXPECT_EQ(text.nfc("Caf\u00e9"), "Caf\u00e9");
    const struct {
        const char* in;
        const char* out;
    } lower[] = {
        {"ÀÉÎ Straße", "àéî straße"},
        {"ΑΘΗΝΑ", "αθηνα"},
        {"МОСКВА", "москва"},
        {"ÇAĞRI", "çağri"},
    };
    for (const auto& c : lower) {
        EXPECT_EQ(text.lowercased(c.in), c.out) << c.in;
    }
}

TEST(QtTextServicesTest, LettersMarksAndDigits) {
    QtTextServices text;
    const struct {
        char32_t scalar;
        bool expected;
    } cases[] = {
        {U'a', true},      {U'\u00df', true},      {U'\u4e2d', true}, {U'\u0301', true},
        {U'\u0663', true}, {U'\u2167', true},      {U'7', true},      {U'-', false},
        {U' ', false},     {U'\U0001F600', false}, {U'.', false},     {0x110000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text.isLetterMarkOrDigit(c.scalar), c.expected)
            << std::hex << static_cast<unsigned>(c.scalar);
    }
}

TEST(QtTextServicesTest, NaturalCaseInsensitiveOrder) {
    QtTextServices text;
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Item 2", "Item 10", -1}, {"Item 10", "Item 2", 1}, {"apple", "Banana", -1},
        {"Banana", "apple", 1},    {"Safari", "safari", 0},  {"file9.txt", "File10.txt", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text.localizedStandardCompare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(QtTextServicesTest, MediumDateAndShortTimeOfTheLocale) {
    // 2025-01-05 12:34 UTC: the same day in every zone from -11 to +11 hours.
    const double instant = 757780440.0;
    const struct {
        const char* locale;
        const char* datePrefix;
    } cases[] = {
        {"en_US", "Jan 5, 2025, "},
        {"de_DE", "5. Jan. 2025, "},
        {"ja_JP", "2025年1月5日, "},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        QtTextServices text;
        const std::string written = text.mediumDateShortTime(instant);
        EXPECT_TRUE(written.starts_with(c.datePrefix)) << c.locale << ": " << written;
        EXPECT_GT(written.size(), std::string(c.datePrefix).size()) << c.locale << ": " << written;
    }
    QLocale::setDefault(QLocale::system());
}

} // namespace
} // namespace tolvin
