#pragma once

#include <QPainterPath>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace tolvin {

class KeyButton;

// The alert's content: the mark, what was blocked, until when, and one key.
class BlockAlertView : public QWidget {
public:
    static constexpr int kWidth = 360;
    static constexpr int kPadding = 20;
    static constexpr qreal kCornerRadius = 12;

    // The background's rounded outline in `rect`: continuous corners.
    static QPainterPath outline(const QRectF& rect);

    BlockAlertView(QString title, QString message, std::function<void()> onDismiss,
                   QWidget* parent = nullptr);

    // The size for unbounded space: fixed width, height from the content.
    QSize sizeThatFits() const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    KeyButton* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_message;
    KeyButton* m_button;
};

} // namespace tolvin
