#pragma once

#include <QWidget>
#include <set>
#include <string>
#include <vector>

class QLabel;

namespace tolvin {

class AppPickerRow;
class SectionLabel;

// The app picker's list: "Selected" over "Other apps", filtered by the
// search. Rows are made only as they come into view and are told apart by
// their place, so a name listed twice gives two rows.
class AppPickerList : public QWidget {
    Q_OBJECT
public:
    explicit AppPickerList(QWidget* parent = nullptr);

    void setEntries(std::vector<std::string> pinned, std::vector<std::string> other);
    void setSearch(const QString& search);
    void setSelection(const std::set<std::string>& selected);
    // The part of the list on screen, in its own coordinates.
    void setViewport(int top, int height);

    // What shows, in order, whether its row was made yet or not.
    std::vector<std::string> shownNames() const;
    // The shown row at a place, made now if it was not.
    AppPickerRow* shownRow(std::size_t place);
    int madeRows() const;
    bool selectedHeadingShown() const;
    bool otherHeadingShown() const;
    QString noMatchText() const;

    static constexpr int rowHeight = 44;
    static constexpr int spacing = 8;

Q_SIGNALS:
    void toggled(const std::string& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Slot {
        bool pinned;
        std::size_t index;
        int y;
    };
    AppPickerRow*& rowFor(const Slot& slot);
    const std::string& nameFor(const Slot& slot) const;
    void relayout();
    void place();
    AppPickerRow* make(const Slot& slot);

    std::vector<std::string> m_pinned;
    std::vector<std::string> m_other;
    std::vector<QString> m_pinnedText;
    std::vector<QString> m_otherText;
    std::vector<AppPickerRow*> m_pinnedRows;
    std::vector<AppPickerRow*> m_otherRows;
    std::set<std::string> m_selected;
    QString m_search;
    std::vector<Slot> m_shown;
    SectionLabel* m_selectedHeading;
    QWidget* m_otherHeading;
    QLabel* m_noMatch;
    int m_viewTop = 0;
    int m_viewHeight = 600;
};

} // namespace tolvin
