#pragma once

#include "Tolvin/Views/Theme/Instrument.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tolvin::testing {

// Renders laid side by side under their titles, for the screens' PNG sheets.
struct SheetTiles {
    struct Tile {
        QString title;
        QImage image;
    };

    // TOLVIN_SCREENS_SHEET names the folder the sheets go to (docs/screens).
    static QString folder() {
        if (const char* dir = std::getenv("TOLVIN_SCREENS_SHEET"); dir && *dir) {
            return QString::fromLocal8Bit(dir);
        }
        return QDir::tempPath() + QStringLiteral("/tolvin-screens-sheet");
    }

    QImage compose() const {
        const qreal dpr = 2;
        const int gap = 24, label = 28;
        int w = gap, h = 0;
        for (const auto& t : tiles) {
            w += int(t.image.width() / dpr) + gap;
            h = std::max(h, int(t.image.height() / dpr));
        }
        QImage sheet(QSize(w, h + label + 2 * gap) * dpr, QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(dpr);
        sheet.fill(QColor(40, 40, 44));
        QPainter p(&sheet);
        p.setFont(Instrument::font(13, QFont::Medium));
        p.setPen(QColor(220, 220, 220));
        int x = gap;
        for (const auto& t : tiles) {
            p.drawText(QPointF(x, gap + 14), t.title);
            p.drawImage(QPointF(x, gap + label), t.image);
            x += int(t.image.width() / dpr) + gap;
        }
        return sheet;
    }

    std::vector<Tile> tiles;
};

} // namespace tolvin::testing
