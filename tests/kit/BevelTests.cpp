#include "KitFixture.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/BevelSurface.h"
#include "Tolvin/Views/Theme/Shapes.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tolvin;

namespace {

QImage paint(const Bevel& bevel, QSizeF size, qreal radius = 6) {
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    BevelSurface::paint(painter, QRectF(QPointF(), size), bevel, radius);
    return image;
}

QColor sample(const QImage& image, qreal x, qreal y) {
    return image.pixelColor(int(x * 2), int(y * 2));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(Bevel, StopsPairUpToTheShorterArray) {
    const QColor a(10, 0, 0), b(20, 0, 0), c(30, 0, 0);
    const struct {
        std::vector<QColor> face;
        std::optional<std::vector<qreal>> stops;
        QGradientStops expected;
    } rows[] = {
        {{a, b, c}, std::vector<qreal>{0, 0.3}, {{0, a}, {0.3, b}}},
        {{a, b}, std::vector<qreal>{0.1, 0.5, 0.9}, {{0.1, a}, {0.5, b}}},
        {{a, b, c}, std::nullopt, {{0, a}, {0.5, b}, {1, c}}},
    };
    for (const auto& row : rows) {
        Bevel bevel{row.face, row.stops, Qt::white, 1, Qt::black, 2};
        const QLinearGradient g = bevel.gradient(QRectF(0, 10, 40, 20));
        EXPECT_EQ(g.stops(), row.expected);
        EXPECT_EQ(g.start(), QPointF(20, 10));
        EXPECT_EQ(g.finalStop(), QPointF(20, 30));
    }
}

TEST(Bevel, ThinningFollowsTheFloorRules) {
    const struct {
        const Bevel& bevel;
        qreal top, bottom;
    } rows[] = {{Bevel::key(), 0, 0.5}, {Bevel::primary(), 0, 0.5}, {Bevel::latched(), 1, 0.5}};
    for (const auto& row : rows) {
        const Bevel thin = row.bevel.thinned();
        EXPECT_EQ(thin.topWidth, row.top);
        EXPECT_EQ(thin.bottomWidth, row.bottom);
    }
    EXPECT_EQ(Bevel::key().thinned(0).bottomWidth, 2);
}

TEST(Bevel, RaisedAndLatchedShowOppositeBands) {
    // 40 × 20 points: the key's 1-point light top and 2-point dark bottom;
    // the latched look's 2-point dark top and 1-point warm bottom.
    const QImage key = paint(Bevel::key(), {40, 20});
    EXPECT_TRUE(near(sample(key, 20, 0.5), Bevel::key().top));
    EXPECT_TRUE(near(sample(key, 20, 19.0), Bevel::key().bottom));
    EXPECT_TRUE(near(sample(key, 20, 1.5), Bevel::key().face.front(), 6));

    const QImage latched = paint(Bevel::latched(), {40, 20});
    EXPECT_TRUE(near(sample(latched, 20, 0.5), Bevel::latched().top));
    EXPECT_TRUE(near(sample(latched, 20, 1.5), Bevel::latched().top));
    EXPECT_TRUE(near(sample(latched, 20, 19.5), Bevel::latched().bottom));
    EXPECT_FALSE(near(sample(latched, 20, 18.5), Bevel::latched().bottom));
}

TEST(Bevel, ZeroRimsShowOnlyTheFaceAndTinyFramesOnlyRims) {
    Bevel flat{{Qt::red, Qt::red}, {}, Qt::green, 0, Qt::blue, 0};
    const QImage face = paint(flat, {20, 10}, 0);
    EXPECT_TRUE(near(sample(face, 10, 0.25), Qt::red));
    EXPECT_TRUE(near(sample(face, 10, 9.75), Qt::red));

    Bevel thick{{Qt::red, Qt::red}, {}, Qt::green, 2, Qt::blue, 2};
    const QImage tiny = paint(thick, {20, 3}, 0);
    for (qreal y : {0.25, 1.25, 2.75}) {
        const QColor c = sample(tiny, 10, y);
        EXPECT_FALSE(near(c, Qt::red)) << y;
    }
}

TEST(Shapes, ContinuousCornersStayInsideTheRectAndFallBackWhenTooRound) {
    const QRectF rect(0, 0, 100, 40);
    const QPainterPath squircle = Shapes::continuousRoundedRect(rect, 9);
    EXPECT_TRUE(rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(squircle.boundingRect()));
    EXPECT_TRUE(squircle.contains(QPointF(50, 0.5)));
    EXPECT_FALSE(squircle.contains(QPointF(0.5, 0.5))) << "corner cut";
    EXPECT_TRUE(squircle.contains(QPointF(3.5, 3.5)));
    EXPECT_FALSE(squircle.contains(QPointF(1.2, 1.2)));
    // Every edge is continuous: no gap where the corner curves meet the sides.
    EXPECT_TRUE(squircle.contains(QPointF(0.3, 20)));
    EXPECT_TRUE(squircle.contains(QPointF(99.7, 20)));
    EXPECT_TRUE(squircle.contains(QPointF(50, 39.7)));
    // A capsule radius falls back to circular ends.
    const QPainterPath capsule = Shapes::continuousRoundedRect(rect, 20);
    EXPECT_TRUE(capsule.contains(QPointF(20, 20)));
    EXPECT_FALSE(capsule.contains(QPointF(1, 1)));
}
