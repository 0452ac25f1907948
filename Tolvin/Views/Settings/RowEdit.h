#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/Transition.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace tolvin {

// An edit of a column of rows that is built anew on each change: rows that
// went leave as pictures through their transition, and the rows that stay
// move from where they were to where the new layout puts them.
class RowEdit {
public:
    struct Row {
        QString id;
        QWidget* widget;
    };
    struct Before {
        QString id;
        QRect frame;
        QPixmap picture;
    };

    // Where the rows are now in `column` (a widget holding them all) and what
    // they look like, before they go.
    static std::vector<Before> take(const std::vector<Row>& rows, QWidget* column);
    // Animates from `before` to the laid-out `after`; leaving pictures are drawn on `column`.
    static void run(const std::vector<Before>& before, const std::vector<Row>& after,
                    QWidget* column, const Transition& transition, const Animation& animation);

    RowEdit() = delete;
};

// Moves a row from `from` (an offset from its place) back to where its layout
// puts it; ends with the row.
class RowShift : public QObject {
public:
    RowShift(QWidget* row, QPoint from, const Animation& animation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_row;
    QPoint m_from;
    QPoint m_resting;
    bool m_placing = false;
    AnimatedValue m_progress{0};
};

// A picture of a row that went, leaving through its transition over its old
// place; deletes itself once gone.
class RowLeaving : public QWidget {
public:
    RowLeaving(const QPixmap& picture, QRect frame, const Transition& transition,
               const Animation& animation, QWidget* parent);
    qreal presence() const { return m_presence.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    Transition m_transition;
    AnimatedValue m_presence{1};
};

} // namespace tolvin
