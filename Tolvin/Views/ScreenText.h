#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <set>
#include <string>
#include <vector>

namespace tolvin {

// Small helpers the screens share for their texts.
class ScreenText {
public:
    ScreenText() = delete;

    // `font` with an absolute tracking in points.
    static QFont tracked(QFont font, qreal tracking);
    // A plain-text label in a font and colour.
    static QLabel* label(const QString& text, const QFont& font, const QColor& color,
                         QWidget* parent);
    static void setColor(QLabel* label, const QColor& color);

    static QString qt(const std::string& text) { return QString::fromStdString(text); }
    // Names in the core's order: code points of the NFC text.
    static std::vector<std::string> sortedByCodePoint(const std::set<std::string>& names);
    static std::vector<std::string> sortedByCodePoint(std::vector<std::string> names);
    // "A", "A and B", "A, B, and C".
    static QString conjunctionList(const std::vector<std::string>& names);
    // The same text once both are in NFC.
    static bool sameText(const std::string& a, const std::string& b);
};

} // namespace tolvin
