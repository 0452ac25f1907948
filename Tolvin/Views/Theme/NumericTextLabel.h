#pragma once

#include "NumericTextTransition.h"

#include <QLabel>

namespace tolvin {

// A one-line label whose changes roll their changed characters in place
// (see NumericTextTransition). It paints like a QLabel when at rest.
class NumericTextLabel : public QLabel {
public:
    explicit NumericTextLabel(QWidget* parent = nullptr);

    void setNumericText(const QString& text, bool countsDown, Spring spring);
    const NumericTextTransition& roll() const { return m_roll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintCells(QPainter& painter, const QString& text, bool rolling,
                    const NumericTextTransition::Cell& cell);

    NumericTextTransition m_roll;
};

} // namespace tolvin
