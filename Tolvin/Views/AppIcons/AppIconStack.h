#pragma once

#include "AppIconPixmap.h"

#include <QWidget>
#include <string>
#include <vector>

namespace tolvin {

// A row of overlapping application icons, the first on top; each overlaps
// the one before by 27 % of its side and casts a small shadow to its right.
// Hovering an icon shows its name. Presses pass through to the parent.
class AppIconStack : public QWidget {
public:
    AppIconStack(std::vector<std::string> appNames, qreal iconSize, QWidget* parent = nullptr);

    void setAppNames(std::vector<std::string> appNames);
    const std::vector<std::string>& appNames() const { return m_names; }
    qreal iconSize() const { return m_iconSize; }
    // Leading edge of the icon at `index`, in points from the stack's left.
    qreal iconLeft(std::size_t index) const;
    // The topmost icon's name under a point; empty when none.
    QString nameAt(QPointF point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void lookUp();

    std::vector<std::string> m_names;
    std::vector<AppIconPixmap> m_icons;
    qreal m_iconSize;
};

} // namespace tolvin
