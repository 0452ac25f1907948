#include "RowEdit.h"

#include "Tolvin/Views/Theme/Environment.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tolvin {

std::vector<RowEdit::Before> RowEdit::take(const std::vector<Row>& rows, QWidget* column) {
    std::vector<Before> before;
    for (const Row& row : rows) {
        if (row.widget && row.widget->isVisible() && !Environment::reduceMotion(row.widget)) {
            before.push_back({row.id,
                              QRect(row.widget->mapTo(column, QPoint()), row.widget->size()),
                              row.widget->grab()});
        }
    }
    return before;
}

void RowEdit::run(const std::vector<Before>& before, const std::vector<Row>& after, QWidget* column,
                  const Transition& transition, const Animation& animation) {
    if (before.empty() || !column || !column->isVisible() || Environment::reduceMotion(column)) {
        return;
    }
    for (const Before& old : before) {
        const auto stays = std::find_if(after.begin(), after.end(),
                                        [&](const Row& row) { return row.id == old.id; });
        if (stays == after.end()) {
            auto* leaving = new RowLeaving(old.picture, old.frame, transition, animation, column);
            leaving->show();
            leaving->raise();
        } else if (stays->widget) {
            const QPoint now = stays->widget->mapTo(column, QPoint());
            if (now != old.frame.topLeft()) {
                new RowShift(stays->widget, old.frame.topLeft() - now, animation);
            }
        }
    }
}

RowShift::RowShift(QWidget* row, QPoint from, const Animation& animation)
    : QObject(row), m_row(row), m_from(from), m_resting(row->pos()) {
    row->installEventFilter(this);
    m_progress.onChange([this] {
        place();
        if (!m_progress.isAnimating()) {
            deleteLater();
        }
    });
    m_progress.animateTo(1, animation);
    place();
}

void RowShift::place() {
    if (!m_row) {
        return;
    }
    const qreal away = 1 - m_progress.value();
    m_placing = true;
    m_row->move(m_resting +
                QPoint(int(std::lround(m_from.x() * away)), int(std::lround(m_from.y() * away))));
    m_placing = false;
}

bool RowShift::eventFilter(QObject* watched, QEvent* event) {
    // The layout places the row while it moves: that is where it comes to rest.
    if (watched == m_row && event->type() == QEvent::Move && !m_placing) {
        m_resting = m_row->pos();
        place();
    }
    return QObject::eventFilter(watched, event);
}

RowLeaving::RowLeaving(const QPixmap& picture, QRect frame, const Transition& transition,
                       const Animation& animation, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_transition(transition) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame);
    m_presence.onChange([this] {
        update();
        if (!m_presence.isAnimating()) {
            hide();
            deleteLater();
        }
    });
    m_presence.animateTo(0, animation);
}

void RowLeaving::paintEvent(QPaintEvent*) {
    const auto frame = m_transition.frame(presence(), false, size());
    if (frame.opacity <= 0.001) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(frame.opacity);
    painter.setTransform(frame.transform);
    painter.drawPixmap(QPointF(), m_picture);
}

} // namespace tolvin
