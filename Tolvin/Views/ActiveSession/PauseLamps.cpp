#include "PauseLamps.h"

#include "Tolvin/Views/SceneTransition.h"
#include "Tolvin/Views/Shared/Lamp.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <cmath>

namespace tolvin {

PauseLamps::PauseLamps(int count, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    // The column of two lamps; their glow paints beside it.
    setFixedSize(int(lampSize), int(2 * lampSize + spacing));
    setCount(count);
}

int PauseLamps::shownLamps() const {
    int n = 0;
    for (const QObject* child : children()) {
        n += dynamic_cast<const Lamp*>(child) ? 1 : 0;
    }
    return n;
}

void PauseLamps::setCount(int count) {
    count = std::max(count, 0);
    if (count == m_count && int(m_lamps.size()) == count) {
        return;
    }
    const Animation latch = Animation::springing(Instrument::Motion::latch);
    while (int(m_lamps.size()) > count) {
        Lamp* lamp = m_lamps.back();
        m_lamps.pop_back();
        SceneTransition::remove(lamp, latch);
    }
    while (int(m_lamps.size()) < count) {
        auto* lamp = new Lamp(lampSize, Instrument::Palette::amber(), this);
        lamp->setOn(true);
        m_lamps.push_back(lamp);
        lamp->show();
        if (m_count != 0 || isVisible()) {
            SceneTransition::insert(lamp, 0, latch);
        }
    }
    m_count = count;
    place();
}

void PauseLamps::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void PauseLamps::place() {
    // The column is centred vertically in the widget.
    const int n = int(m_lamps.size());
    const qreal column = n * lampSize + std::max(0, n - 1) * spacing;
    const qreal top = (height() - column) / 2;
    for (int i = 0; i < n; ++i) {
        Lamp* lamp = m_lamps[std::size_t(i)];
        const QPointF centre(width() / 2.0, top + i * (lampSize + spacing) + lampSize / 2);
        lamp->move(int(std::round(centre.x() - lamp->width() / 2.0)),
                   int(std::round(centre.y() - lamp->height() / 2.0)));
    }
}

} // namespace tolvin
