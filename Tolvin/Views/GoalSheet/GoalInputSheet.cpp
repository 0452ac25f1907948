#include "GoalInputSheet.h"

#include "Tolvin/Extensions/StringTrimming.h"
#include "Tolvin/Extensions/TimeIntervalFormatting.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/StartSession/GoalField.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/SectionLabel.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace tolvin {

namespace {

// Dims the window behind a sheet and keeps clicks from reaching it.
class SheetBackdrop : public QWidget {
public:
    explicit SheetBackdrop(QWidget* window) : QWidget(window) {
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 110));
    }
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children()) {
            if (auto* sheet = dynamic_cast<GoalInputSheet*>(child)) {
                sheet->adjustSize();
                sheet->move((width() - sheet->width()) / 2, std::max(24, height() / 6));
            }
        }
    }
};

} // namespace

GoalInputSheet::GoalInputSheet(const QString& title, double duration, const QString& goal,
                               QWidget* parent)
    : QWidget(parent), m_field(new GoalField(QStringLiteral("e.g. Write the blog post"), this)),
      m_cancel(new KeyButton(QStringLiteral("Cancel"),
                             KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, false}, this)),
      m_start(new KeyButton(QStringLiteral("Start focus"), PrimaryKeyButtonStyle{}, this)) {
    setFixedWidth(sheetWidth);
    setAccessibleName(title);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(22);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(ScreenText::label(title,
                                          Instrument::instrumentFont(17, QFont::Medium, true),
                                          Instrument::Palette::label(), this),
                        0, Qt::AlignBaseline);
    titleRow->addStretch(1);
    titleRow->addWidget(ScreenText::label(ScreenText::qt(formattedCompact(duration)),
                                          Instrument::font(11, QFont::Medium),
                                          Instrument::Palette::amber(), this),
                        0, Qt::AlignBaseline);
    stack->addLayout(titleRow);

    auto* goalSection = new QVBoxLayout;
    goalSection->setSpacing(9);
    goalSection->addWidget(new SectionLabel(QStringLiteral("What is your goal?"), this));
    // The sheet's field has no focus ring.
    m_field->setShowsFocusRing(false);
    m_field->setText(goal);
    goalSection->addWidget(m_field);
    stack->addLayout(goalSection);

    auto* keys = new QHBoxLayout;
    keys->setSpacing(9);
    const QFont keyFont = Instrument::instrumentFont(13, QFont::Medium, true);
    m_cancel->setFont(keyFont);
    m_cancel->setForeground(Instrument::Palette::labelSecondary());
    m_cancel->setContentsMargins(16, 12, 16, 12);
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_start->setFont(keyFont);
    m_start->setContentsMargins(0, 12, 0, 12);
    m_start->setSymbol(QStringLiteral("play"), 11, QFont::Bold);
    m_start->setAccessibleName(QStringLiteral("Start focus"));
    m_start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    keys->addWidget(m_cancel);
    keys->addWidget(m_start, 1);
    stack->addLayout(keys);

    connect(m_cancel, &QAbstractButton::clicked, this, &GoalInputSheet::cancelled);
    connect(m_start, &QAbstractButton::clicked, this, &GoalInputSheet::start);
    connect(m_field, &GoalField::submitted, this, &GoalInputSheet::start);
    connect(m_field->edit(), &QLineEdit::textChanged, this, &GoalInputSheet::refreshStartKey);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &GoalInputSheet::cancelled);
    refreshStartKey();
}

GoalInputSheet* GoalInputSheet::present(QWidget* presenter, const QString& title, double duration,
                                        const QString& goal) {
    auto* backdrop = new SheetBackdrop(presenter->window());
    auto* sheet = new GoalInputSheet(title, duration, goal, backdrop);
    backdrop->show();
    backdrop->raise();
    sheet->adjustSize();
    sheet->move((backdrop->width() - sheet->width()) / 2, std::max(24, backdrop->height() / 6));
    sheet->show();
    return sheet;
}

void GoalInputSheet::dismiss() {
    QWidget* owner = dynamic_cast<SheetBackdrop*>(parentWidget()) ? parentWidget() : this;
    owner->hide();
    owner->deleteLater();
}

QString GoalInputSheet::goal() const {
    return m_field->text();
}

void GoalInputSheet::start() {
    const std::string trimmed = trimmingWhitespaceAndNewlines(goal().toStdString());
    if (trimmed.empty()) {
        return;
    }
    Q_EMIT started(ScreenText::qt(trimmed));
}

void GoalInputSheet::refreshStartKey() {
    m_start->setEnabled(!trimmingWhitespaceAndNewlines(goal().toStdString()).empty());
}

void GoalInputSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_field->setFocused(true);
}

void GoalInputSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Instrument::Palette::panel());
}

} // namespace tolvin
