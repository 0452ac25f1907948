#include "RowEdit.h"

#include "Tolvin/Views/Theme/Environment.h"
#include "Tolvin/Views/Theme/RowPresence.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace tolvin {

std::vector<RowEdit::Before> RowEdit::take(const std::vector<Row>& rows, QWidget* column) {
    std::vector<Before> before;
    for (const Row& row : rows) {
        if (row.widget && row.widget->isVisible() && !Environment::reduceMotion(row.widget)) {
            before.push_back({row.id,
                              QRect(row.widget->mapTo(column, QPoint()), row.widget->size()),
                              row.widget->pos(), row.canLeave ? row.widget->grab() : QPixmap()});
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
            // Beneath the rows that stay: those below slide over the place it leaves.
            leaving->lower();
        } else if (stays->widget) {
            // Within its parent: a parent that moves carries the row along.
            const QPoint now = stays->widget->pos();
            if (now != old.local) {
                new RowShift(stays->widget, old.local - now, animation);
            }
        }
    }
    for (const Row& row : after) {
        const bool isNew = std::none_of(before.begin(), before.end(),
                                        [&](const Before& old) { return old.id == row.id; });
        if (isNew && row.widget) {
            new RowPresence(row.widget, 0, 1, transition, animation);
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

RowColumn::RowColumn(int rowHeight, int spacing, QWidget* parent)
    : QWidget(parent), m_rowHeight(rowHeight), m_spacing(spacing) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_height.onChange([this] { updateGeometry(); });
}

int RowColumn::restingHeight() const {
    return int(m_rows.size()) * (m_rowHeight + m_spacing);
}

void RowColumn::setRows(std::vector<QWidget*> rows, const Animation* animation) {
    for (QWidget* old : m_rows) {
        if (std::find(rows.begin(), rows.end(), old) == rows.end()) {
            old->hide();
            old->deleteLater();
        }
    }
    m_rows = std::move(rows);
    for (QWidget* row : m_rows) {
        row->setParent(this);
    }
    place();
    for (QWidget* row : m_rows) {
        row->show();
    }
    if (animation && restingHeight() < m_height.value()) {
        m_height.animateTo(restingHeight(), *animation);
    } else {
        // Growing, the column takes its room at once so that the rows arriving
        // at its end show whole; what lies below moves down on its own.
        m_height.set(restingHeight());
    }
    updateGeometry();
}

QSize RowColumn::sizeHint() const {
    return {0, std::max(0, int(std::lround(m_height.value())))};
}

QSize RowColumn::minimumSizeHint() const {
    int width = 0;
    for (QWidget* row : m_rows) {
        width = std::max(width, row->minimumSizeHint().width());
    }
    return {width, sizeHint().height()};
}

void RowColumn::resizeEvent(QResizeEvent* event) {
    // Only the width places the rows: while the height moves they stand still.
    if (event->size().width() != event->oldSize().width()) {
        place();
    }
}

void RowColumn::place() {
    int y = 0;
    for (QWidget* row : m_rows) {
        y += m_spacing;
        row->setGeometry(0, y, width(), m_rowHeight);
        y += m_rowHeight;
    }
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
