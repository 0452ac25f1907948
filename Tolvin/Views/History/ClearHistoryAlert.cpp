#include "ClearHistoryAlert.h"

#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/BevelSurface.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace tolvin {

namespace {

// Dims the window behind the alert and keeps clicks from reaching it.
class AlertBackdrop : public QWidget {
public:
    explicit AlertBackdrop(QWidget* window) : QWidget(window) {
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

    void place() {
        for (QObject* child : children()) {
            if (auto* alert = dynamic_cast<ClearHistoryAlert*>(child)) {
                alert->adjustSize();
                alert->move((width() - alert->width()) / 2, std::max(24, height() / 4));
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent*) override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 110));
    }
    void resizeEvent(QResizeEvent*) override { place(); }
};

} // namespace

ClearHistoryAlert::ClearHistoryAlert(QWidget* parent)
    : QWidget(parent),
      m_cancel(new KeyButton(QStringLiteral("Cancel"),
                             KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, false}, this)),
      m_clear(new KeyButton(QStringLiteral("Clear All"),
                            KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, false}, this)) {
    setFixedWidth(sheetWidth);
    setAccessibleName(QStringLiteral("Clear All History?"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(10);

    auto* icon = new QWidget(this);
    icon->setFixedSize(30, 30);
    stack->addWidget(icon, 0, Qt::AlignHCenter);
    stack->addSpacing(4);
    auto* title = ScreenText::label(QStringLiteral("Clear All History?"),
                                    Instrument::instrumentFont(15, QFont::Medium, true),
                                    Instrument::Palette::label(), this);
    title->setAlignment(Qt::AlignHCenter);
    stack->addWidget(title);
    auto* message = ScreenText::label(
        QStringLiteral("This will permanently delete all your session history."),
        Instrument::font(12, QFont::Normal), Instrument::Palette::labelTertiary(), this);
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    stack->addWidget(message);
    stack->addSpacing(12);

    auto* keys = new QHBoxLayout;
    keys->setSpacing(9);
    const QFont keyFont = Instrument::instrumentFont(13, QFont::Medium, true);
    for (KeyButton* key : {m_cancel, m_clear}) {
        key->setFont(keyFont);
        key->setContentsMargins(12, 12, 12, 12);
        key->setAccessibleName(key->text());
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        keys->addWidget(key, 1);
    }
    m_cancel->setForeground(Instrument::Palette::labelSecondary());
    m_clear->setForeground(Instrument::Palette::stop());
    stack->addLayout(keys);

    connect(m_cancel, &QAbstractButton::clicked, this, &ClearHistoryAlert::cancelled);
    connect(m_clear, &QAbstractButton::clicked, this, &ClearHistoryAlert::confirmed);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &ClearHistoryAlert::cancelled);
    m_icon = icon;
}

ClearHistoryAlert* ClearHistoryAlert::present(QWidget* presenter) {
    auto* backdrop = new AlertBackdrop(presenter->window());
    auto* alert = new ClearHistoryAlert(backdrop);
    backdrop->show();
    backdrop->raise();
    backdrop->place();
    alert->show();
    return alert;
}

void ClearHistoryAlert::dismiss() {
    QWidget* owner = dynamic_cast<AlertBackdrop*>(parentWidget()) ? parentWidget() : this;
    owner->hide();
    owner->deleteLater();
}

void ClearHistoryAlert::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Escape reaches the alert's shortcut from the first key on.
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void ClearHistoryAlert::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    BevelSurface::paint(p, QRectF(rect()), Bevel::card(), 12);
    // The trash mark above the title, in the destructive colour.
    const QRect icon = m_icon->geometry();
    Symbols::paint(p, QStringLiteral("trash"), QRectF(icon).center(), 22, QFont::Light,
                   Instrument::Palette::stop());
}

} // namespace tolvin
