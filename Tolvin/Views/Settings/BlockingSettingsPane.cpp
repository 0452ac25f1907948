#include "BlockingSettingsPane.h"

#include "CategoryPage.h"
#include "PageSlide.h"
#include "SettingsControls.h"
#include "Tolvin/Extensions/StringTrimming.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/Presets/BlockedSummaryRow.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ModelObservation.h"
#include "Tolvin/Views/Theme/SectionLabel.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tolvin {

namespace {

QString counted(std::size_t n, const char* noun) {
    QString text = QString::number(qulonglong(n)) + QLatin1Char(' ') + QLatin1String(noun);
    if (n != 1) {
        text += QLatin1Char('s');
    }
    return text;
}

QWidget* transparent(QWidget* widget) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

// ---- CategoryBlock

namespace {

// The row's spacing, the room its spacer takes at least, and the chevron's side.
constexpr qreal kRowSpacing = 10;
constexpr qreal kSpacerMinimum = 12;
const qreal kChevronSide = Symbols::boxSide(10);
const QString kEmpty = QStringLiteral("Empty");

} // namespace

CategoryBlock::CategoryBlock(const BlockCategory& category, std::function<void()> action,
                             QWidget* parent)
    : KeyButton(KeyButtonStyle{Bevel::card(), Bevel::latched(), 10, false}, parent),
      m_categoryID(category.id), m_name(displayName(category)),
      m_nameFont(Instrument::font(14, QFont::Medium)),
      m_emptyFont(Instrument::font(11, QFont::Normal)) {
    m_nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.28);
    setFixedHeight(44);
    setContentsMargins(14, 0, 14, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The summary's labels take the text colours of a window, not of a button.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    if (!category.apps.empty() || !category.websites.empty()) {
        auto* summary =
            new BlockedSummaryRow(category.apps, int(category.websites.size()), 5, 18, this);
        // At its ideal size: it never shrinks.
        summary->setFixedSize(summary->sizeHint());
        m_summary = transparent(summary);
    }
    setLabelPainter([this](QPainter& painter, const QRectF& rect, const PaintEffects& effects) {
        const QRectF name = nameRect(rect);
        painter.setFont(m_nameFont);
        painter.setPen(effects.apply(Instrument::Palette::label()));
        painter.drawText(
            name, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
            QFontMetricsF(m_nameFont).elidedText(m_name, Qt::ElideRight, name.width()));
        if (!m_summary) {
            painter.setFont(m_emptyFont);
            painter.setPen(effects.apply(Instrument::Palette::labelTertiary()));
            painter.drawText(QRectF(summaryLeft(rect), rect.top(),
                                    rect.right() - kChevronSide - kRowSpacing - summaryLeft(rect),
                                    rect.height()),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, kEmpty);
        }
        Symbols::paint(painter, QStringLiteral("chevron.right"),
                       QPointF(rect.right() - kChevronSide / 2, rect.center().y()), 10,
                       QFont::DemiBold, effects.apply(Instrument::Palette::labelQuaternary()));
    });
    setAccessibleName(m_name);
    setAccessibleDescription(accessibilitySummary(category));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

QRectF CategoryBlock::contentRect() const {
    const QMargins m = contentsMargins();
    return capRect().adjusted(m.left(), m.top(), -m.right(), -m.bottom());
}

qreal CategoryBlock::summaryLeft(const QRectF& content) const {
    const qreal width = m_summary ? m_summary->width()
                                  : std::ceil(QFontMetricsF(m_emptyFont).horizontalAdvance(kEmpty));
    return content.right() - kChevronSide - kRowSpacing - width;
}

QRectF CategoryBlock::nameRect(const QRectF& content) const {
    // The spacer between the name and the summary has the row's spacing on
    // both sides of it.
    const qreal right = summaryLeft(content) - 2 * kRowSpacing - kSpacerMinimum;
    const qreal natural = QFontMetricsF(m_nameFont).horizontalAdvance(m_name);
    return {content.left(), content.top(), std::clamp(right - content.left(), 0.0, natural + 1),
            content.height()};
}

QRectF CategoryBlock::nameRect() const {
    return nameRect(contentRect());
}

void CategoryBlock::resizeEvent(QResizeEvent* event) {
    KeyButton::resizeEvent(event);
    if (m_summary) {
        const QRectF content = contentRect();
        m_summary->move(int(std::round(summaryLeft(content))),
                        int(std::round(content.center().y() - m_summary->height() / 2.0)));
    }
}

QString CategoryBlock::displayName(const BlockCategory& category) {
    const std::string trimmed = trimmingWhitespaceAndNewlines(category.name);
    return trimmed.empty() ? QStringLiteral("Untitled category") : QString::fromStdString(trimmed);
}

QString CategoryBlock::accessibilitySummary(const BlockCategory& category) {
    return counted(category.apps.size(), "app") + QStringLiteral(", ") +
           counted(category.websites.size(), "site");
}

QString CategoryBlock::shownName() const {
    return QFontMetricsF(m_nameFont).elidedText(m_name, Qt::ElideRight, nameRect().width());
}

// ---- BlockingSettingsPane

BlockingSettingsPane::BlockingSettingsPane(FocusManager* focusManager, QWidget* parent)
    : QWidget(parent), m_focusManager(focusManager), m_store(CategoryStore::shared()),
      m_swipedCategoryID(new SwipeOpenID(this)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    observe(m_store, this, [this] { refresh(); });
    showList(false);
}

bool BlockingSettingsPane::sessionIsActive() const {
    if (!m_focusManager) {
        return false;
    }
    const auto& session = m_focusManager->currentSession();
    return session && session->isActive;
}

void BlockingSettingsPane::swapShown(QWidget* next, bool slides, bool towardsPage) {
    QWidget* old = m_page ? static_cast<QWidget*>(m_page) : static_cast<QWidget*>(m_list);
    // Pictured before it goes.
    const QPixmap oldPicture = slides ? PageSlide::picture(old) : QPixmap();
    const QRect oldFrame = old ? old->geometry() : QRect();
    if (m_page) {
        // The page goes now: an abandoned blank category with it.
        m_page->leave();
    }
    // The old view itself goes after this turn: its own keys may be what led here.
    for (QWidget* view : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_page)}) {
        if (view && view != next) {
            m_layout->removeWidget(view);
            view->hide();
            view->deleteLater();
        }
    }
    m_list = nullptr;
    m_page = nullptr;
    m_layout->addWidget(next);
    next->show();
    if (slides) {
        PageSlide::run(oldPicture, oldFrame, next,
                       towardsPage ? PageSlide::Direction::towardsPage
                                   : PageSlide::Direction::towardsList);
    }
}

void BlockingSettingsPane::showList(bool slides) {
    if (m_page) {
        // An abandoned blank category goes with its page, before the list is made.
        m_page->leave();
    }
    QWidget* list = categoryList();
    swapShown(list, slides, false);
    m_list = list;
}

void BlockingSettingsPane::showPage(const std::string& categoryID) {
    auto* page = new CategoryPage(
        categoryID, m_newCategoryID && *m_newCategoryID == categoryID, [this] { back(); },
        m_focusManager, this);
    swapShown(page, true, true);
    m_page = page;
}

QWidget* BlockingSettingsPane::categoryList() {
    auto* list = new QWidget(this);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(new SettingsPaneTitle(QStringLiteral("Blocking"), list));

    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    rows->addWidget(new SectionLabel(QStringLiteral("Categories"), list));
    m_shownCategories = m_store.categories();
    for (const BlockCategory& category : m_store.categories()) {
        const std::string id = category.id;
        auto* block = new CategoryBlock(category, [this, id] { open(id); });
        if (category.defaults()) {
            block->setParent(list);
            rows->addWidget(block);
            continue;
        }
        SwipeAction deleteAction{QStringLiteral("Delete"),
                                 QStringLiteral("trash"),
                                 Instrument::Palette::stop(),
                                 true,
                                 true,
                                 [this, id] { deleteCategory(id); }};
        auto* swipe = new SwipeActionsContainer(QString::fromStdString(id), m_swipedCategoryID,
                                                {deleteAction}, 44, 10, true, block, list);
        swipe->setObjectName(QString::fromStdString(id));
        swipe->setFixedHeight(44);
        rows->addWidget(swipe);
    }

    m_newCategory = new KeyButton(KeyButtonStyle{Bevel::key(), Bevel::latched(), 10, false}, list);
    QFont font = Instrument::font(12, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.24);
    m_newCategory->setLabelPainter(
        [font](QPainter& painter, const QRectF& rect, const PaintEffects& effects) {
            const QColor ink = effects.apply(Instrument::Palette::labelTertiary());
            const qreal side = Symbols::boxSide(11);
            Symbols::paint(painter, QStringLiteral("plus"),
                           QPointF(rect.left() + side / 2, rect.center().y()), 11, QFont::DemiBold,
                           ink);
            painter.setFont(font);
            painter.setPen(ink);
            painter.drawText(rect.adjusted(side + 9, 0, 0, 0),
                             Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             QStringLiteral("New category"));
        });
    m_newCategory->setContentsMargins(14, 0, 14, 0);
    m_newCategory->setFixedHeight(44);
    m_newCategory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_newCategory->setAccessibleName(QStringLiteral("New category"));
    connect(m_newCategory, &QAbstractButton::clicked, this, [this] { addCategory(); });
    rows->addWidget(m_newCategory);
    column->addLayout(rows);

    m_note = nullptr;
    if (sessionIsActive()) {
        m_note = settingsText(QStringLiteral("You're focusing. Changes here apply from your next "
                                             "session."),
                              11, QFont::Normal, 0, Instrument::Palette::labelTertiary(), list);
        column->addWidget(m_note);
    }
    return list;
}

void BlockingSettingsPane::refresh() {
    if (m_openCategoryID) {
        if (m_store.category(*m_openCategoryID)) {
            if (!m_page) {
                showPage(*m_openCategoryID);
            }
            return;
        }
        // The category went meanwhile: the list again.
        m_openCategoryID.reset();
        showList(true);
        return;
    }
    if (m_list && m_store.categories() == m_shownCategories &&
        sessionIsActive() == (m_note != nullptr)) {
        // Already shown as it stands (made after the change): a slide goes on.
        m_editAnimates = false;
        return;
    }
    // The list follows the store in place; a delete moves the rows that stay.
    const bool animates = std::exchange(m_editAnimates, false);
    const auto before =
        animates ? RowEdit::take(listRows(), m_list) : std::vector<RowEdit::Before>();
    showList(false);
    if (animates && m_list) {
        m_layout->activate();
        if (QLayout* column = m_list->layout()) {
            column->activate();
        }
        RowEdit::run(before, listRows(), m_list, Transition::fade(),
                     Animation::springing(Instrument::Motion::listEdit));
    }
}

std::vector<RowEdit::Row> BlockingSettingsPane::listRows() const {
    // The rows as they stand, a category that just went included.
    std::vector<RowEdit::Row> rows;
    if (!m_list) {
        return rows;
    }
    for (QWidget* widget : m_list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dynamic_cast<SwipeActionsContainer*>(widget)) {
            rows.push_back({widget->objectName(), widget});
        } else if (auto* block = dynamic_cast<CategoryBlock*>(widget)) {
            rows.push_back({QString::fromStdString(block->categoryID()), widget});
        }
    }
    rows.push_back({QStringLiteral("new category"), m_newCategory, false});
    if (m_note) {
        rows.push_back({QStringLiteral("note"), m_note});
    }
    return rows;
}

void BlockingSettingsPane::open(const std::string& categoryID) {
    m_swipedCategoryID->clear();
    m_openCategoryID = categoryID;
    if (m_store.category(categoryID)) {
        showPage(categoryID);
    } else {
        m_openCategoryID.reset();
        showList(false);
    }
}

void BlockingSettingsPane::addCategory() {
    const BlockCategory category = m_store.addCategory();
    m_newCategoryID = category.id;
    open(category.id);
}

void BlockingSettingsPane::deleteCategory(const std::string& categoryID) {
    m_editAnimates = true;
    m_store.deleteCategory(categoryID);
}

void BlockingSettingsPane::back() {
    m_swipedCategoryID->clear();
    m_openCategoryID.reset();
    showList(true);
}

std::vector<CategoryBlock*> BlockingSettingsPane::rows() const {
    std::vector<CategoryBlock*> rows;
    if (!m_list) {
        return rows;
    }
    for (auto* widget : m_list->findChildren<QWidget*>()) {
        if (auto* block = dynamic_cast<CategoryBlock*>(widget)) {
            rows.push_back(block);
        }
    }
    // In the list's order, top to bottom.
    std::sort(rows.begin(), rows.end(), [](CategoryBlock* a, CategoryBlock* b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    return rows;
}

CategoryBlock* BlockingSettingsPane::row(const std::string& categoryID) const {
    if (!m_list) {
        return nullptr;
    }
    for (auto* widget : m_list->findChildren<QWidget*>()) {
        auto* block = dynamic_cast<CategoryBlock*>(widget);
        if (block && block->categoryID() == categoryID) {
            return block;
        }
    }
    return nullptr;
}

QWidget* BlockingSettingsPane::swipeRow(const std::string& categoryID) const {
    if (!m_list) {
        return nullptr;
    }
    for (auto* widget : m_list->findChildren<QWidget*>()) {
        auto* swipe = dynamic_cast<SwipeActionsContainer*>(widget);
        if (swipe && swipe->objectName().toStdString() == categoryID) {
            return swipe;
        }
    }
    return nullptr;
}

} // namespace tolvin
