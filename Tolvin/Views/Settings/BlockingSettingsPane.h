#pragma once

#include "CategoryPage.h"
#include "RowEdit.h"
#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/Theme/KeyButton.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QVBoxLayout;

namespace tolvin {

class CategoryStore;
class FocusManager;
class SwipeOpenID;

// One row of the category list: a card key with the category's display name,
// what it blocks (or "Empty") and a chevron. Its accessible name is the
// display name, its accessible value the counts ("1 app, 2 sites"). The name
// and the chevron travel with the key; a long name is cut short.
class CategoryBlock : public KeyButton {
public:
    CategoryBlock(const BlockCategory& category, std::function<void()> action,
                  QWidget* parent = nullptr);

    static QString displayName(const BlockCategory& category);
    static QString accessibilitySummary(const BlockCategory& category);
    const std::string& categoryID() const { return m_categoryID; }
    // The name as drawn, cut short to its room.
    QString shownName() const;
    // The room of the name at rest.
    QRectF nameRect() const;
    // The summary row of what the category blocks, or null when it shows "Empty".
    QWidget* summary() const { return m_summary; }
    bool showsEmpty() const { return !m_summary; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the summary (or "Empty") starts, in a content box.
    qreal summaryLeft(const QRectF& content) const;
    QRectF nameRect(const QRectF& content) const;
    QRectF contentRect() const;

    std::string m_categoryID;
    QString m_name;
    QFont m_nameFont;
    QFont m_emptyFont;
    QWidget* m_summary = nullptr;
};

// The "Blocking" pane: every block category in the store's order, one row
// each opening its page, "New category", and while a session is active a note
// that edits apply from the next one. User categories are deleted by swiping
// their row; built-in ones have no swipe. Shows the list or one category's
// page, never both.
class BlockingSettingsPane : public QWidget {
public:
    explicit BlockingSettingsPane(FocusManager* focusManager = nullptr, QWidget* parent = nullptr);

    const std::optional<std::string>& openCategoryID() const { return m_openCategoryID; }
    const std::optional<std::string>& newCategoryID() const { return m_newCategoryID; }
    SwipeOpenID* swipedCategoryID() const { return m_swipedCategoryID; }

    void open(const std::string& categoryID);
    void addCategory();
    void deleteCategory(const std::string& categoryID);
    void back();

    // What is shown now: the page (or null while the list shows).
    CategoryPage* page() const { return m_page; }
    QWidget* list() const { return m_list; }
    std::vector<CategoryBlock*> rows() const;
    CategoryBlock* row(const std::string& categoryID) const;
    // The swipe container of a user category's row, or null.
    QWidget* swipeRow(const std::string& categoryID) const;
    KeyButton* newCategoryKey() const { return m_newCategory; }
    // The note while a session is active, or null.
    QLabel* focusingNote() const { return m_note; }

private:
    void refresh();
    void showList(bool slides);
    void showPage(const std::string& categoryID);
    QWidget* categoryList();
    bool sessionIsActive() const;
    void swapShown(QWidget* next, bool slides, bool towardsPage);
    std::vector<RowEdit::Row> listRows() const;

    FocusManager* m_focusManager;
    CategoryStore& m_store;
    std::optional<std::string> m_openCategoryID;
    std::optional<std::string> m_newCategoryID;
    SwipeOpenID* m_swipedCategoryID;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_list;
    QPointer<CategoryPage> m_page;
    KeyButton* m_newCategory = nullptr;
    QLabel* m_note = nullptr;
    // What the list was made from.
    std::vector<BlockCategory> m_shownCategories;
    // The next change of the list is a delete: it animates.
    bool m_editAnimates = false;
};

} // namespace tolvin
