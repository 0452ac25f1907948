#include "AppPickerSheet.h"

#include "AppPickerList.h"
#include "Platform/Platform.h"
#include "Tolvin/Services/AppBlockerService.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Settings/PanelRule.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/FieldBackground.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/SymbolView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tolvin {

namespace {

// The header's gradient with its bottom rule; the footer's top rule.
class Band : public QWidget {
public:
    Band(bool gradient, PanelRule::Edge edge, QWidget* parent)
        : QWidget(parent), m_gradient(gradient), m_edge(edge) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_gradient) {
            QLinearGradient g(0, 0, 0, height());
            g.setColorAt(0, Instrument::Palette::headerTop());
            g.setColorAt(1, Instrument::Palette::headerBottom());
            p.fillRect(rect(), g);
        }
        PanelRule::paint(p, rect(), m_edge);
    }

private:
    bool m_gradient;
    PanelRule::Edge m_edge;
};

KeyButton* textKey(const QString& text, KeyButton::Style style, QWidget* parent) {
    auto* key = new KeyButton(text, std::move(style), parent);
    key->setFont(Instrument::instrumentFont(13, QFont::Medium, true));
    key->setContentsMargins(0, 11, 0, 11);
    key->setAccessibleName(text);
    return key;
}

} // namespace

AppPickerSheet::AppPickerSheet(std::set<std::string> selectedApps, QWidget* parent)
    : QWidget(parent), m_selected(std::move(selectedApps)) {
    setFixedSize(sheetWidth, sheetHeight);
    setWindowTitle(QStringLiteral("Block specific apps"));
    setAccessibleName(QStringLiteral("Block specific apps"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Instrument::Palette::panel());
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader());

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette panel = scroll->palette();
    panel.setColor(QPalette::Window, Instrument::Palette::panel());
    panel.setColor(QPalette::Base, Instrument::Palette::panel());
    scroll->setPalette(panel);
    scroll->viewport()->setPalette(panel);
    m_list = new AppPickerList;
    m_list->setPalette(panel);
    scroll->setWidget(m_list);
    connect(m_list, &AppPickerList::toggled, this, &AppPickerSheet::toggleApp);
    // Rows are made as they scroll into view.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_list,
            [this, scroll](int top) { m_list->setViewport(top, scroll->viewport()->height()); });
    m_list->setViewport(0, sheetHeight);
    stack->addWidget(scroll, 1);
    stack->addWidget(makeFooter());

    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* done = new QShortcut(QKeySequence(key), this);
        connect(done, &QShortcut::activated, this, &AppPickerSheet::dismiss);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &AppPickerSheet::dismiss);
    refreshSelection();
}

QWidget* AppPickerSheet::makeHeader() {
    auto* header = new Band(true, PanelRule::Edge::bottom, this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(14);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(ScreenText::label(QStringLiteral("Block specific apps"),
                                        Instrument::instrumentFont(16, QFont::Medium, true),
                                        Instrument::Palette::label(), header));
    titles->addWidget(ScreenText::label(QStringLiteral("These stay hidden while you focus."),
                                        Instrument::font(11, QFont::Normal),
                                        Instrument::Palette::labelTertiary(), header));
    layout->addLayout(titles);

    auto* bar = new QWidget(header);
    m_searchBackground = new FieldBackground(bar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(13, 11, 13, 11);
    row->setSpacing(10);
    m_glass = new SymbolView(QStringLiteral("magnifyingglass"), 12, QFont::DemiBold,
                             Instrument::Palette::labelTertiary(), bar);
    row->addWidget(m_glass);
    m_search = new QLineEdit(bar);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search apps"));
    m_search->setAccessibleName(QStringLiteral("Search apps"));
    m_search->setFont(Instrument::font(13, QFont::Normal));
    QPalette p = m_search->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Instrument::Palette::label());
    p.setColor(QPalette::PlaceholderText, Instrument::Palette::labelQuaternary());
    m_search->setPalette(p);
    m_search->installEventFilter(this);
    row->addWidget(m_search, 1);
    m_clearSearch = new KeyButton(NudgeButtonStyle{}, bar);
    m_clearSearch->setSymbol(QStringLiteral("xmark.circle.fill"), 12, QFont::Normal);
    m_clearSearch->setForeground(Instrument::Palette::labelQuaternary());
    m_clearSearch->setAccessibleName(QStringLiteral("Clear search"));
    m_clearSearch->hide();
    m_clearSearchPresence.onChange([this] {
        // The key grows in from half its size as it fades in, and back out.
        const qreal p = std::clamp<qreal>(m_clearSearchPresence.value(), 0, 1);
        m_clearSearch->setOuterEffects(0.5 + 0.5 * p, p);
        if (!m_clearSearchPresence.isAnimating() && m_clearSearchPresence.target() == 0) {
            m_clearSearch->hide();
        }
    });
    row->addWidget(m_clearSearch);
    connect(m_clearSearch, &QAbstractButton::clicked, this, [this] { setSearchText({}); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { applySearch(); });
    layout->addWidget(bar);
    bar->installEventFilter(this);
    return header;
}

QWidget* AppPickerSheet::makeFooter() {
    auto* footer = new Band(false, PanelRule::Edge::top, this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(14);
    m_count = new NumericTextLabel(footer);
    m_count->setFont(Instrument::font(12, QFont::Medium));
    ScreenText::setColor(m_count, Instrument::Palette::labelTertiary());
    row->addWidget(m_count);
    row->addStretch(1);
    m_clear = textKey(QStringLiteral("Clear"),
                      KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, false}, footer);
    m_clear->setForeground(Instrument::Palette::labelSecondary());
    m_clear->setFixedWidth(80);
    connect(m_clear, &QAbstractButton::clicked, this, &AppPickerSheet::clearSelection);
    row->addWidget(m_clear);
    m_done = textKey(QStringLiteral("Done"), PrimaryKeyButtonStyle{}, footer);
    m_done->setFixedWidth(110);
    connect(m_done, &QAbstractButton::clicked, this, &AppPickerSheet::dismiss);
    row->addWidget(m_done);
    return footer;
}

AppPickerSheet* AppPickerSheet::present(QWidget* presenter, std::set<std::string> selectedApps) {
    auto* sheet = new AppPickerSheet(std::move(selectedApps));
    QWidget* host = presenter ? presenter->window() : nullptr;
    // A window of the popover's own: the popover stays open while it has focus.
    sheet->setParent(host, Qt::Dialog | Qt::FramelessWindowHint);
    // Modal, as a sheet is: the popover behind it takes no input meanwhile.
    sheet->setWindowModality(Qt::WindowModal);
    if (host) {
        QRect frame(QPoint(), sheet->size());
        frame.moveCenter(host->geometry().center());
        if (const QScreen* screen = host->screen()) {
            const QRect area = screen->availableGeometry();
            frame.moveLeft(std::clamp(frame.left(), area.left(),
                                      std::max(area.left(), area.right() - frame.width())));
            frame.moveTop(std::clamp(frame.top(), area.top(),
                                     std::max(area.top(), area.bottom() - frame.height())));
        }
        sheet->move(frame.topLeft());
    }
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
    return sheet;
}

QString AppPickerSheet::searchText() const {
    return m_search->text();
}

void AppPickerSheet::setSearchText(const QString& text) {
    m_search->setText(text);
}

void AppPickerSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        loadInstalledApps();
        // No field takes the keyboard by itself.
        setFocus(Qt::OtherFocusReason);
    }
}

void AppPickerSheet::loadInstalledApps() {
    std::vector<std::string> installed;
    {
        AppBlockerService service(Platform::current());
        installed = service.getInstalledApplications();
    }
    m_pinned = ScreenText::sortedByCodePoint(m_selected);
    m_other.clear();
    for (auto& name : installed) {
        if (!m_selected.contains(name)) {
            m_other.push_back(std::move(name));
        }
    }
    m_list->setEntries(m_pinned, m_other);
    m_list->setSelection(m_selected);
    applySearch();
}

std::vector<std::string>
AppPickerSheet::matchingSearch(const std::vector<std::string>& names) const {
    const QString search = searchText();
    if (search.isEmpty()) {
        return names;
    }
    std::vector<std::string> out;
    for (const auto& n : names) {
        if (QString::fromStdString(n).contains(search, Qt::CaseInsensitive)) {
            out.push_back(n);
        }
    }
    return out;
}

void AppPickerSheet::applySearch() {
    const QString search = searchText();
    const double shown = search.isEmpty() ? 0 : 1;
    if (shown != m_clearSearchPresence.target()) {
        if (shown == 1) {
            m_clearSearch->show();
        }
        if (isVisible()) {
            m_clearSearchPresence.animateTo(shown, Animation::springing(clearSearchSpring));
        } else {
            m_clearSearchPresence.set(shown);
        }
    }
    m_list->setSearch(search);
}

void AppPickerSheet::toggleApp(const std::string& name) {
    const bool had = m_selected.contains(name);
    Feedback::play(Feedback::Event::selection);
    if (had) {
        m_selected.erase(name);
    } else {
        m_selected.insert(name);
    }
    refreshSelection();
    Q_EMIT selectionChanged(m_selected);
}

void AppPickerSheet::clearSelection() {
    Feedback::play(Feedback::Event::selection);
    m_selected.clear();
    refreshSelection();
    Q_EMIT selectionChanged(m_selected);
}

QString AppPickerSheet::countText(std::size_t count) {
    if (count == 0) {
        return QStringLiteral("No apps selected");
    }
    return QString::number(count) + QStringLiteral(" app") + (count == 1 ? "" : "s") +
           QStringLiteral(" selected");
}

void AppPickerSheet::refreshSelection() {
    m_list->setSelection(m_selected);
    m_count->setNumericText(countText(m_selected.size()), false, countSpring);
    ScreenText::setColor(m_count, m_selected.empty() ? Instrument::Palette::labelTertiary()
                                                     : Instrument::Palette::amber());
    m_clear->setEnabled(!m_selected.empty());
}

void AppPickerSheet::dismiss() {
    if (m_dismissed) {
        return;
    }
    m_dismissed = true;
    // Give the keyboard back to the popover before this window goes.
    if (QWidget* host = parentWidget()) {
        host->activateWindow();
    }
    Q_EMIT dismissed();
    hide();
    deleteLater();
}

void AppPickerSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Nothing moves behind a closed sheet.
    if (m_clearSearchPresence.isAnimating()) {
        m_clearSearchPresence.set(m_clearSearchPresence.target());
    }
}

void AppPickerSheet::closeEvent(QCloseEvent* event) {
    event->ignore();
    dismiss();
}

bool AppPickerSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        m_searchBackground->setFocused(focused);
        m_glass->setColor(focused ? Instrument::Palette::amber()
                                  : Instrument::Palette::labelTertiary());
    } else if (event->type() == QEvent::Resize && m_searchBackground &&
               watched == m_searchBackground->parentWidget()) {
        m_searchBackground->setGeometry(static_cast<QWidget*>(watched)->rect());
        m_searchBackground->lower();
    }
    return QWidget::eventFilter(watched, event);
}

void AppPickerSheet::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
}

} // namespace tolvin
