// Writes the application icon: the mark as SVG and as PNG at the usual sizes;
// with a second folder also the status item's symbolic icons there.
// Usage: make-icons <output folder> [<status icon folder>]

#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cstdio>

using namespace tolvin;

namespace {

QString svgPath(const QPainterPath& path) {
    QString d;
    QTextStream out(&d);
    out.setRealNumberPrecision(6);
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out << (d.isEmpty() ? "M" : "Z M") << e.x << ' ' << e.y << ' ';
            break;
        case QPainterPath::LineToElement:
            out << "L" << e.x << ' ' << e.y << ' ';
            break;
        case QPainterPath::CurveToElement:
            out << "C" << e.x << ' ' << e.y << ' ';
            break;
        case QPainterPath::CurveToDataElement:
            out << e.x << ' ' << e.y << ' ';
            break;
        }
    }
    out << "Z";
    return d;
}

// The panel icons: symbolic (hosts that recolour them draw them in the
// panel's foreground), one per tone for hosts that draw them as they are,
// and one per pulse opacity, named like the pixmaps the item sends.
bool writeStatusIcons(const QString& theme) {
    // An icon theme folder as hosts read one (hicolor, the theme every theme inherits).
    const QString folder = theme + QStringLiteral("/hicolor/scalable/status");
    QDir().mkpath(folder);
    const QRectF box = CastleMark::boundingBox();
    const struct {
        const char* tone;
        const char* fill;
    } tones[] = {{"light", "#e8e8e8"}, {"dark", "#202124"}};
    for (const auto& tone : tones) {
        for (int percent : {30, 48, 65, 83, 100}) {
            const QString name =
                percent == 100
                    ? QStringLiteral("tolvin-status-%1-symbolic").arg(QLatin1String(tone.tone))
                    : QStringLiteral("tolvin-status-%1-%2-symbolic")
                          .arg(QLatin1String(tone.tone))
                          .arg(percent);
            QFile svg(folder + QLatin1Char('/') + name + QStringLiteral(".svg"));
            if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                return false;
            }
            // A square view box, the mark centred in it, as panels expect of icons.
            const double side = std::max(box.width(), box.height());
            QTextStream s(&svg);
            s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\""
              << box.center().x() - side / 2 << ' ' << box.center().y() - side / 2 << ' ' << side
              << ' ' << side << "\">\n  <path fill=\"" << tone.fill << "\" opacity=\""
              << percent / 100.0 << "\" d=\"" << svgPath(CastleMark::artwork()) << "\"/>\n</svg>\n";
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: make-icons <output folder> [<status icon folder>]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const QColor amber = Instrument::Palette::amber();
    const QRectF box = CastleMark::viewBox();

    QFile svg(folder + QStringLiteral("/org.tolvin.Tolvin.svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 1;
    }
    QTextStream s(&svg);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << box.x() << ' ' << box.y() << ' '
      << box.width() << ' ' << box.height() << "\">\n  <path fill=\"" << amber.name() << "\" d=\""
      << svgPath(CastleMark::artwork()) << "\"/>\n</svg>\n";
    svg.close();

    constexpr std::array<int, 8> sides{16, 22, 24, 32, 48, 64, 128, 256};
    for (int side : sides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(amber);
        p.drawPath(CastleMark::path(QRectF(0, 0, side, side)));
        p.end();
        if (!image.save(folder + QStringLiteral("/org.tolvin.Tolvin-%1.png").arg(side))) {
            return 1;
        }
    }
    if (argc == 3 && !writeStatusIcons(QString::fromLocal8Bit(argv[2]))) {
        return 1;
    }
    return 0;
}
