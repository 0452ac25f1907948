#pragma once

#include "Tolvin/Views/Theme/AnimatedValue.h"
#include "Tolvin/Views/Theme/NumericTextLabel.h"

#include <QWidget>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace tolvin {

class AppPickerList;
class FieldBackground;
class KeyButton;
class SymbolView;

// The sheet that edits a set of application display names in place: the
// chosen ones ("Selected") over the other installed applications, a search
// that filters both, the count and a key to clear the choice. Every toggle is
// announced at once; "Done" only closes it.
class AppPickerSheet : public QWidget {
    Q_OBJECT
public:
    explicit AppPickerSheet(std::set<std::string> selectedApps, QWidget* parent = nullptr);

    // Opens a sheet over the presenter's window, as its own window that keeps
    // the popover open; it deletes itself once dismissed.
    static AppPickerSheet* present(QWidget* presenter, std::set<std::string> selectedApps);

    static constexpr int sheetWidth = 480;
    static constexpr int sheetHeight = 560;
    static constexpr Spring countSpring{0.5, 0.85};
    static constexpr Spring clearSearchSpring{0.3, 0.7};

    const std::set<std::string>& selectedApps() const { return m_selected; }
    const std::vector<std::string>& pinnedApps() const { return m_pinned; }
    const std::vector<std::string>& otherApps() const { return m_other; }
    QString searchText() const;
    void setSearchText(const QString& text);

    void loadInstalledApps();
    std::vector<std::string> matchingSearch(const std::vector<std::string>& names) const;
    void toggleApp(const std::string& name);
    void clearSelection();
    void dismiss();
    static QString countText(std::size_t count);

    AppPickerList* list() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    KeyButton* clearKey() const { return m_clear; }
    KeyButton* doneKey() const { return m_done; }
    KeyButton* clearSearchKey() const { return m_clearSearch; }
    // How far the clear-search key has come in (0 gone, 1 in place).
    qreal clearSearchPresence() const { return m_clearSearchPresence.value(); }
    NumericTextLabel* countLabel() const { return m_count; }

Q_SIGNALS:
    void selectionChanged(const std::set<std::string>& apps);
    void dismissed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    void applySearch();
    void refreshSelection();

    std::set<std::string> m_selected;
    std::vector<std::string> m_pinned;
    std::vector<std::string> m_other;
    bool m_dismissed = false;

    QLineEdit* m_search = nullptr;
    FieldBackground* m_searchBackground = nullptr;
    SymbolView* m_glass = nullptr;
    KeyButton* m_clearSearch = nullptr;
    AnimatedValue m_clearSearchPresence{0};
    AppPickerList* m_list = nullptr;
    NumericTextLabel* m_count = nullptr;
    KeyButton* m_clear = nullptr;
    KeyButton* m_done = nullptr;
};

} // namespace tolvin
