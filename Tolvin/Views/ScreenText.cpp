#include "ScreenText.h"

#include "Platform/Platform.h"
#include "Platform/TextServices.h"

#include <algorithm>

namespace tolvin {

namespace {

std::string nfc(const std::string& text) {
    const TextServices* services = Platform::current().text;
    return services ? services->nfc(text) : text;
}

} // namespace

QFont ScreenText::tracked(QFont font, qreal tracking) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QLabel* ScreenText::label(const QString& text, const QFont& font, const QColor& color,
                          QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    setColor(l, color);
    return l;
}

void ScreenText::setColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

std::vector<std::string> ScreenText::sortedByCodePoint(const std::set<std::string>& names) {
    return sortedByCodePoint(std::vector<std::string>(names.begin(), names.end()));
}

std::vector<std::string> ScreenText::sortedByCodePoint(std::vector<std::string> names) {
    // UTF-8 byte order is code-point order.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& n : names) {
        keyed.emplace_back(nfc(n), std::move(n));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) {
        out.push_back(std::move(k.second));
    }
    return out;
}

QString ScreenText::conjunctionList(const std::vector<std::string>& names) {
    const auto n = names.size();
    if (n == 0) {
        return {};
    }
    if (n == 1) {
        return qt(names[0]);
    }
    if (n == 2) {
        return qt(names[0]) + QStringLiteral(" and ") + qt(names[1]);
    }
    QString out;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        out += qt(names[i]) + QStringLiteral(", ");
    }
    return out + QStringLiteral("and ") + qt(names[n - 1]);
}

bool ScreenText::sameText(const std::string& a, const std::string& b) {
    return a == b || nfc(a) == nfc(b);
}

} // namespace tolvin
