#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace tolvin {

class KeyButton;

// A confirmation over the whole window: a title, a message, "Cancel" and one
// destructive action. Escape, "Cancel" or a click beside the card dismiss it
// without acting; it deletes itself once it is done.
class ConfirmationDialog : public QWidget {
public:
    ConfirmationDialog(const QString& title, const QString& message, const QString& actionTitle,
                       std::function<void()> action, std::function<void()> dismissed,
                       QWidget* over);

    // Shown over the window of `presenter`, which it covers.
    static ConfirmationDialog* present(QWidget* presenter, const QString& title,
                                       const QString& message, const QString& actionTitle,
                                       std::function<void()> action,
                                       std::function<void()> dismissed);

    QString title() const;
    QString message() const;
    KeyButton* actionKey() const { return m_action; }
    KeyButton* cancelKey() const { return m_cancel; }
    void cancel();
    void confirm();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab moves between the dialog's keys only: the window below waits.
    bool focusNextPrevChild(bool next) override;

private:
    void finish(bool confirmed);

    QWidget* m_card;
    QLabel* m_title;
    QLabel* m_message;
    KeyButton* m_action;
    KeyButton* m_cancel;
    std::function<void()> m_onAction;
    std::function<void()> m_onDismissed;
    bool m_done = false;
};

} // namespace tolvin
