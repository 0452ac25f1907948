#include "Tolvin/Views/Theme/Symbols.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tolvin;

TEST(Symbols, EveryNameHasAGlyphInsideItsBox) {
    const QStringList wanted = {"play.circle",
                                "bookmark",
                                "bookmark.slash",
                                "clock",
                                "play",
                                "play.fill",
                                "pause",
                                "stop",
                                "plus",
                                "chevron.right",
                                "chevron.left",
                                "magnifyingglass",
                                "xmark.circle.fill",
                                "app.fill",
                                "app.dashed",
                                "trash",
                                "shield",
                                "speaker.wave.2",
                                "speaker.fill",
                                "speaker.wave.3.fill",
                                "gearshape",
                                "globe"};
    EXPECT_EQ(Symbols::names(), wanted);
    for (const QString& name : wanted) {
        for (qreal size : {10.0, 17.0, 20.0}) {
            const QPainterPath glyph = Symbols::path(name, size, QFont::Medium);
            ASSERT_FALSE(glyph.isEmpty()) << name.toStdString();
            const qreal half = Symbols::boxSide(size) / 2;
            const QRectF bounds = glyph.boundingRect();
            EXPECT_TRUE(QRectF(-half, -half, 2 * half, 2 * half).contains(bounds))
                << name.toStdString();
            // Sized like text: about as tall as the point size, never tiny.
            EXPECT_GT(std::max(bounds.width(), bounds.height()), size * 0.6) << name.toStdString();
        }
    }
    EXPECT_TRUE(Symbols::path("no.such.symbol", 17, QFont::Normal).isEmpty());
}

TEST(Symbols, HeavierWeightsInkMore) {
    auto ink = [](const QString& name, QFont::Weight weight) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        Symbols::paint(p, name, QPointF(20, 20), 17, weight, Qt::white);
        p.end();
        long sum = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                sum += qAlpha(image.pixel(x, y));
            }
        }
        return sum;
    };
    for (const char* name : {"clock", "trash", "chevron.right"}) {
        EXPECT_LT(ink(name, QFont::Light), ink(name, QFont::Normal)) << name;
        EXPECT_LT(ink(name, QFont::Normal), ink(name, QFont::DemiBold)) << name;
    }
    // The filled cross-out leaves the cross itself transparent.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Symbols::paint(p, "xmark.circle.fill", QPointF(20, 20), 20, QFont::Normal, Qt::white);
    p.end();
    EXPECT_LT(qAlpha(image.pixel(20, 20)), 40);
    EXPECT_GT(qAlpha(image.pixel(20, 13)), 200);
}
