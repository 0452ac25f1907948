#pragma once

#include "Platform/StatusItem.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

class QScreen;

namespace tolvin {

// Stands in for the panel's status area when no panel hosts status notifier
// items: a thin always-on-top strip at the top right of the primary screen's
// work area, so beside any panel there,
// as long as the item and drawn the way a panel would draw it.
class StatusStripWindow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        double length = 24;
        StatusImage mark;
        int markVersion = 0;
        double contentInset = 2;
        double gap = 5;
        QString label;
        bool labelHidden = true;
        double alpha = 1;
        QString accessibleName;
    };

    StatusStripWindow(double thickness, QFont labelFont);
    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    // Places the strip against the top right corner of the primary screen's work area.
    void placeOnScreen();

    std::function<void()> onClick;
    std::function<void()> onContextMenu;
    std::function<void()> onMoved;

    static QColor background();
    static QColor foreground();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void watchScreen(QScreen* screen);

    double m_thickness;
    QFont m_font;
    Look m_look;
    QImage m_markImage;
    int m_markImageVersion = -1;
    qreal m_markImageScale = 0;
};

} // namespace tolvin
