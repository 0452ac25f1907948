#include "SwipeActionsContainer.h"

#include "ScrollSwipeTracker.h"
#include "SlideFade.h"
#include "SwipeOpenID.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tolvin {

namespace {

// Takes the taps on an open row so they never reach its content.
class TapCatcher : public QWidget {
public:
    TapCatcher(QWidget* parent, std::function<bool()> dragged, std::function<void()> tapped)
        : QWidget(parent), m_dragged(std::move(dragged)), m_tapped(std::move(tapped)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (rect().contains(event->position().toPoint()) && !m_dragged()) {
            m_tapped();
        }
    }

private:
    std::function<bool()> m_dragged;
    std::function<void()> m_tapped;
};

QIcon symbolIcon(const QString& name) {
    QPixmap pixmap(QSize(32, 32));
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Symbols::paint(painter, name, QPointF(8, 8), 13, QFont::Normal, Instrument::Palette::label());
    return QIcon(pixmap);
}

} // namespace

SwipeActionsContainer::SwipeActionsContainer(QVariant id, SwipeOpenID* openID,
                                             std::vector<SwipeAction> actions, qreal keySize,
                                             qreal radius, bool fadesAsItSlides, QWidget* content,
                                             QWidget* parent)
    : QWidget(parent), m_id(std::move(id)), m_openID(openID), m_actions(std::move(actions)),
      m_keySize(keySize), m_radius(radius), m_content(content) {
    // Back to front: the keys, the row, the tap catcher.
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        const SwipeAction& a = m_actions[i];
        auto* key =
            new KeyButton(KeyButtonStyle{Bevel::key(), Bevel::latched(), radius, false}, this);
        key->setSymbol(a.systemImage, 17, QFont::DemiBold);
        key->setForeground(a.tint);
        key->setEnabled(a.isEnabled);
        key->setAccessibleName(a.title);
        key->setToolTip(a.title);
        key->setFixedSize(int(keySize), int(keySize));
        connect(key, &QAbstractButton::clicked, this, [this, i] {
            snap(false);
            if (const auto& run = m_actions[i].action) {
                run();
            }
        });
        m_keys.push_back(key);
    }
    content->setParent(this);
    if (fadesAsItSlides) {
        m_fade = new SlideFade(content);
        content->setGraphicsEffect(m_fade);
    }
    m_tapCatcher = new TapCatcher(
        this, [this] { return m_tracker->isDragging(); }, [this] { snap(false); });
    m_tapCatcher->hide();

    m_tracker = new ScrollSwipeTracker(this);
    m_tracker->onChanged = [this](qreal delta) { track(delta); };
    m_tracker->onEnded = [this] { settle(); };
    m_tracker->onDragChanged = [this](QPointF t) { setDrag(t.x(), t.x() - m_dragOffset); };
    m_tracker->onDragEnded = [this] { settle(); };

    if (m_openID) {
        connect(m_openID, &SwipeOpenID::changed, this, &SwipeActionsContainer::openIDChanged);
    }
    m_shown.onChange([this] { layoutChildren(); });
    m_shown.set(targetOffset());
    setSizePolicy(content->sizePolicy());
}

bool SwipeActionsContainer::isOpen() const {
    return m_openID && m_openID->value().isValid() && m_openID->value() == m_id;
}

void SwipeActionsContainer::setOpen(bool open) {
    if (!m_openID) {
        return;
    }
    if (open) {
        m_openID->setValue(m_id);
    } else if (isOpen()) {
        // Only while it is still ours: never close the row that opened since.
        m_openID->clear();
    }
}

qreal SwipeActionsContainer::revealWidth() const {
    return qreal(m_actions.size()) * (m_keySize + gap);
}

qreal SwipeActionsContainer::rubberBand(qreal raw, qreal w) {
    if (raw > 0) {
        return 0.2 * raw;
    }
    if (raw < -w) {
        return -w + 0.25 * (raw + w);
    }
    return raw;
}

qreal SwipeActionsContainer::revealProgress(qreal offset, qreal w) {
    if (w <= 0) {
        return 0;
    }
    return std::clamp(-offset / w, 0.0, 1.0);
}

qreal SwipeActionsContainer::keyProgress(qreal reveal, int index, int count) {
    const qreal k = qreal(count - 1 - index) / 4;
    return std::clamp((reveal - k) / (1 - k), 0.0, 1.0);
}

qreal SwipeActionsContainer::targetOffset() const {
    const qreal w = revealWidth();
    return rubberBand((isOpen() ? -w : 0) + m_dragOffset, w);
}

qreal SwipeActionsContainer::revealProgress() const {
    return revealProgress(offset(), revealWidth());
}

qreal SwipeActionsContainer::keyProgress(int index) const {
    return keyProgress(revealProgress(), index, int(m_actions.size()));
}

bool SwipeActionsContainer::keysTakeClicks() const {
    return revealProgress(targetOffset(), revealWidth()) > 0.9;
}

void SwipeActionsContainer::track(qreal delta) {
    m_lastDelta = delta;
    m_dragOffset += delta;
    retarget(false);
}

void SwipeActionsContainer::setDrag(qreal dragOffset, qreal lastDelta) {
    m_lastDelta = lastDelta;
    m_dragOffset = dragOffset;
    retarget(false);
}

void SwipeActionsContainer::settle() {
    const qreal w = revealWidth();
    bool open;
    if (m_lastDelta < -2) {
        open = true;
    } else if (m_lastDelta > 2) {
        open = false;
    } else {
        // The raw sum, not the rubber-banded shift; exactly half closes.
        open = (isOpen() ? -w : 0) + m_dragOffset < -w / 2;
    }
    snap(open);
}

void SwipeActionsContainer::snap(bool open) {
    m_dragOffset = 0;
    const bool changes = open != isOpen();
    setOpen(open);
    if (!changes) {
        retarget(true);
    }
    m_lastDelta = 0;
}

void SwipeActionsContainer::openIDChanged() {
    retarget(true);
}

void SwipeActionsContainer::retarget(bool animated) {
    if (animated) {
        m_shown.animateTo(targetOffset(), Animation::springing(Instrument::Motion::swipeSettle));
    } else {
        m_shown.set(targetOffset());
    }
    const bool clickable = keysTakeClicks();
    for (KeyButton* key : m_keys) {
        key->setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
    }
    m_tapCatcher->setVisible(isOpen());
    m_tapCatcher->raise();
    layoutChildren();
}

void SwipeActionsContainer::layoutChildren() {
    const qreal shift = offset();
    m_content->setGeometry(QRect(int(std::round(shift)), 0, width(), height()));
    // Over the slid row only: the keys beside it take their own clicks.
    m_tapCatcher->setGeometry(m_content->geometry());
    if (m_fade) {
        m_fade->setSlid(std::max<qreal>(0, -shift));
    }
    const int n = int(m_keys.size());
    const qreal strip = n * m_keySize + std::max(0, n - 1) * gap;
    qreal x = width() - strip;
    for (int i = 0; i < n; ++i) {
        KeyButton* key = m_keys[std::size_t(i)];
        key->move(int(std::round(x)), int(std::round((height() - m_keySize) / 2)));
        const qreal p = keyProgress(i);
        key->setOuterEffects(0.7 + 0.3 * p, p * (m_actions[std::size_t(i)].isEnabled ? 1 : 0.45));
        x += m_keySize + gap;
    }
}

void SwipeActionsContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void SwipeActionsContainer::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SwipeAction& a : m_actions) {
        QAction* item = menu->addAction(symbolIcon(a.systemImage), a.title);
        item->setEnabled(a.isEnabled);
        item->setProperty("destructive", a.isDestructive);
        // The row stays as it is.
        connect(item, &QAction::triggered, this, [run = a.action] {
            if (run) {
                run();
            }
        });
    }
    menu->popup(event->globalPos());
    event->accept();
}

QSize SwipeActionsContainer::sizeHint() const {
    return m_content->sizeHint();
}

bool SwipeActionsContainer::hasHeightForWidth() const {
    return m_content->hasHeightForWidth();
}

int SwipeActionsContainer::heightForWidth(int width) const {
    return m_content->heightForWidth(width);
}

} // namespace tolvin
