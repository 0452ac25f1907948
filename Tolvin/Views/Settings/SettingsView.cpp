#include "SettingsView.h"

#include "BlockingSettingsPane.h"
#include "GeneralSettingsPane.h"
#include "Platform/Defaults.h"
#include "Platform/Platform.h"
#include "SoundSettingsPane.h"
#include "Tolvin/Views/Settings/PanelRule.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/BevelSurface.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace tolvin {

const char* SettingsPaneInfo::rawValue(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::blocking:
        return "blocking";
    case SettingsPane::sound:
        return "sound";
    case SettingsPane::general:
        return "general";
    }
    return "sound";
}

std::optional<SettingsPane> SettingsPaneInfo::fromRawValue(const std::string& raw) {
    for (SettingsPane pane : allCases) {
        if (raw == rawValue(pane)) {
            return pane;
        }
    }
    return std::nullopt;
}

QString SettingsPaneInfo::title(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::blocking:
        return QStringLiteral("Blocking");
    case SettingsPane::sound:
        return QStringLiteral("Sound & feel");
    case SettingsPane::general:
        return QStringLiteral("General");
    }
    return {};
}

QString SettingsPaneInfo::symbol(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::blocking:
        return QStringLiteral("shield");
    case SettingsPane::sound:
        return QStringLiteral("speaker.wave.2");
    case SettingsPane::general:
        return QStringLiteral("gearshape");
    }
    return {};
}

// ---- SidebarItem

namespace {

// A plain button for assistive technology, carrying the selected state.
class SidebarItemAccessible : public QAccessibleWidget {
public:
    explicit SidebarItemAccessible(SidebarItem* item)
        : QAccessibleWidget(item, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return item()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selected = item()->isSelected();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            item()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    SidebarItem* item() const { return static_cast<SidebarItem*>(widget()); }
};

QAccessibleInterface* sidebarAccessibleFactory(const QString&, QObject* object) {
    if (auto* item = dynamic_cast<SidebarItem*>(object)) {
        return new SidebarItemAccessible(item);
    }
    return nullptr;
}

void installSidebarAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&sidebarAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

SidebarItem::SidebarItem(SettingsPane pane, QWidget* parent)
    : QAbstractButton(parent), m_pane(pane) {
    installSidebarAccessibleFactory();
    setText(SettingsPaneInfo::title(pane));
    setAccessibleName(text());
    setFont(Instrument::font(12, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

void SidebarItem::setSelected(bool selected) {
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    update();
    QAccessible::State state;
    state.selected = true;
    QAccessibleStateChangeEvent event(this, state);
    QAccessible::updateAccessibility(&event);
}

QSize SidebarItem::sizeHint() const {
    const QFontMetrics fm(font());
    return {Sidebar::kWidth - 20, std::max(fm.height(), 16) + 16};
}

void SidebarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    if (m_selected) {
        BevelSurface::paint(painter, bounds, Bevel::modeIndicator(), 6);
    }
    const QRectF content = bounds.adjusted(10, 8, -10, -8);
    // The symbol in a 16-point frame, then the title 10 points on.
    const QRectF symbolFrame(content.left(), content.top(), 16, content.height());
    Symbols::paint(
        painter, SettingsPaneInfo::symbol(m_pane), symbolFrame.center(), 13, QFont::Medium,
        m_selected ? Instrument::Palette::amber() : Instrument::Palette::labelTertiary());
    painter.setFont(font());
    painter.setPen(m_selected ? Instrument::Palette::label()
                              : Instrument::Palette::labelSecondary());
    painter.drawText(content.adjusted(16 + 10, 0, 0, 0),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

// ---- Sidebar

Sidebar::Sidebar(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    // Below the title strip, padded 14 at the top and bottom, 10 at the sides.
    column->setContentsMargins(10, SettingsView::titleStripHeight + 14, 10, 14);
    column->setSpacing(2);
    std::size_t index = 0;
    for (SettingsPane pane : SettingsPaneInfo::allCases) {
        auto* item = new SidebarItem(pane, this);
        connect(item, &QAbstractButton::clicked, this, [this, pane] {
            if (onSelect) {
                onSelect(pane);
            }
        });
        column->addWidget(item);
        m_items[index++] = item;
    }
    column->addStretch(1);
}

void Sidebar::setSelection(SettingsPane pane) {
    for (SidebarItem* item : m_items) {
        item->setSelected(item->pane() == pane);
    }
}

SidebarItem* Sidebar::item(SettingsPane pane) const {
    for (SidebarItem* item : m_items) {
        if (item->pane() == pane) {
            return item;
        }
    }
    return nullptr;
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Instrument::Palette::well());
    PanelRule::paint(painter, QRectF(rect()), PanelRule::Edge::trailing);
}

// ---- WindowTitle

WindowTitle::WindowTitle(QWidget* parent) : QWidget(parent) {
    setFixedHeight(SettingsView::titleStripHeight);
}

void WindowTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont f = Instrument::font(13, QFont::Medium);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.26);
    painter.setFont(f);
    painter.setPen(Instrument::Palette::labelTertiary());
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("Settings"));
}

void WindowTitle::mousePressEvent(QMouseEvent* event) {
    // The window manager moves the window for as long as the button is down.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// ---- SettingsView

SettingsView::SettingsView(FocusManager* focusManager, QWidget* parent)
    : QWidget(parent), m_focusManager(focusManager) {
    setFixedSize(windowSize);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Instrument::Palette::panel());
    palette.setColor(QPalette::Base, Instrument::Palette::panel());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new Sidebar(this);
    m_sidebar->onSelect = [this](SettingsPane pane) { select(pane); };
    row->addWidget(m_sidebar);

    auto* paneColumn = new QVBoxLayout;
    paneColumn->setContentsMargins(0, titleStripHeight, 0, 0);
    paneColumn->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setPalette(palette);
    m_scroll->viewport()->setPalette(palette);
    m_scroll->viewport()->setAutoFillBackground(true);
    paneColumn->addWidget(m_scroll, 1);
    row->addLayout(paneColumn, 1);

    // Over everything, across the whole width: the title strip.
    m_title = new WindowTitle(this);
    m_title->setGeometry(0, 0, windowSize.width(), titleStripHeight);
    m_title->raise();

    showPane(pane());
}

SettingsPane SettingsView::storedPane(const Defaults& defaults) {
    if (const auto raw = defaults.stringForKey(kPaneKey)) {
        if (const auto pane = SettingsPaneInfo::fromRawValue(*raw)) {
            return *pane;
        }
    }
    return SettingsPane::sound;
}

SettingsPane SettingsView::pane() const {
    const Defaults* defaults = Platform::current().defaults;
    return defaults ? storedPane(*defaults) : SettingsPane::sound;
}

void SettingsView::select(SettingsPane pane) {
    if (pane == this->pane() && pane == m_shown) {
        return;
    }
    Feedback::modeSwitched();
    if (Defaults* defaults = Platform::current().defaults) {
        defaults->set(kPaneKey, std::string(SettingsPaneInfo::rawValue(pane)));
    }
    showPane(pane);
}

void SettingsView::showPane(SettingsPane pane) {
    m_shown = pane;
    m_sidebar->setSelection(pane);
    // The old pane goes now, with its view-local state.
    if (QWidget* old = m_scroll->takeWidget()) {
        delete old;
    }
    auto* holder = new QWidget;
    holder->setPalette(palette());
    auto* pad = new QVBoxLayout(holder);
    pad->setContentsMargins(32, 20, 32, 24);
    pad->setSpacing(0);
    m_content = makePane(pane);
    pad->addWidget(m_content);
    pad->addStretch(1);
    m_scroll->setWidget(holder);
}

QWidget* SettingsView::makePane(SettingsPane pane) {
    switch (pane) {
    case SettingsPane::blocking:
        return new BlockingSettingsPane(m_focusManager);
    case SettingsPane::sound:
        return new SoundSettingsPane;
    case SettingsPane::general:
        return new GeneralSettingsPane;
    }
    return new SoundSettingsPane;
}

} // namespace tolvin
