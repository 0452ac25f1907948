#include "ActiveSessionView.h"

#include "ControlButton.h"
#include "CrossFadeText.h"
#include "ExtendFloater.h"
#include "GoalText.h"
#include "PauseLamps.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "TimerDial.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ModelObservation.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace tolvin {

namespace {

constexpr int kPauseBudget = 2;

double wallNow() {
    const Clock* clock = Platform::current().clock;
    return clock ? clock->now() : 0;
}

} // namespace

ActiveSessionView::ActiveSessionView(FocusManager& focusManager, QWidget* parent)
    : QWidget(parent), m_manager(focusManager), m_content(new QWidget(this)),
      m_caption(new CrossFadeText(ScreenText::tracked(Instrument::font(11, QFont::Normal), 0.44),
                                  Instrument::Palette::labelTertiary(), m_content)),
      m_goal(new GoalText(m_content)), m_dial(new TimerDial(200, 93, 14, m_content)),
      m_pause(new ControlButton(QString(), m_content)),
      m_stop(new ControlButton(QStringLiteral("Stop"), m_content)),
      m_add(new ControlButton(QStringLiteral("Add 5 minutes"), m_content)),
      m_lamps(new PauseLamps(kPauseBudget, m_pause)), m_floater(new ExtendFloater(m_content)),
      m_pauseColor(Instrument::Palette::amber()) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 24);
    stack->setSpacing(0);

    auto* goalSection = new QVBoxLayout;
    goalSection->setContentsMargins(30, 34, 30, 0);
    goalSection->setSpacing(9);
    goalSection->addWidget(m_caption);
    goalSection->addWidget(m_goal);
    stack->addLayout(goalSection);

    stack->addSpacing(30);
    stack->addWidget(m_dial, 0, Qt::AlignHCenter);
    stack->addStretch(1);

    auto* keys = new QHBoxLayout;
    keys->setContentsMargins(20, 0, 20, 0);
    keys->setSpacing(9);
    keys->addWidget(m_pause, 1);
    keys->addWidget(m_stop, 1);
    keys->addWidget(m_add, 1);
    stack->addLayout(keys);

    m_pause->setLabelPainter([this](QPainter& p, const QRectF& r, const PaintEffects& e) {
        // The old symbol shrinks down and away, the new one grows up into place.
        const qreal s = std::clamp<qreal>(m_symbolSwap.value(), 0, 1.2);
        const bool old = s < 0.5 && !m_previousSymbol.isEmpty();
        const qreal scale = old ? 1 - 2 * s : std::min<qreal>(2 * s - 1, 1.1);
        const qreal lift = old ? 3 * (2 * s) : -3 * (1 - std::min<qreal>(2 * s - 1, 1));
        if (scale <= 0.01) {
            return;
        }
        p.save();
        p.translate(r.center().x(), r.center().y() + lift);
        p.scale(scale, scale);
        Symbols::paint(p, old ? m_previousSymbol : m_pauseSymbol, QPointF(), 15, QFont::DemiBold,
                       e.apply(m_pauseColor));
        p.restore();
    });
    m_symbolSwap.onChange([this] { m_pause->update(); });
    m_stop->setSymbol(QStringLiteral("stop"), 15, QFont::DemiBold);
    m_stop->setForeground(Instrument::Palette::stop());
    m_add->setLabelPainter([](QPainter& p, const QRectF& r, const PaintEffects& e) {
        const QFont five = Instrument::font(16, QFont::Normal);
        const QFontMetricsF fm(five);
        const QString text = QStringLiteral("5");
        const qreal symbol = 13;
        const qreal total = symbol + 2 + fm.horizontalAdvance(text);
        const qreal left = r.center().x() - total / 2;
        const QColor colour = e.apply(Instrument::Palette::extend());
        Symbols::paint(p, QStringLiteral("plus"), QPointF(left + symbol / 2, r.center().y()),
                       symbol, QFont::DemiBold, colour);
        p.setFont(five);
        p.setPen(colour);
        p.drawText(
            QRectF(left + symbol + 2, r.top() - 4, fm.horizontalAdvance(text) + 1, r.height() + 8),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    });

    connect(m_pause, &QAbstractButton::clicked, this, &ActiveSessionView::pauseOrResume);
    connect(m_stop, &QAbstractButton::clicked, this, &ActiveSessionView::stop);
    connect(m_add, &QAbstractButton::clicked, this, &ActiveSessionView::extend);

    m_floater->raise();
    m_pause->installEventFilter(this);
    m_add->installEventFilter(this);
    observe(m_manager, this, [this] { refresh(); });
    refresh();
}

int ActiveSessionView::pausesLeft(const FocusSession& session) {
    return kPauseBudget - int(session.pauseCount.value_or(0));
}

QString ActiveSessionView::pauseLabel(const FocusSession& session) {
    if (session.isPaused) {
        return QStringLiteral("Resume");
    }
    const int left = pausesLeft(session);
    if (left < 1) {
        return QStringLiteral("No pauses left");
    }
    return QStringLiteral("Pause, ") + QString::number(left) + QStringLiteral(" left");
}

void ActiveSessionView::refresh() {
    const auto& current = m_manager.currentSession();
    m_content->setVisible(current.has_value());
    if (!current) {
        return;
    }
    const FocusSession& s = *current;
    const double now = wallNow();
    m_caption->setText(s.isPaused ? QStringLiteral("You were focusing on")
                                  : QStringLiteral("You're focusing on"));
    m_goal->setText(ScreenText::qt(s.goal));

    const double remaining = s.remainingTime(now);
    TimerDial::Values values;
    values.remainingSeconds = std::int64_t(std::ceil(std::max(remaining, 0.0)));
    values.progress = s.duration > 0 ? 1 - remaining / s.duration : 0;
    values.duration = s.duration;
    values.isPaused = s.isPaused;
    values.pauseRemainingSeconds = s.pauseRemainingSeconds(now);
    // The screen moves into and out of a pause on the scene spring.
    m_dial->setValues(values, Animation::springing(Instrument::Motion::scene));

    const int left = pausesLeft(s);
    const bool canUse = s.isPaused || (s.isActive && left >= 1);
    m_pause->setAccessibilityLabel(pauseLabel(s));
    const QString symbol = s.isPaused ? QStringLiteral("play") : QStringLiteral("pause");
    if (symbol != m_pauseSymbol) {
        m_previousSymbol = m_pauseSymbol;
        m_pauseSymbol = symbol;
        m_symbolSwap.set(0);
        m_symbolSwap.animateTo(1, Animation::springing(Instrument::Motion::keyUp));
    }
    m_pauseColor = canUse ? Instrument::Palette::amber() : Instrument::Palette::labelFaint();
    m_pause->setEnabled(canUse);
    m_pause->update();
    m_lamps->setCount(std::max(left, 0));
    placeOverlays();
}

void ActiveSessionView::pauseOrResume() {
    const auto& s = m_manager.currentSession();
    if (!s) {
        return;
    }
    if (s->isPaused) {
        m_manager.resumeSession();
    } else {
        m_manager.pauseSession();
    }
}

void ActiveSessionView::stop() {
    Feedback::play(Feedback::Event::sessionStop);
    m_manager.stopSession();
}

void ActiveSessionView::extend() {
    Feedback::play(Feedback::Event::sessionExtend);
    ++m_extendCount;
    m_floater->setTrigger(m_extendCount);
    m_manager.extendSession(300);
}

void ActiveSessionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlays();
}

bool ActiveSessionView::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_pause || watched == m_add) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeOverlays();
    }
    return QWidget::eventFilter(watched, event);
}

void ActiveSessionView::placeOverlays() {
    // The lamps sit 12 points in from the pause key's trailing edge.
    const QRectF cap = m_pause->capRect();
    m_lamps->move(int(std::round(cap.right() - 12 - m_lamps->width() / 2.0 - 2)),
                  int(std::round(cap.center().y() - m_lamps->height() / 2.0)));
    const QRect add = m_add->geometry();
    const QRectF addCap = m_add->capRect().translated(add.topLeft());
    m_floater->move(int(std::round(addCap.center().x() - m_floater->width() / 2.0)),
                    int(std::round(addCap.top())) - ExtendFloater::rise);
}

} // namespace tolvin
