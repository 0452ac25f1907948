#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tolvin {

// One symbol, centred in the widget, in a colour.
class SymbolView : public QWidget {
public:
    SymbolView(const QString& name, qreal size, QFont::Weight weight, QColor color,
               QWidget* parent = nullptr);

    void setName(const QString& name);
    const QString& name() const { return m_name; }
    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    qreal m_size;
    QFont::Weight m_weight;
    QColor m_color;
};

} // namespace tolvin
