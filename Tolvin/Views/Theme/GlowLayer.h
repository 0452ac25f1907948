#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tolvin {

// What a widget draws beyond its own bounds (a glow, a lamp's pop): a sibling
// stacked just under the widget, `margin` points larger on every side, that
// follows the widget's geometry, visibility, stacking and parent. The widget
// keeps its layout size; the layer takes no input. The parent's bounds clip
// the layer as they clip the widget. A widget without a parent (or a window)
// has no layer to draw in. The owner deletes the layer.
class GlowLayer : public QWidget {
    Q_OBJECT

public:
    // `paint` draws with the painter in the owner's coordinates, unclipped
    // within the margin.
    using Painter = std::function<void(QPainter&)>;

    GlowLayer(QWidget* owner, int margin, Painter paint);

    int margin() const { return m_margin; }
    // Whether the layer is placed in the owner's parent.
    bool isPlaced() const { return parentWidget() != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void follow();

    QPointer<QWidget> m_owner;
    int m_margin;
    Painter m_paint;
};

} // namespace tolvin
