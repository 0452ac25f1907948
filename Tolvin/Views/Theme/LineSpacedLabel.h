#pragma once

#include <QLabel>

namespace tolvin {

// Plain text wrapped onto as many lines as it needs, with `spacing` points
// added between lines (none above the first or below the last). Its height
// follows its width.
class LineSpacedLabel : public QLabel {
public:
    LineSpacedLabel(const QString& text, qreal spacing, QWidget* parent = nullptr);

    qreal lineSpacing() const { return m_spacing; }
    // The text's lines at `width`, as they are drawn.
    QStringList lines(qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_spacing;
};

} // namespace tolvin
