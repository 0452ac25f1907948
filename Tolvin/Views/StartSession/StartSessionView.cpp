#include "StartSessionView.h"

#include "CategoryButton.h"
#include "DurationButton.h"
#include "GoalField.h"
#include "Tolvin/Extensions/StringTrimming.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/AppIcons/AppIconStack.h"
#include "Tolvin/Views/AppPicker/AppPickerSheet.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Feedback.h"
#include "Tolvin/Views/Theme/HeadShake.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/ModelObservation.h"
#include "Tolvin/Views/Theme/SectionLabel.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tolvin {

namespace {

// The panel colour fading in over the last 20 points above the start key.
class ScrollFade : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient g(0, 0, 0, height());
        QColor clear = Instrument::Palette::panel();
        clear.setAlphaF(0);
        g.setColorAt(0, clear);
        g.setColorAt(1, Instrument::Palette::panel());
        painter.fillRect(rect(), g);
    }
};

QVBoxLayout* section(const QString& heading, QWidget* parent, QVBoxLayout* into) {
    auto* block = new QVBoxLayout;
    block->setSpacing(9);
    block->setContentsMargins(0, 0, 0, 0);
    block->addWidget(new SectionLabel(heading, parent));
    into->addLayout(block);
    return block;
}

QGridLayout* grid(int columns) {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(8);
    g->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < columns; ++c) {
        g->setColumnStretch(c, 1);
        g->setColumnMinimumWidth(c, 10);
    }
    return g;
}

} // namespace

const std::vector<StartSessionView::Duration>& StartSessionView::durations() {
    static const std::vector<Duration> table{
        {QStringLiteral("5m"), 300},   {QStringLiteral("15m"), 900}, {QStringLiteral("25m"), 1500},
        {QStringLiteral("45m"), 2700}, {QStringLiteral("1h"), 3600}, {QStringLiteral("2h"), 7200}};
    return table;
}

StartSessionView::StartSessionView(FocusManager& focusManager, CategoryStore& categoryStore,
                                   QWidget* parent)
    : QWidget(parent), m_manager(focusManager), m_store(categoryStore),
      m_scroll(new QScrollArea(this)),
      m_goal(new GoalField(QStringLiteral("What do you want to get done?"))),
      m_categoryGrid(grid(2)),
      m_appsKey(new KeyButton(KeyButtonStyle{Bevel::key(), Bevel::latched(), 7, false})),
      m_iconStack(new AppIconStack({}, 20, m_appsKey)), m_keyArea(new QWidget(this)),
      m_startKey(new KeyButton(PrimaryKeyButtonStyle{}, m_keyArea)), m_fade(new ScrollFade(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette panel = m_scroll->palette();
    panel.setColor(QPalette::Window, Instrument::Palette::panel());
    panel.setColor(QPalette::Base, Instrument::Palette::panel());
    m_scroll->setPalette(panel);
    m_scroll->viewport()->setPalette(panel);
    auto* content = new QWidget;
    content->setPalette(panel);
    auto* blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(20, 22, 20, 12);
    blocks->setSpacing(22);

    // Goal.
    m_goal->setParent(content);
    section(QStringLiteral("What is your goal?"), content, blocks)->addWidget(m_goal);
    connect(m_goal, &GoalField::submitted, this, &StartSessionView::startSession);

    // Durations.
    auto* durationGrid = grid(3);
    section(QStringLiteral("How long do you need to focus?"), content, blocks)
        ->addLayout(durationGrid);
    for (std::size_t i = 0; i < durations().size(); ++i) {
        const Duration& d = durations()[i];
        auto* chip = new DurationButton(d.title, m_selectedDuration == d.seconds, content);
        const double seconds = d.seconds;
        connect(chip, &QAbstractButton::clicked, this,
                [this, seconds] { chooseDuration(seconds); });
        durationGrid->addWidget(chip, int(i / 3), int(i % 3));
        m_durationButtons.push_back(chip);
    }

    // Categories.
    section(QStringLiteral("What would you like to block?"), content, blocks)
        ->addLayout(m_categoryGrid);

    // Custom apps.
    m_appsKey->setParent(content);
    m_appsKey->setContentsMargins(13, 10, 13, 10);
    m_appsKey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_appsKey->setFixedHeight(40);
    m_appsKey->setAccessibleDescription(QStringLiteral("Opens the app picker"));
    m_appsKey->setLabelPainter([this](QPainter& p, const QRectF& r, const PaintEffects& e) {
        const QColor tertiary = e.apply(Instrument::Palette::labelTertiary());
        qreal x = r.left();
        if (m_customApps.empty()) {
            Symbols::paint(p, QStringLiteral("plus"), QPointF(x + 3.5, r.center().y()), 11,
                           QFont::DemiBold, tertiary);
            x += 7 + 9;
            p.setFont(Instrument::instrumentFont(12, QFont::Medium, true));
            p.setPen(tertiary);
            p.drawText(QRectF(x, r.top(), r.right() - x, r.height()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QStringLiteral("Block specific apps"));
        } else {
            x += m_iconStack->width() + 9;
            const QString more = moreAppsText();
            if (!more.isEmpty()) {
                p.setFont(Instrument::font(11, QFont::Normal));
                p.setPen(tertiary);
                p.drawText(QRectF(x, r.top(), r.right() - x, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, more);
            }
        }
        Symbols::paint(p, QStringLiteral("chevron.right"), QPointF(r.right() - 4, r.center().y()),
                       10, QFont::DemiBold, e.apply(Instrument::Palette::labelQuaternary()));
    });
    connect(m_appsKey, &QAbstractButton::clicked, this, &StartSessionView::showAppPicker);
    blocks->addWidget(m_appsKey);
    blocks->addStretch(1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);

    // Start key.
    auto* keyLayout = new QVBoxLayout(m_keyArea);
    keyLayout->setContentsMargins(20, 14, 20, 24);
    m_startKey->setText(QStringLiteral("Start focus session"));
    m_startKey->setAccessibleName(QStringLiteral("Start focus session"));
    m_startKey->setFont(Instrument::instrumentFont(14, QFont::Medium, true));
    m_startKey->setContentsMargins(0, 16, 0, 16);
    m_startKey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_startKey->setLabelPainter([this](QPainter& p, const QRectF& r, const PaintEffects& e) {
        const QColor ink = e.apply(Instrument::Palette::amberInk());
        p.setFont(m_startKey->font());
        const QString text = m_startKey->text();
        const qreal textWidth = p.fontMetrics().horizontalAdvance(text);
        const qreal total = 13 + 9 + textWidth;
        const qreal left = r.center().x() - total / 2;
        Symbols::paint(p, QStringLiteral("play"), QPointF(left + 6.5, r.center().y()), 13,
                       QFont::Bold, ink);
        p.setPen(ink);
        p.drawText(QRectF(left + 22, r.top(), textWidth + 1, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    });
    keyLayout->addWidget(m_startKey);
    connect(m_startKey, &QAbstractButton::clicked, this, &StartSessionView::startSession);
    outer->addWidget(m_keyArea);

    m_fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->raise();

    rebuildCategories();
    refreshAppsKey();
    observe(m_store, this, [this] { rebuildCategories(); });
}

StartSessionView::~StartSessionView() {
    // The picker is a window of the popover: it goes with the form.
    if (m_picker) {
        delete m_picker.data();
    }
}

AppPickerSheet* StartSessionView::appPicker() const {
    return m_picker;
}

void StartSessionView::chooseDuration(double seconds) {
    if (m_selectedDuration == seconds) {
        return;
    }
    Feedback::play(Feedback::Event::selection);
    m_selectedDuration = seconds;
    for (std::size_t i = 0; i < m_durationButtons.size(); ++i) {
        m_durationButtons[i]->setSelected(durations()[i].seconds == seconds);
    }
}

void StartSessionView::toggleCategory(const std::string& id) {
    const bool had = m_selectedCategories.contains(id);
    Feedback::play(Feedback::Event::selection);
    if (had) {
        m_selectedCategories.erase(id);
    } else {
        m_selectedCategories.insert(id);
    }
    for (CategoryButton* chip : m_categoryButtons) {
        chip->setSelected(m_selectedCategories.contains(chip->category().id));
    }
}

void StartSessionView::rebuildCategories() {
    for (CategoryButton* chip : m_categoryButtons) {
        m_categoryGrid->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_categoryButtons.clear();
    const auto& categories = m_store.categories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const BlockCategory& c = categories[i];
        auto* chip = new CategoryButton(c, m_selectedCategories.contains(c.id));
        const std::string id = c.id;
        connect(chip, &QAbstractButton::clicked, this, [this, id] { toggleCategory(id); });
        m_categoryGrid->addWidget(chip, int(i / 2), int(i % 2));
        m_categoryButtons.push_back(chip);
    }
}

QString StartSessionView::moreAppsText() const {
    const int more = int(m_customApps.size()) - maxAppIcons;
    return more > 0 ? QStringLiteral("and %1 more").arg(more) : QString();
}

QString StartSessionView::customAppsAccessibilityLabel(const std::set<std::string>& apps) {
    if (apps.empty()) {
        return QStringLiteral("Block specific apps");
    }
    return QStringLiteral("Blocking ") +
           ScreenText::conjunctionList(ScreenText::sortedByCodePoint(apps));
}

void StartSessionView::refreshAppsKey() {
    const auto apps = ScreenText::sortedByCodePoint(m_customApps);
    const std::size_t shown = std::min<std::size_t>(apps.size(), maxAppIcons);
    m_iconStack->setAppNames(std::vector<std::string>(apps.begin(), apps.begin() + long(shown)));
    m_iconStack->setVisible(!apps.empty());
    const QRectF cap = m_appsKey->capRect();
    m_iconStack->move(int(cap.left()) + 13, int(cap.center().y() - 10));
    m_appsKey->setOn(!m_customApps.empty());
    m_appsKey->setAccessibleName(customAppsAccessibilityLabel(m_customApps));
    m_appsKey->update();
}

void StartSessionView::setCustomApps(std::set<std::string> apps) {
    m_customApps = std::move(apps);
    refreshAppsKey();
}

void StartSessionView::showAppPicker() {
    if (m_picker) {
        m_picker->raise();
        m_picker->activateWindow();
        return;
    }
    m_picker = AppPickerSheet::present(this, m_customApps);
    connect(m_picker, &AppPickerSheet::selectionChanged, this,
            [this](const std::set<std::string>& apps) { setCustomApps(apps); });
}

void StartSessionView::startSession() {
    const std::string g = trimmingWhitespaceAndNewlines(m_goal->text().toStdString());
    if (g.empty()) {
        ++m_missingGoalNudges;
        m_goal->shake();
        m_goal->setFocused(true);
        return;
    }
    FocusSession session;
    session.goal = g;
    session.duration = m_selectedDuration;
    session.blockedApps.assign(m_customApps.begin(), m_customApps.end());
    for (const BlockCategory& c : m_store.categories()) {
        if (m_selectedCategories.contains(c.id)) {
            session.blockCategories.push_back(c);
        }
    }
    session.pauseCount = 0;
    m_goal->setFocused(false);
    m_manager.startSession(session);
}

void StartSessionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFade();
    refreshAppsKey();
}

void StartSessionView::placeFade() {
    const QRect key = m_keyArea->geometry();
    m_fade->setGeometry(key.left(), key.top() - 20, key.width(), 20);
    m_fade->raise();
}

} // namespace tolvin
