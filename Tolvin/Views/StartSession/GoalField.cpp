#include "GoalField.h"

#include "Tolvin/Views/Theme/FieldBackground.h"
#include "Tolvin/Views/Theme/HeadShake.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tolvin {

GoalField::GoalField(const QString& prompt, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_background(new FieldBackground(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 14, 15, 14);
    layout->addWidget(m_edit);
    m_background->lower();
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(prompt);
    m_edit->setFont(Instrument::font(14, QFont::Normal));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Instrument::Palette::label());
    p.setColor(QPalette::PlaceholderText, Instrument::Palette::labelQuaternary());
    p.setColor(QPalette::Highlight, Instrument::Palette::amber());
    p.setColor(QPalette::HighlightedText, Instrument::Palette::amberInk());
    m_edit->setPalette(p);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &GoalField::submitted);
}

void GoalField::shake() {
    ++m_shakes;
    auto* effect = new HeadShake(this);
    setGraphicsEffect(effect);
    effect->setTrigger(1);
    const int n = m_shakes;
    QPointer<GoalField> self(this);
    QTimer::singleShot(int(HeadShake::track().duration() * 1000) + 200, this, [self, n] {
        if (self && self->m_shakes == n) {
            self->setGraphicsEffect(nullptr);
        }
    });
}

QString GoalField::text() const {
    return m_edit->text();
}

void GoalField::setText(const QString& text) {
    m_edit->setText(text);
}

void GoalField::setFocused(bool focused) {
    if (focused) {
        m_edit->setFocus(Qt::OtherFocusReason);
    } else if (m_edit->hasFocus()) {
        m_edit->clearFocus();
    }
    m_background->setFocused(focused && m_showsRing);
}

bool GoalField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn) {
            m_background->setFocused(m_showsRing);
        } else if (event->type() == QEvent::FocusOut) {
            m_background->setFocused(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GoalField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
}

} // namespace tolvin
