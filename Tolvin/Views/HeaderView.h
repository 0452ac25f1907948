#pragma once

#include "SessionStatus.h"

#include <QWidget>

namespace tolvin {

class CastleMark;
class StatusBadge;

// The popover's fixed header: the mark and the session's status badge over a
// gradient, with a rule along its bottom edge.
class HeaderView : public QWidget {
public:
    explicit HeaderView(SessionStatus status, QWidget* parent = nullptr);

    static constexpr int height = 76;

    void setStatus(SessionStatus status);
    SessionStatus status() const;
    StatusBadge* badge() const { return m_badge; }
    CastleMark* mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CastleMark* m_mark;
    StatusBadge* m_badge;
};

} // namespace tolvin
