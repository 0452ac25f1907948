#include "SiteField.h"

#include "SettingsControls.h"
#include "Tolvin/Extensions/StringTrimming.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Views/Theme/FieldBackground.h"
#include "Tolvin/Views/Theme/HeadShake.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/Shapes.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace tolvin {

SiteField::SiteField(std::string categoryID, QWidget* parent)
    : QWidget(parent), m_categoryID(std::move(categoryID)) {
    m_background = new FieldBackground(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 7, 7, 7);
    row->setSpacing(8);
    m_input = new QLineEdit(this);
    m_input->setFrame(false);
    m_input->setFont(Instrument::font(13, QFont::Normal));
    m_input->setPlaceholderText(QStringLiteral("Add a site, like youtube.com"));
    m_input->setAccessibleName(QStringLiteral("Add a site"));
    QPalette palette = m_input->palette();
    palette.setColor(QPalette::Text, Instrument::Palette::label());
    palette.setColor(QPalette::PlaceholderText, Instrument::Palette::labelQuaternary());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, Instrument::Palette::amberPlate());
    m_input->setPalette(palette);
    m_input->installEventFilter(this);
    row->addWidget(m_input, 1);
    m_add = new InlineKey(QStringLiteral("Add"), this);
    row->addWidget(m_add, 0, Qt::AlignVCenter);
    connect(m_input, &QLineEdit::returnPressed, this, [this] { add(); });
    connect(m_input, &QLineEdit::textChanged, this, [this] { refreshKey(); });
    connect(m_add, &QAbstractButton::clicked, this, [this] { add(); });
    m_shake = new HeadShake(this);
    setGraphicsEffect(m_shake);
    refreshKey();
}

void SiteField::refreshKey() {
    const std::string typed = m_input->text().toStdString();
    m_add->setEnabled(!trimmingWhitespaceAndNewlines(typed).empty());
}

void SiteField::add() {
    const std::string text = trimmingWhitespaceAndNewlines(m_input->text().toStdString());
    if (text.empty()) {
        return;
    }
    if (CategoryStore::shared().addWebsite(text, m_categoryID)) {
        m_input->clear();
    } else {
        ++m_rejections;
        m_shake->setTrigger(m_rejections);
    }
    focusField();
}

bool SiteField::hasFieldFocus() const {
    return m_input->hasFocus();
}

void SiteField::focusField() {
    m_input->setFocus(Qt::OtherFocusReason);
    m_background->setFocused(true);
}

bool SiteField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input) {
        if (event->type() == QEvent::FocusIn) {
            m_background->setFocused(true);
        } else if (event->type() == QEvent::FocusOut) {
            m_background->setFocused(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SiteField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    m_background->lower();
}

IconTile::IconTile(const QString& systemName, const QColor& tint, QWidget* parent)
    : QWidget(parent), m_systemName(systemName), m_tint(tint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath tile = Shapes::continuousRoundedRect(QRectF(rect()), 6);
    painter.fillPath(tile, Instrument::Palette::raisedFaint());
    Shapes::innerStroke(painter, tile, 1, Instrument::Palette::hairline());
    Symbols::paint(painter, m_systemName, QRectF(rect()).center(), 13, QFont::Normal, m_tint);
}

} // namespace tolvin
