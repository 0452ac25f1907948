#include "ConfirmationDialog.h"

#include "SettingsControls.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/BevelSurface.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tolvin {

namespace {

class DialogCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        BevelSurface::paint(painter, QRectF(rect()), Bevel::card(), 12);
    }
};

KeyButton* dialogKey(const QString& text, const QColor& colour, QWidget* parent) {
    auto* key =
        new KeyButton(text, KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, false}, parent);
    key->setFont(Instrument::font(12, QFont::Medium));
    key->setForeground(colour);
    key->setContentsMargins(16, 7, 16, 7);
    key->setAccessibleName(text);
    return key;
}

} // namespace

ConfirmationDialog::ConfirmationDialog(const QString& title, const QString& message,
                                       const QString& actionTitle, std::function<void()> action,
                                       std::function<void()> dismissed, QWidget* over)
    : QWidget(over), m_onAction(std::move(action)), m_onDismissed(std::move(dismissed)) {
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    m_card = new DialogCard(this);
    m_card->setFixedWidth(340);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(8);
    m_title = settingsText(title, 14, QFont::Medium, 0.28, Instrument::Palette::label(), m_card);
    m_title->setWordWrap(true);
    m_message =
        settingsText(message, 11, QFont::Normal, 0, Instrument::Palette::labelSecondary(), m_card);
    m_message->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_message);
    column->addSpacing(8);
    auto* keys = new QHBoxLayout;
    keys->setSpacing(8);
    keys->addStretch(1);
    m_cancel = dialogKey(QStringLiteral("Cancel"), Instrument::Palette::label(), m_card);
    m_action = dialogKey(actionTitle, Instrument::Palette::stop(), m_card);
    keys->addWidget(m_cancel);
    keys->addWidget(m_action);
    column->addLayout(keys);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(m_action, &QAbstractButton::clicked, this, [this] { confirm(); });
    if (over) {
        over->installEventFilter(this);
        setGeometry(over->rect());
    }
}

ConfirmationDialog* ConfirmationDialog::present(QWidget* presenter, const QString& title,
                                                const QString& message, const QString& actionTitle,
                                                std::function<void()> action,
                                                std::function<void()> dismissed) {
    QWidget* window = presenter->window();
    auto* dialog = new ConfirmationDialog(title, message, actionTitle, std::move(action),
                                          std::move(dismissed), window);
    dialog->setGeometry(window->rect());
    dialog->m_card->adjustSize();
    QRect card(QPoint(), dialog->m_card->size());
    card.moveCenter(dialog->rect().center());
    dialog->m_card->setGeometry(card);
    dialog->show();
    dialog->raise();
    dialog->setFocus();
    // A dialog that outlives its presenter still ends.
    connect(presenter, &QObject::destroyed, dialog, [dialog] {
        dialog->m_onAction = {};
        dialog->m_onDismissed = {};
        dialog->cancel();
    });
    return dialog;
}

QString ConfirmationDialog::title() const {
    return m_title->text();
}

QString ConfirmationDialog::message() const {
    return m_message->text();
}

void ConfirmationDialog::cancel() {
    finish(false);
}

void ConfirmationDialog::confirm() {
    finish(true);
}

void ConfirmationDialog::finish(bool confirmed) {
    if (m_done) {
        return;
    }
    m_done = true;
    hide();
    const auto action = std::move(m_onAction);
    const auto dismissed = std::move(m_onDismissed);
    deleteLater();
    if (confirmed && action) {
        action();
    }
    if (dismissed) {
        dismissed();
    }
}

void ConfirmationDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor veil(0, 0, 0);
    veil.setAlphaF(0.45f);
    painter.fillRect(rect(), veil);
}

void ConfirmationDialog::mousePressEvent(QMouseEvent* event) {
    if (!m_card->geometry().contains(event->position().toPoint())) {
        cancel();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ConfirmationDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ConfirmationDialog::focusNextPrevChild(bool next) {
    QWidget* keys[] = {m_cancel, m_action};
    const QWidget* focused = focusWidget();
    int at = focused == m_cancel ? 0 : focused == m_action ? 1 : (next ? 1 : 0);
    at = (at + (next ? 1 : -1) + 2) % 2;
    keys[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ConfirmationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        QRect card = m_card->geometry();
        card.moveCenter(rect().center());
        m_card->setGeometry(card);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvin
