#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tolvin {

// One centred line of text; a new text cross-fades with the old one.
class CrossFadeText : public QWidget {
public:
    CrossFadeText(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // How far the new text has faded in (0 to 1).
    qreal fade() const { return m_fade.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QColor m_color;
    QString m_text;
    QString m_previous;
    AnimatedValue m_fade{1};
};

} // namespace tolvin
