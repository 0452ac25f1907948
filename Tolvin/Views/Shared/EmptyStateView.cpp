#include "EmptyStateView.h"

#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/SymbolView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tolvin {

namespace {

void colour(QLabel* label, const QColor& c) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace

EmptyStateView::EmptyStateView(const QString& icon, const QString& title, const QString& message,
                               QWidget* parent)
    : QWidget(parent), m_symbol(new SymbolView(icon, 30, QFont::Light,
                                               Instrument::Palette::labelQuaternary(), this)),
      m_title(new QLabel(title, this)), m_message(new QLabel(message, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 80, 0, 0);
    layout->setSpacing(12);
    // Shown verbatim.
    m_title->setTextFormat(Qt::PlainText);
    m_message->setTextFormat(Qt::PlainText);
    m_title->setFont(Instrument::instrumentFont(15, QFont::Medium, true));
    colour(m_title, Instrument::Palette::label());
    m_message->setFont(Instrument::font(12, QFont::Normal));
    colour(m_message, Instrument::Palette::labelTertiary());
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setContentsMargins(30, 0, 30, 0);

    auto* symbolBox = new QWidget(this);
    auto* symbolLayout = new QVBoxLayout(symbolBox);
    symbolLayout->setContentsMargins(0, 0, 0, 4);
    symbolLayout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addWidget(symbolBox, 0, Qt::AlignHCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_message);
    // Nothing below: the caller places what follows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

} // namespace tolvin
