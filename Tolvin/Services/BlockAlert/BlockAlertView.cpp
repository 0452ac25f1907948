#include "BlockAlertView.h"

#include "Tolvin/Views/Theme/CastleMark.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/LineSpacedLabel.h"
#include "Tolvin/Views/Theme/Shapes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tolvin {

namespace {

// Wrapping plain text (never read as markup), `spacing` points between lines.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, qreal spacing,
                   QWidget* parent) {
    auto* label = new LineSpacedLabel(text, spacing, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

BlockAlertView::BlockAlertView(QString title, QString message, std::function<void()> onDismiss,
                               QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    outer->setSpacing(18);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(10);
    auto* mark = new CastleMark(Instrument::Palette::amber(), this);
    mark->setFixedSize(32, 32);
    mark->setAccessibleName(QString());
    heading->addWidget(mark, 0, Qt::AlignLeft);
    m_title = plainLabel(title, Instrument::instrumentFont(15, QFont::Medium, true),
                         Instrument::Palette::label(), 0, this);
    heading->addWidget(m_title);
    m_message = plainLabel(message, Instrument::font(12, QFont::Normal),
                           Instrument::Palette::labelSecondary(), 2, this);
    heading->addWidget(m_message);
    outer->addLayout(heading);

    m_button = new KeyButton(QStringLiteral("Back to work!"), PrimaryKeyButtonStyle{}, this);
    m_button->setFont(Instrument::instrumentFont(12, QFont::Medium, true));
    m_button->setContentsMargins(0, 10, 0, 10);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_button, &QAbstractButton::clicked, this, [onDismiss = std::move(onDismiss)] {
        if (onDismiss) {
            onDismiss();
        }
    });
    outer->addWidget(m_button);
}

QSize BlockAlertView::sizeThatFits() const {
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth)
                                                     : layout()->totalSizeHint().height();
    return {kWidth, height};
}

void BlockAlertView::keyPressEvent(QKeyEvent* event) {
    // Return is the key's shortcut (the default action).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPainterPath BlockAlertView::outline(const QRectF& rect) {
    return Shapes::continuousRoundedRect(rect, kCornerRadius);
}

void BlockAlertView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    p.fillPath(outline(box), Instrument::Palette::panel());
    // The inner border: a 1-point line just inside the edge, smooth on both sides.
    p.setPen(QPen(Instrument::Palette::hairline(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(
        Shapes::continuousRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5));
}

} // namespace tolvin
