#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tolvin {

// The popover's three screens, in the selector's order.
enum class FocusTab { start, presets, history };

struct FocusTabs {
    static constexpr std::array<FocusTab, 3> allCases{FocusTab::start, FocusTab::presets,
                                                      FocusTab::history};
    static QString rawValue(FocusTab tab);
    // None for anything but the exact raw values.
    static std::optional<FocusTab> fromRawValue(const QString& raw);
    static QString icon(FocusTab tab);
    static QString title(FocusTab tab);
    static int index(FocusTab tab) { return int(tab); }
};

} // namespace tolvin
