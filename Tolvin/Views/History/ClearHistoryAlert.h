#pragma once

#include <QWidget>

namespace tolvin {

class KeyButton;

// Asks before the whole history goes: a dark sheet of the popover with
// "Clear All History?", what it does, "Cancel" (also Escape) and the
// destructive "Clear All". It clears nothing itself.
class ClearHistoryAlert : public QWidget {
    Q_OBJECT
public:
    explicit ClearHistoryAlert(QWidget* parent = nullptr);

    // Shows the alert over the presenter's window, on a dimmed backdrop
    // inside it; dismiss() takes both away (later, never inside a signal).
    static ClearHistoryAlert* present(QWidget* presenter);
    void dismiss();

    static constexpr int sheetWidth = 300;

    KeyButton* cancelKey() const { return m_cancel; }
    KeyButton* clearKey() const { return m_clear; }

Q_SIGNALS:
    void cancelled();
    void confirmed();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KeyButton* m_cancel;
    KeyButton* m_clear;
    QWidget* m_icon = nullptr;
};

} // namespace tolvin
