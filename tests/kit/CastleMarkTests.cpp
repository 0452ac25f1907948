#include "Tolvin/Views/Theme/CastleMark.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tolvin;

TEST(CastleMark, ArtworkHasItsBoundingBox) {
    const QRectF bounds = CastleMark::artwork().boundingRect();
    EXPECT_NEAR(bounds.left(), 11.449, 0.01);
    EXPECT_NEAR(bounds.right(), 130.096, 0.01);
    EXPECT_NEAR(bounds.top(), -7.105, 0.01);
    EXPECT_NEAR(bounds.bottom(), 80.133, 0.01);
}

TEST(CastleMark, FitsCentredWithTheViewBoxMargins) {
    const struct {
        QRectF frame;
    } rows[] = {{{0, 0, 40, 40}}, {{0, 0, 100, 40}}, {{10, 5, 100, 40}}};
    for (const auto& row : rows) {
        const QRectF drawn = CastleMark::path(row.frame).boundingRect();
        const qreal scale = 40 / 136.7680292212516;
        EXPECT_NEAR(drawn.width(), 118.647 * scale, 0.02) << "same size as in 40 × 40";
        EXPECT_NEAR(drawn.height(), 87.238 * scale, 0.02);
        // The view box square is centred; the artwork sits in it at its margins.
        const QRectF box =
            CastleMark::fitting(CastleMark::viewBox(), row.frame).mapRect(CastleMark::viewBox());
        EXPECT_NEAR(box.center().x(), row.frame.center().x(), 1e-9);
        EXPECT_NEAR(box.center().y(), row.frame.center().y(), 1e-9);
        EXPECT_TRUE(row.frame.contains(drawn));
    }
    EXPECT_NEAR(CastleMark::path({0, 0, 40, 40}).boundingRect().width(), 34.7, 0.05);
    EXPECT_NEAR(CastleMark::path({0, 0, 40, 40}).boundingRect().height(), 25.5, 0.05);
}

TEST(CastleMark, TemplateImageFillsItsWidth) {
    const struct {
        qreal height;
        QSize size;
    } rows[] = {{15, {20, 15}}, {22, {30, 22}}, {44, {60, 44}}};
    for (const auto& row : rows) {
        EXPECT_EQ(CastleMark::templateSize(row.height), row.size);
    }
    const QImage image = CastleMark::templateImage(15, 2);
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    EXPECT_EQ(image.text("Description"), "Tolvin");
    // Ink reaches both side edges (the base's widest row), not the top and
    // bottom rows: drawn 14.7 points high, centred.
    auto inkInColumn = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 64) {
                return true;
            }
        }
        return false;
    };
    auto inkInRow = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkInColumn(0));
    EXPECT_TRUE(inkInColumn(39));
    EXPECT_TRUE(inkInRow(1));
    EXPECT_TRUE(inkInRow(28));
    EXPECT_EQ(image.pixel(11, 13), qRgba(0, 0, 0, 255)) << "a wall, filled black";
    // The gate is open: its middle has no ink.
    const QRectF gate = CastleMark::fitting(CastleMark::boundingBox(), QRectF(0, 0, 20, 15))
                            .mapRect(QRectF(62, 42, 18, 12));
    EXPECT_LT(qAlpha(image.pixel(int(gate.center().x() * 2), int(gate.center().y() * 2))), 20);
}
