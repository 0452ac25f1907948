#pragma once

#include "Journal.h"
#include "Platform/Popover.h"
#include "RecordingPopover.h"

#include <memory>

namespace tolvin::testing {

// Makes recording popovers and keeps a pointer to the last one.
class RecordingPopoverFactory : public PopoverFactory {
public:
    explicit RecordingPopoverFactory(Journal* journal = nullptr) : m_journal(journal) {}
    std::unique_ptr<Popover> makePopover() override {
        if (m_journal) {
            m_journal->add("popovers.makePopover");
        }
        auto popover = std::make_unique<RecordingPopover>(m_journal);
        last = popover.get();
        return popover;
    }
    RecordingPopover* last = nullptr;

private:
    Journal* m_journal;
};

} // namespace tolvin::testing
