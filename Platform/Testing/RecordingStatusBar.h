#pragma once

#include "Journal.h"
#include "Platform/StatusBar.h"
#include "RecordingStatusItem.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvin::testing {

class RecordingStatusBar : public StatusBar {
public:
    explicit RecordingStatusBar(Journal* journal = nullptr, double thickness = 24)
        : m_journal(journal), m_thickness(thickness) {}

    double thickness() const override { return m_thickness; }
    StatusItem& statusItem(double length) override {
        if (m_journal) {
            m_journal->add("statusBar.statusItem " + std::to_string(static_cast<int>(length)));
        }
        items.push_back(std::make_unique<RecordingStatusItem>(length, itemsHaveButtons, m_journal));
        return *items.back();
    }

    RecordingStatusItem* lastItem() const { return items.empty() ? nullptr : items.back().get(); }

    bool itemsHaveButtons = true;
    std::vector<std::unique_ptr<RecordingStatusItem>> items;

private:
    Journal* m_journal;
    double m_thickness;
};

} // namespace tolvin::testing
