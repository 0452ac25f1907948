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
        // What never goes (a key, a section below the rows) needs no picture.
        bool canLeave = true;
    };
    struct Before {
        QString id;
        QRect frame;  // in the column
        QPoint local; // in the row's parent
        QPixmap picture;
    };

    // Where the rows are now in `column` (a widget holding them all) and what
    // they look like, before they go.
    static std::vector<Before> take(const std::vector<Row>& rows, QWidget* column);
    // Animates from `before` to the laid-out `after`: leaving pictures are
    // drawn on `column`, rows that stay move within their parents, and rows
    // that are new arrive through the transition where they stand.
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

// A column of rows of one height, each with `spacing` above it, laid out in
// order. As it shrinks its height can follow on a spring while the rows stand
// in their new places, so what lies below the column moves up smoothly.
class RowColumn : public QWidget {
public:
    RowColumn(int rowHeight, int spacing, QWidget* parent = nullptr);

    // The column's rows from now on; rows no longer among them are hidden and
    // deleted later. With an animation a smaller height moves there from where
    // it is; a larger one is taken at once.
    void setRows(std::vector<QWidget*> rows, const Animation* animation = nullptr);
    const std::vector<QWidget*>& rows() const { return m_rows; }
    int restingHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    int m_rowHeight;
    int m_spacing;
    std::vector<QWidget*> m_rows;
    AnimatedValue m_height{0};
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
