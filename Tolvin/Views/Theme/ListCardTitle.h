#pragma once

#include <QWidget>

namespace tolvin {

// A card's title: medium 14 with open tracking, at most two lines (the
// second elided), the full width, leading-aligned.
class ListCardTitle : public QWidget {
public:
    explicit ListCardTitle(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // The lines the title shows at `width`.
    QStringList lines(qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace tolvin
