#pragma once

#include <QFont>
#include <QWidget>

namespace tolvin {

// The goal on the running screen: centred lines, at most three, the third cut
// with an ellipsis.
class GoalText : public QWidget {
public:
    explicit GoalText(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    static constexpr int maximumLines = 3;
    // The lines as drawn at a width.
    QStringList lines(qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
};

} // namespace tolvin
