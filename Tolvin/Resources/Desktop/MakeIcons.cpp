// Writes the application icon: the mark as SVG and as PNG at the usual sizes.
// Usage: make-icons <output folder>

#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-icons <output folder>\n", stderr);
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
    return 0;
}
