#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QFontInfo>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tolvin;
using P = Instrument::Palette;

TEST(Instrument, PaletteColoursAreTheirWholeComponents) {
    struct Row {
        const QColor& colour;
        int r, g, b;
    };
    const Row rows[] = {
        {P::panel(), 14, 14, 15},
        {P::well(), 10, 10, 11},
        {P::field(), 9, 9, 10},
        {P::label(), 237, 234, 228},
        {P::labelSecondary(), 166, 163, 157},
        {P::labelTertiary(), 122, 119, 114},
        {P::labelQuaternary(), 94, 92, 88},
        {P::labelDim(), 142, 138, 132},
        {P::labelFaint(), 58, 57, 55},
        {P::hairline(), 44, 44, 47},
        {P::rule(), 5, 5, 5},
        {P::headerTop(), 26, 26, 28},
        {P::headerBottom(), 18, 18, 19},
        {P::amber(), 255, 176, 32},
        {P::amberInk(), 26, 18, 3},
        {P::amberPlate(), 42, 33, 18},
        {P::amberRim(), 87, 70, 36},
        {P::stop(), 229, 72, 77},
        {P::extend(), 201, 197, 190},
        {P::lampOff(), 51, 52, 58},
        {P::success(), 63, 191, 104},
        {P::successInk(), 155, 196, 168},
        {P::successPlate(), 17, 37, 24},
        {P::successRim(), 42, 82, 54},
        {P::raisedFaint(), 25, 25, 27},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.colour.red(), row.r);
        EXPECT_EQ(row.colour.green(), row.g);
        EXPECT_EQ(row.colour.blue(), row.b);
        EXPECT_EQ(row.colour.alpha(), 255);
        EXPECT_FLOAT_EQ(row.colour.greenF(), row.g / 255.0f);
    }
    EXPECT_EQ(&P::amber(), &P::amber()) << "built once and shared";
}

TEST(Instrument, WeightChoosesTheFace) {
    const struct {
        QFont::Weight weight;
        const char* face;
    } rows[] = {
        {QFont::Thin, "StackSansText-Regular"},    {QFont::Light, "StackSansText-Regular"},
        {QFont::Normal, "StackSansText-Regular"},  {QFont::Medium, "StackSansText-Medium"},
        {QFont::DemiBold, "StackSansText-Medium"}, {QFont::Bold, "StackSansText-Medium"},
        {QFont::Black, "StackSansText-Medium"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Instrument::faceName(row.weight), row.face) << int(row.weight);
        const QFont f = Instrument::font(13, row.weight);
        EXPECT_EQ(f.weight(), QString(row.face).endsWith("Medium") ? QFont::Medium : QFont::Normal);
        EXPECT_EQ(f.pixelSize(), 13);
    }
}

TEST(Instrument, TrackingIsTwoHundredthsOfTheSizeWhenOpen) {
    const struct {
        qreal size;
        bool open;
        qreal tracking;
    } rows[] = {{12, false, 0},   {12, true, 0.24}, {13, true, 0.26},
                {14, true, 0.28}, {15, true, 0.3},  {20, true, 0.4}};
    for (const auto& row : rows) {
        EXPECT_NEAR(Instrument::tracking(row.size, row.open), row.tracking, 1e-12) << row.size;
        // Qt keeps letter spacing in 1/64 pixel.
        const QFont f = Instrument::instrumentFont(row.size, QFont::Normal, row.open);
        EXPECT_NEAR(f.letterSpacing(), row.tracking, 1.0 / 64) << row.size;
        EXPECT_EQ(f.letterSpacingType(), QFont::AbsoluteSpacing);
    }
}

TEST(Instrument, RegisteredFacesAreFoundByFamilyAndWeight) {
    const char* source = std::getenv("TOLVIN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(Instrument::registerFonts(QString(source) + "/Tolvin/Resources/Fonts"), 2);
    ASSERT_TRUE(Instrument::facesAvailable());
    EXPECT_EQ(QFontInfo(Instrument::font(13, QFont::Normal)).family(), Instrument::family);
    const QFontInfo medium(Instrument::font(13, QFont::Bold));
    EXPECT_EQ(medium.family(), Instrument::family);
    EXPECT_EQ(medium.weight(), QFont::Medium);
}

TEST(Instrument, MissingFacesRegisterNothing) {
    tolvin::testing::TestPlatform platform;
    EXPECT_EQ(Instrument::registerFonts("/nonexistent"), 0);
    EXPECT_EQ(Instrument::registerFonts(), 0) << "no application resources";
}
