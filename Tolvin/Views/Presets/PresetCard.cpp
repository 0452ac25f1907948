#include "PresetCard.h"

#include "BlockedSummaryRow.h"
#include "Tolvin/Extensions/TimeIntervalFormatting.h"
#include "Tolvin/Models/BlockingHelpers.h"
#include "Tolvin/Models/CategoryStore.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Bevel.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/KeyButton.h"
#include "Tolvin/Views/Theme/ListCardTitle.h"
#include "Tolvin/Views/Theme/ModelObservation.h"
#include "Tolvin/Views/Theme/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tolvin {

PresetCard::PresetCard(const FocusPreset& preset, CategoryStore& categoryStore, QWidget* parent)
    : ListCard(parent), m_preset(preset), m_store(categoryStore),
      m_summary(new BlockedSummaryRow({}, 0, 5, 22, this)),
      m_start(new KeyButton(KeyButtonStyle{Bevel::cardKey(), Bevel::latched(), 7, false}, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* titleRow = new QWidget(this);
    titleRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* title = new ListCardTitle(ScreenText::qt(preset.name), titleRow);
    row->addWidget(title, 1, Qt::AlignTop);
    auto* duration = ScreenText::label(ScreenText::qt(formattedCompact(preset.duration)),
                                       Instrument::font(11, QFont::Medium),
                                       Instrument::Palette::amber(), titleRow);
    // On the title's first baseline.
    const int baselineGap = int(std::round(QFontMetricsF(title->font()).ascent() -
                                           QFontMetricsF(duration->font()).ascent()));
    duration->setContentsMargins(0, std::max(0, baselineGap), 0, 0);
    row->addWidget(duration, 0, Qt::AlignTop);
    addContent(titleRow);
    addContent(m_summary);

    m_start->setText(QStringLiteral("Start"));
    m_start->setAccessibleName(QStringLiteral("Start"));
    m_start->setFont(Instrument::instrumentFont(12, QFont::Medium, true));
    m_start->setContentsMargins(0, 11, 0, 11);
    m_start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_start->setLabelPainter([this](QPainter& p, const QRectF& r, const PaintEffects& e) {
        p.setFont(m_start->font());
        const QString text = m_start->text();
        const qreal textWidth = p.fontMetrics().horizontalAdvance(text);
        const qreal symbol = 10;
        const qreal left = r.center().x() - (symbol + 7 + textWidth) / 2;
        Symbols::paint(p, QStringLiteral("play"), QPointF(left + symbol / 2, r.center().y()),
                       symbol, QFont::Bold, e.apply(Instrument::Palette::amber()));
        p.setPen(e.apply(Instrument::Palette::label()));
        p.drawText(QRectF(left + symbol + 7, r.top(), textWidth + 1, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    });
    addContent(m_start);
    connect(m_start, &QAbstractButton::clicked, this, &PresetCard::selected);

    refresh();
    observe(m_store, this, [this] { refresh(); });
}

void PresetCard::refresh() {
    const auto categories = m_preset.categories(m_store.categories());
    const auto apps =
        BlockingHelpers::resolvedItems(m_preset.customApps, categories, &BlockCategory::apps);
    const auto sites = BlockingHelpers::resolvedItems(m_preset.customWebsites, categories,
                                                      &BlockCategory::websites);
    m_summary->setContent(apps, int(sites.size()));
}

} // namespace tolvin
