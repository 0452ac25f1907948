#include "Instrument.h"

#include "Platform/AppInfo.h"
#include "Platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <cmath>

namespace tolvin {

#define TOLVIN_COLOUR(name, r, g, b)                                                               \
    const QColor& Instrument::Palette::name() {                                                    \
        static const QColor colour = QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);   \
        return colour;                                                                             \
    }

TOLVIN_COLOUR(panel, 14, 14, 15)
TOLVIN_COLOUR(well, 10, 10, 11)
TOLVIN_COLOUR(field, 9, 9, 10)
TOLVIN_COLOUR(label, 237, 234, 228)
TOLVIN_COLOUR(labelSecondary, 166, 163, 157)
TOLVIN_COLOUR(labelTertiary, 122, 119, 114)
TOLVIN_COLOUR(labelQuaternary, 94, 92, 88)
TOLVIN_COLOUR(labelDim, 142, 138, 132)
TOLVIN_COLOUR(labelFaint, 58, 57, 55)
TOLVIN_COLOUR(hairline, 44, 44, 47)
TOLVIN_COLOUR(rule, 5, 5, 5)
TOLVIN_COLOUR(headerTop, 26, 26, 28)
TOLVIN_COLOUR(headerBottom, 18, 18, 19)
TOLVIN_COLOUR(amber, 255, 176, 32)
TOLVIN_COLOUR(amberInk, 26, 18, 3)
TOLVIN_COLOUR(amberPlate, 42, 33, 18)
TOLVIN_COLOUR(amberRim, 87, 70, 36)
TOLVIN_COLOUR(stop, 229, 72, 77)
TOLVIN_COLOUR(extend, 201, 197, 190)
TOLVIN_COLOUR(lampOff, 51, 52, 58)
TOLVIN_COLOUR(success, 63, 191, 104)
TOLVIN_COLOUR(successInk, 155, 196, 168)
TOLVIN_COLOUR(successPlate, 17, 37, 24)
TOLVIN_COLOUR(successRim, 42, 82, 54)
TOLVIN_COLOUR(raisedFaint, 25, 25, 27)

#undef TOLVIN_COLOUR

namespace {

bool isMedium(QFont::Weight weight) {
    return weight >= QFont::Medium;
}

} // namespace

QString Instrument::faceName(QFont::Weight weight) {
    return QString::fromLatin1(isMedium(weight) ? mediumFace : regularFace);
}

QFont Instrument::font(qreal size, QFont::Weight weight) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(isMedium(weight) ? QFont::Medium : QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Only the two faces exist; never embolden the medium one.
    font.setKerning(true);
    return font;
}

QFont Instrument::instrumentFont(qreal size, QFont::Weight weight, bool open) {
    QFont f = font(size, weight);
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking(size, open));
    return f;
}

int Instrument::registerFonts(const QString& folder) {
    int added = 0;
    for (const char* face : {regularFace, mediumFace}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(face) + ".ttf");
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) {
            ++added;
        }
    }
    return added;
}

int Instrument::registerFonts() {
    AppInfo* info = Platform::current().appInfo;
    if (!info) {
        return 0;
    }
    auto regular = info->resourcePath(regularFace, "ttf", "Fonts");
    if (!regular) {
        return 0;
    }
    return registerFonts(QFileInfo(QString::fromStdString(*regular)).absolutePath());
}

bool Instrument::facesAvailable() {
    const QStringList styles = QFontDatabase::styles(QString::fromLatin1(family));
    return !styles.isEmpty();
}

} // namespace tolvin
