#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

class QScrollArea;

namespace tolvin {

class Defaults;
class FocusManager;

// The settings window's panes, in the sidebar's order; stored by raw value.
enum class SettingsPane { blocking, sound, general };

struct SettingsPaneInfo {
    static constexpr std::array<SettingsPane, 3> allCases{
        SettingsPane::blocking, SettingsPane::sound, SettingsPane::general};
    static const char* rawValue(SettingsPane pane);
    // No pane for a text that names none.
    static std::optional<SettingsPane> fromRawValue(const std::string& raw);
    static QString title(SettingsPane pane);
    static QString symbol(SettingsPane pane);
};

// One pane's entry in the sidebar: its symbol and title, on the mode-indicator
// bevel while selected; the whole row takes clicks. Assistive technology finds
// a button, the selected one marked selected.
class SidebarItem : public QAbstractButton {
public:
    SidebarItem(SettingsPane pane, QWidget* parent = nullptr);

    SettingsPane pane() const { return m_pane; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsPane m_pane;
    bool m_selected = false;
};

// The darker well on the left with one item per pane and the panel rule along
// its right edge.
class Sidebar : public QWidget {
public:
    static constexpr int kWidth = 176;
    explicit Sidebar(QWidget* parent = nullptr);

    void setSelection(SettingsPane pane);
    SidebarItem* item(SettingsPane pane) const;
    // Asked for when an item other than the selected one is clicked.
    std::function<void(SettingsPane)> onSelect;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<SidebarItem*, 3> m_items{};
};

// "Settings" in the title strip, centred across the window; dragging the strip
// moves the window.
class WindowTitle : public QWidget {
public:
    explicit WindowTitle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The settings window's content: the title strip over the sidebar and the
// selected pane in a scroll view without scroll bars. The pane is remembered
// under "settingsPane".
class SettingsView : public QWidget {
public:
    static constexpr int titleStripHeight = 28;
    static constexpr QSize contentSize{720, 532};
    static constexpr QSize windowSize{720, 532 + titleStripHeight};
    static constexpr const char* kPaneKey = "settingsPane";

    // `focusManager` may be null (only the blocking pane reads it).
    explicit SettingsView(FocusManager* focusManager = nullptr, QWidget* parent = nullptr);

    // The stored pane; sound when absent or unknown.
    SettingsPane pane() const;
    // The sidebar's action: nothing for the shown pane, else the mode switch
    // feedback, the write and the new pane.
    void select(SettingsPane pane);

    Sidebar* sidebar() const { return m_sidebar; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* paneContent() const { return m_content; }
    SettingsPane shownPane() const { return m_shown; }

    static SettingsPane storedPane(const Defaults& defaults);

private:
    void showPane(SettingsPane pane);
    QWidget* makePane(SettingsPane pane);

    FocusManager* m_focusManager;
    Sidebar* m_sidebar;
    WindowTitle* m_title;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    SettingsPane m_shown = SettingsPane::sound;
};

} // namespace tolvin
