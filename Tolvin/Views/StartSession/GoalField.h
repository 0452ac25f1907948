#pragma once

#include <QWidget>

class QLineEdit;

namespace tolvin {

class FieldBackground;
class HeadShake;

// A single-line text field on the sunken field background whose ring shows
// while it has the keyboard focus; it can shake to refuse input.
class GoalField : public QWidget {
    Q_OBJECT
public:
    explicit GoalField(const QString& prompt, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    FieldBackground* background() const { return m_background; }
    // Shakes the field once more; the shake's effect is on only while it plays.
    void shake();
    int shakes() const { return m_shakes; }
    QString text() const;
    void setText(const QString& text);
    void setFocused(bool focused);
    // Whether the amber ring shows while the field has the keyboard (default on).
    void setShowsFocusRing(bool shows) { m_showsRing = shows; }

Q_SIGNALS:
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_edit;
    FieldBackground* m_background;
    int m_shakes = 0;
    bool m_showsRing = true;
};

} // namespace tolvin
