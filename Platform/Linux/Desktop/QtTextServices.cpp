#include "QtTextServices.h"

#include "Platform/Clock.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace tolvin {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Qt collates the C locale by code point (no natural number order) and writes
// its dates in a technical form; such a user gets the common English forms.
QLocale userLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

// Qt has long and short date styles only; the medium one is the long one
// without the weekday and with the month abbreviated ("Jan 5, 2025").
QString mediumDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(
        QStringLiteral("d{4}[\\s,.\u3001\u060c]*|[\\s,.\u3001\u060c]*d{4}"));
    format.remove(weekday);
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return format.trimmed();
}

// The local date and time of an instant; invalid for one beyond the calendar.
QDateTime localDateTime(double secondsSince2001) {
    const double ms = std::floor((secondsSince2001 + kReferenceDateUnixOffset) * 1000.0);
    // Qt's calendar runs to some hundred million years either way.
    if (!std::isfinite(ms) || std::abs(ms) > 1e18) {
        return {};
    }
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toLocalTime();
}

// Month and day without the year, in the order the locale's short date
// gives them ("Dec 3", "3. Dez.", "12月3日").
QString monthDayFormat(const QLocale& locale) {
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    if (shortDate.contains(QChar(0x6708)) || locale.language() == QLocale::Japanese ||
        locale.language() == QLocale::Chinese || locale.language() == QLocale::Korean) {
        return locale.language() == QLocale::Korean ? QStringLiteral("MMM d\uc77c")
                                                    : QStringLiteral("M\u6708d\u65e5");
    }
    const qsizetype day = shortDate.indexOf(QLatin1Char('d'));
    const qsizetype month = shortDate.indexOf(QLatin1Char('M'));
    if (day >= 0 && month >= 0 && day < month) {
        const bool dotted = shortDate.mid(day).startsWith(QLatin1String("dd.")) ||
                            shortDate.mid(day).startsWith(QLatin1String("d."));
        return dotted ? QStringLiteral("d. MMM") : QStringLiteral("d MMM");
    }
    return QStringLiteral("MMM d");
}

} // namespace

QtTextServices::QtTextServices() : m_collator(userLocale()) {
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

std::string QtTextServices::nfc(const std::string& text) const {
    return toUtf8(fromUtf8(text).normalized(QString::NormalizationForm_C));
}

std::string QtTextServices::lowercased(const std::string& text) const {
    return toUtf8(fromUtf8(text).toLower());
}

bool QtTextServices::isLetterMarkOrDigit(char32_t scalar) const {
    if (scalar > 0x10FFFF) {
        return false;
    }
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

int QtTextServices::localizedStandardCompare(const std::string& a, const std::string& b) const {
    const int result = m_collator.compare(fromUtf8(a), fromUtf8(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::string QtTextServices::mediumDateShortTime(double secondsSince2001) const {
    const QLocale locale = userLocale();
    const auto ms =
        static_cast<qint64>(std::floor((secondsSince2001 + kReferenceDateUnixOffset) * 1000.0));
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    return toUtf8(locale.toString(when.date(), mediumDateFormat(locale)) + QStringLiteral(", ") +
                  locale.toString(when.time(), QLocale::ShortFormat));
}

} // namespace tolvin

namespace tolvin {

std::optional<std::int64_t> QtTextServices::dayNumber(double secondsSince2001) const {
    const QDateTime when = localDateTime(secondsSince2001);
    if (!when.isValid()) {
        return std::nullopt;
    }
    return when.date().toJulianDay();
}

std::string QtTextServices::shortTime(double secondsSince2001) const {
    const QDateTime when = localDateTime(secondsSince2001);
    return when.isValid() ? toUtf8(userLocale().toString(when.time(), QLocale::ShortFormat)) : "";
}

std::string QtTextServices::weekdayName(double secondsSince2001) const {
    const QDateTime when = localDateTime(secondsSince2001);
    return when.isValid() ? toUtf8(userLocale().standaloneDayName(when.date().dayOfWeek(),
                                                                  QLocale::LongFormat))
                          : "";
}

std::string QtTextServices::abbreviatedMonthDay(double secondsSince2001) const {
    const QDateTime when = localDateTime(secondsSince2001);
    const QLocale locale = userLocale();
    return when.isValid() ? toUtf8(locale.toString(when.date(), monthDayFormat(locale))) : "";
}

} // namespace tolvin
