#pragma once

#include "Tolvin/Models/FocusSession.h"
#include "Tolvin/Views/Theme/ListCard.h"

namespace tolvin {

class BlockedSummaryRow;
class CategoryStore;
class KeyButton;

// One saved preset: its name and duration, what it blocks with its
// categories looked up in the live store (so later edits show and deleted
// categories drop out), and a "Start" key.
class PresetCard : public ListCard {
    Q_OBJECT
public:
    PresetCard(const FocusPreset& preset, CategoryStore& categoryStore, QWidget* parent = nullptr);

    const FocusPreset& preset() const { return m_preset; }
    BlockedSummaryRow* summaryRow() const { return m_summary; }
    KeyButton* startKey() const { return m_start; }

Q_SIGNALS:
    // The "Start" key.
    void selected();

private:
    void refresh();

    FocusPreset m_preset;
    CategoryStore& m_store;
    BlockedSummaryRow* m_summary;
    KeyButton* m_start;
};

} // namespace tolvin
