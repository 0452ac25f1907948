#include "UpdateFeed.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <vector>

namespace tolvin {

namespace {

constexpr int kMaximumParts = 8;
constexpr int kMaximumPartDigits = 9; // fits an int
constexpr qsizetype kMaximumNotes = 4000;

std::optional<std::vector<int>> versionParts(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (text.isEmpty() || parts.size() > kMaximumParts) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > kMaximumPartDigits) {
            return std::nullopt;
        }
        for (const QChar c : part) {
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
        }
        numbers.push_back(part.toInt());
    }
    return numbers;
}

bool isHttpsPage(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}

} // namespace

bool UpdateFeed::isVersion(const QString& text) {
    return versionParts(text).has_value();
}

int UpdateFeed::compareVersions(const QString& a, const QString& b) {
    const auto x = versionParts(a);
    const auto y = versionParts(b);
    if (!x || !y) {
        return (x ? 1 : 0) - (y ? 1 : 0);
    }
    const std::size_t count = std::max(x->size(), y->size());
    for (std::size_t i = 0; i < count; ++i) {
        const int p = i < x->size() ? (*x)[i] : 0;
        const int q = i < y->size() ? (*y)[i] : 0;
        if (p != q) {
            return p < q ? -1 : 1;
        }
    }
    return 0;
}

bool UpdateFeed::isAllowedFeedAddress(const QUrl& address) {
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    if (address.scheme() == QLatin1String("https")) {
        return true;
    }
    if (address.scheme() != QLatin1String("http")) {
        return false;
    }
    const QString host = address.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray& document) {
    if (document.size() > kMaximumSize) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = json.object();
    const QJsonValue version = object.value(QLatin1String("version"));
    const QJsonValue page = object.value(QLatin1String("releasePage"));
    const QJsonValue notes = object.value(QLatin1String("notes"));
    if (!version.isString() || !isVersion(version.toString()) || !page.isString()) {
        return std::nullopt;
    }
    UpdateFeed feed;
    feed.version = version.toString();
    feed.releasePage = QUrl(page.toString(), QUrl::StrictMode);
    if (!isHttpsPage(feed.releasePage)) {
        return std::nullopt;
    }
    if (!notes.isUndefined() && !notes.isNull()) {
        if (!notes.isString()) {
            return std::nullopt;
        }
        feed.notes = notes.toString().left(kMaximumNotes);
    }
    return feed;
}

} // namespace tolvin
