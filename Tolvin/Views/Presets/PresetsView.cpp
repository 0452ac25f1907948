#include "PresetsView.h"

#include "PresetCard.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Models/FocusManager.h"
#include "Tolvin/Views/GoalSheet/GoalInputSheet.h"
#include "Tolvin/Views/History/CardList.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Shared/EmptyStateView.h"
#include "Tolvin/Views/Shared/SwipeActionsContainer.h"
#include "Tolvin/Views/Shared/SwipeOpenID.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ModelObservation.h"

#include <QVBoxLayout>

namespace tolvin {

namespace {

QVariant rowID(const Uuid& id) {
    return QString::fromStdString(id.uuidString());
}

} // namespace

PresetsView::PresetsView(FocusManager& focusManager, CategoryStore& categoryStore, QWidget* parent)
    : QWidget(parent), m_manager(focusManager), m_store(categoryStore),
      m_list(new CardList(22, this)), m_openPresetID(new SwipeOpenID(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    refresh(false);
    observe(m_manager, this, [this] { refresh(true); });
}

PresetsView::~PresetsView() {
    closeSheet();
}

SwipeActionsContainer* PresetsView::makeRow(const FocusPreset& preset) {
    auto* card = new PresetCard(preset, m_store);
    connect(card, &PresetCard::selected, this, [this, preset] { select(preset); });
    QPointer<PresetsView> self(this);
    std::vector<SwipeAction> actions{{QStringLiteral("Delete"), QStringLiteral("trash"),
                                      Instrument::Palette::stop(), true, true, [self, preset] {
                                          if (self) {
                                              self->m_manager.deletePreset(preset);
                                          }
                                      }}};
    auto* row = new SwipeActionsContainer(rowID(preset.id), m_openPresetID, std::move(actions), 62,
                                          12, false, card);
    row->setAccessibleName(ScreenText::qt(preset.name));
    return row;
}

void PresetsView::refresh(bool animated) {
    const std::vector<FocusPreset>& presets = m_manager.savedPresets();
    std::vector<CardList::Row> rows;
    for (const FocusPreset& preset : presets) {
        QWidget* widget = m_list->row(rowID(preset.id));
        rows.push_back({rowID(preset.id), widget ? widget : makeRow(preset)});
    }
    if (presets.empty() && !m_list->placeholder()) {
        m_list->setPlaceholder(new EmptyStateView(
            QStringLiteral("bookmark.slash"), QStringLiteral("No presets yet"),
            QStringLiteral("Save any past focus session as a preset from the History tab.")));
    }
    m_list->setRows(rows, animated ? Animation::springing(Instrument::Motion::listEdit)
                                   : Animation::timed(Easing::Curve::linear, 0));
}

std::vector<SwipeActionsContainer*> PresetsView::rows() const {
    std::vector<SwipeActionsContainer*> out;
    for (QWidget* w : m_list->rows()) {
        out.push_back(static_cast<SwipeActionsContainer*>(w));
    }
    return out;
}

void PresetsView::select(const FocusPreset& preset) {
    closeSheet();
    m_selectedPreset = preset;
    m_sheet = GoalInputSheet::present(this, ScreenText::qt(preset.name), preset.duration, {});
    connect(m_sheet, &GoalInputSheet::started, this, [this](const QString& goal) {
        const std::optional<FocusPreset> chosen = m_selectedPreset;
        closeSheet();
        if (chosen) {
            m_manager.startSession(chosen->session(goal.toStdString(), m_store.categories()));
        }
    });
    connect(m_sheet, &GoalInputSheet::cancelled, this, &PresetsView::closeSheet);
    connect(m_sheet, &QObject::destroyed, this, [this] { m_selectedPreset.reset(); });
}

void PresetsView::closeSheet() {
    m_selectedPreset.reset();
    if (m_sheet) {
        GoalInputSheet* sheet = m_sheet;
        m_sheet = nullptr;
        sheet->disconnect(this);
        sheet->dismiss();
    }
}

} // namespace tolvin
