#pragma once

#include "ConfirmationDialog.h"
#include "Platform/RunLoop.h"
#include "RowEdit.h"
#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/AppPicker/AppPickerSheet.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tolvin {

class CategoryStore;

class FieldBackground;
class FocusManager;
class KeyButton;
class SiteField;
class SwipeOpenID;

// One category's page in the blocking pane: its name (a field for the user's
// own categories, a title with "Restore defaults" for built-in ones), its apps
// with "Add apps" (the app picker) and its websites with the site field, rows
// removed by swiping, and for the user's own categories how many presets use
// it and "Delete category…". A page opened for a new category focuses its name
// after 0.25 s; a user category left blank and empty when the page goes away
// is deleted.
class CategoryPage : public QWidget {
public:
    CategoryPage(std::string categoryID, bool isNew, std::function<void()> onBack,
                 FocusManager* focusManager, QWidget* parent = nullptr);
    ~CategoryPage() override;

    const std::string& categoryID() const { return m_categoryID; }
    bool isNew() const { return m_isNew; }
    bool isBuiltIn() const { return m_builtIn; }

    // Footer and dialog texts for n presets using the category.
    static QString usage(std::size_t presets);
    static QString deleteMessage(std::size_t presets);
    static QString deleteTitle(const BlockCategory& category);
    std::size_t presetCount() const;

    void back();
    void confirmDelete();
    void openAppPicker();
    // Deletes the category when it is the user's, blank and empty.
    void discardIfAbandoned();
    // The page goes away (back, the pane or the window going): once.
    void leave();

    QLineEdit* nameField() const { return m_nameField; }
    SiteField* siteField() const { return m_siteField; }
    KeyButton* backKey() const { return m_back; }
    KeyButton* restoreKey() const { return m_restore; }
    KeyButton* addAppsKey() const { return m_addApps; }
    KeyButton* deleteKey() const { return m_delete; }
    QLabel* usageLabel() const { return m_usage; }
    QLabel* titleLabel() const { return m_title; }
    SwipeOpenID* swipedRowID() const { return m_swipedRowID; }
    AppPickerSheet* appPicker() const { return m_picker; }
    ConfirmationDialog* deleteDialog() const { return m_deleteDialog; }
    // The rows shown, by row identifier ("app:…", "site:…"), in order.
    std::vector<std::string> rowIDs() const;
    QWidget* row(const std::string& id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* header(const BlockCategory& category);
    QWidget* appsSection();
    QWidget* websitesSection();
    QWidget* footer();
    QWidget* removableRow(const std::string& id, const QString& title,
                          std::optional<QString> detail, std::function<void()> remove,
                          QWidget* icon);
    void refresh();
    void rebuildRows(const BlockCategory& category);
    std::vector<RowEdit::Row> shownRows() const;

    std::string m_categoryID;
    bool m_isNew;
    bool m_builtIn = false;
    std::function<void()> m_onBack;
    FocusManager* m_focusManager;
    CategoryStore& m_store;
    SwipeOpenID* m_swipedRowID;
    TimerHandle m_focusTask;
    QPointer<AppPickerSheet> m_picker;
    QPointer<ConfirmationDialog> m_deleteDialog;
    std::vector<std::string> m_shownApps;
    std::vector<std::string> m_shownSites;
    // The next change of the rows is a remove or a restore: it animates.
    bool m_editAnimates = false;
    bool m_rowsBuilt = false;
    bool m_left = false;

    KeyButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    KeyButton* m_restore = nullptr;
    QLineEdit* m_nameField = nullptr;
    FieldBackground* m_nameBackground = nullptr;
    QWidget* m_appsSection = nullptr;
    QWidget* m_websitesSection = nullptr;
    QWidget* m_footer = nullptr;
    RowColumn* m_appRows = nullptr;
    KeyButton* m_addApps = nullptr;
    SiteField* m_siteField = nullptr;
    RowColumn* m_siteRows = nullptr;
    QLabel* m_usage = nullptr;
    KeyButton* m_delete = nullptr;
};

} // namespace tolvin
