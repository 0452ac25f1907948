#include "FocusTab.h"

namespace tolvin {

QString FocusTabs::rawValue(FocusTab tab) {
    switch (tab) {
    case FocusTab::start:
        return QStringLiteral("start");
    case FocusTab::presets:
        return QStringLiteral("presets");
    case FocusTab::history:
        return QStringLiteral("history");
    }
    return {};
}

std::optional<FocusTab> FocusTabs::fromRawValue(const QString& raw) {
    for (FocusTab tab : allCases) {
        if (rawValue(tab) == raw) {
            return tab;
        }
    }
    return std::nullopt;
}

QString FocusTabs::icon(FocusTab tab) {
    switch (tab) {
    case FocusTab::start:
        return QStringLiteral("play.circle");
    case FocusTab::presets:
        return QStringLiteral("bookmark");
    case FocusTab::history:
        return QStringLiteral("clock");
    }
    return {};
}

QString FocusTabs::title(FocusTab tab) {
    switch (tab) {
    case FocusTab::start:
        return QStringLiteral("Start");
    case FocusTab::presets:
        return QStringLiteral("Presets");
    case FocusTab::history:
        return QStringLiteral("History");
    }
    return {};
}

} // namespace tolvin
