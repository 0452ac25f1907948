#include "HistoryCard.h"

#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/TextServices.h"
#include "Tolvin/Extensions/TimeIntervalFormatting.h"
#include "Tolvin/Models/BlockingHelpers.h"
#include "Tolvin/Views/Presets/BlockedSummaryRow.h"
#include "Tolvin/Views/ScreenText.h"
#include "Tolvin/Views/Theme/Instrument.h"
#include "Tolvin/Views/Theme/ListCardTitle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace tolvin {

namespace {

// A filled 6-point dot.
class OutcomeDot : public QWidget {
public:
    OutcomeDot(QColor color, QWidget* parent) : QWidget(parent), m_color(color) {
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

long long wholeMinutes(double seconds) {
    return static_cast<long long>(std::trunc(seconds / 60));
}

} // namespace

HistoryCard::HistoryCard(const FocusSession& session, QWidget* parent)
    : ListCard(parent), m_session(session) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addContent(new ListCardTitle(ScreenText::qt(session.goal), this));

    const auto apps = BlockingHelpers::resolvedItems(session.blockedApps, session.blockCategories,
                                                     &BlockCategory::apps);
    const auto sites = BlockingHelpers::resolvedItems(
        session.blockedWebsites, session.blockCategories, &BlockCategory::websites);
    m_summary = new BlockedSummaryRow(apps, int(sites.size()), 5, 22, this);
    addContent(m_summary);

    auto* bottom = new QWidget(this);
    bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    const OutcomeLook look = outcomeLook(session);
    auto* outcome = new QHBoxLayout;
    outcome->setSpacing(7);
    outcome->addWidget(new OutcomeDot(look.dot, bottom), 0, Qt::AlignVCenter);
    m_outcomeText = ScreenText::label(focusedOfPlanned(look.focused, session.duration),
                                      Instrument::font(11, QFont::Medium), look.text, bottom);
    m_outcomeText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    outcome->addWidget(m_outcomeText, 0, Qt::AlignVCenter);
    row->addLayout(outcome);
    row->addStretch(1);
    Platform& platform = Platform::current();
    if (session.startTime && platform.text && platform.clock) {
        m_date = ScreenText::label(
            relativeDate(*session.startTime, platform.clock->now(), *platform.text),
            Instrument::font(11, QFont::Normal), Instrument::Palette::labelQuaternary(), bottom);
        row->addWidget(m_date, 0, Qt::AlignVCenter);
    }
    addContent(bottom);
}

HistoryCard::OutcomeLook HistoryCard::outcomeLook(const FocusSession& session) {
    if (!session.outcome) {
        return {Instrument::Palette::labelFaint(), Instrument::Palette::labelQuaternary(),
                std::nullopt};
    }
    if (*session.outcome == SessionOutcome::completed) {
        return {Instrument::Palette::success(), Instrument::Palette::successInk(),
                session.duration};
    }
    return {Instrument::Palette::labelQuaternary(), Instrument::Palette::labelDim(),
            session.focusedTime};
}

QString HistoryCard::focusedOfPlanned(std::optional<double> focused, double planned) {
    if (planned < 3600) {
        const QString plannedMinutes = QString::number(wholeMinutes(planned));
        if (focused) {
            return QString::number(wholeMinutes(*focused)) + QStringLiteral(" of ") +
                   plannedMinutes + QStringLiteral(" min");
        }
        return plannedMinutes + QStringLiteral(" min");
    }
    const QString compactPlanned = ScreenText::qt(formattedCompact(planned));
    if (focused) {
        return ScreenText::qt(formattedCompact(*focused)) + QStringLiteral(" of ") + compactPlanned;
    }
    return compactPlanned;
}

QString HistoryCard::relativeDate(double date, double now, const TextServices& calendar) {
    const QString time = ScreenText::qt(calendar.shortTime(date));
    const std::optional<std::int64_t> day = calendar.dayNumber(date);
    const std::optional<std::int64_t> today = calendar.dayNumber(now);
    if (day && today && *day == *today) {
        return QStringLiteral("Today, ") + time;
    }
    if (day && today && *day == *today - 1) {
        return QStringLiteral("Yesterday, ") + time;
    }
    const bool farOrUnknown = !day || !today || *today - *day > 6;
    const std::string when =
        farOrUnknown ? calendar.abbreviatedMonthDay(date) : calendar.weekdayName(date);
    return ScreenText::qt(when) + QStringLiteral(", ") + time;
}

QString HistoryCard::dateText() const {
    return m_date ? m_date->text() : QString();
}

} // namespace tolvin
