#pragma once

#include "SessionStatus.h"
#include "Tolvin/Views/Theme/AnimatedValue.h"

#include <QColor>
#include <QWidget>

namespace tolvin {

class Lamp;

// A small plate with a lamp and the status word; a new word pushes up from
// below and the colours follow on the same spring.
class StatusBadge : public QWidget {
public:
    explicit StatusBadge(SessionStatus status, QWidget* parent = nullptr);

    void setStatus(SessionStatus status);
    SessionStatus status() const { return m_status; }
    Lamp* lamp() const { return m_lamp; }

    static QString word(SessionStatus status);
    static QColor tone(SessionStatus status);
    static QColor plate(SessionStatus status);
    static QColor rim(SessionStatus status);
    static constexpr Spring spring{0.4, 0.75};

    // The drawn state: how far the new word has pushed in (0 to 1).
    qreal push() const { return m_push.value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal widthFor(SessionStatus status) const;
    QColor mixed(QColor (*colour)(SessionStatus)) const;
    void placeLamp();

    SessionStatus m_status;
    SessionStatus m_previous;
    Lamp* m_lamp;
    AnimatedValue m_push{1};
    AnimatedValue m_width;
};

} // namespace tolvin
