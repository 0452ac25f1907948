#pragma once

#include "Animation.h"
#include "Spring.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace tolvin {

// The design system: the palette, the shared springs and the text fonts of
// every view. Colours are built once, on first use.
class Instrument {
public:
    Instrument() = delete;

    class Palette {
    public:
        Palette() = delete;
        static const QColor& panel();
        static const QColor& well();
        static const QColor& field();
        static const QColor& label();
        static const QColor& labelSecondary();
        static const QColor& labelTertiary();
        static const QColor& labelQuaternary();
        static const QColor& labelDim();
        static const QColor& labelFaint();
        static const QColor& hairline();
        static const QColor& rule();
        static const QColor& headerTop();
        static const QColor& headerBottom();
        static const QColor& amber();
        static const QColor& amberInk();
        static const QColor& amberPlate();
        static const QColor& amberRim();
        static const QColor& stop();
        static const QColor& extend();
        static const QColor& lampOff();
        static const QColor& success();
        static const QColor& successInk();
        static const QColor& successPlate();
        static const QColor& successRim();
        static const QColor& raisedFaint();
    };

    class Motion {
    public:
        Motion() = delete;
        static constexpr Spring keyDown{0.16, 0.8};
        static constexpr Spring keyUp{0.36, 0.5};
        static constexpr Spring latch{0.3, 0.62};
        static constexpr Spring scene{0.5, 0.82};
        static constexpr Spring swipeSettle{0.34, 0.82};
        static constexpr Spring listEdit{0.35, 0.8};
    };

    static constexpr const char* family = "Stack Sans Text";
    static constexpr const char* regularFace = "StackSansText-Regular";
    static constexpr const char* mediumFace = "StackSansText-Medium";

    // Medium and heavier weights take the medium face, the rest the regular
    // one; the weight never asks for synthetic emboldening. Fixed size in
    // points (logical pixels).
    static QFont font(qreal size, QFont::Weight weight);
    // The PostScript name of the face `font` picks for the weight.
    static QString faceName(QFont::Weight weight);
    // The font with a tracking of 0.02 × size when `open`, else 0.
    static QFont instrumentFont(qreal size, QFont::Weight weight, bool open);
    static qreal tracking(qreal size, bool open) { return open ? 0.02 * size : 0; }

    // Makes the two faces known to Qt, from the application's resources
    // ("Fonts" folder); returns how many were added. Without them Qt falls
    // back to fontconfig's sans-serif face.
    static int registerFonts();
    static int registerFonts(const QString& folder);
    static bool facesAvailable();
};

} // namespace tolvin
