#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace tolvin {

// The update feed, a small JSON document of our own:
//   {"version": "1.2.3", "releasePage": "https://...", "notes": "..."}
// and the rules the checker applies to it, free of any network.
struct UpdateFeed {
    QString version;
    QUrl releasePage;
    QString notes;

    // Feeds larger than this are refused unread.
    static constexpr qint64 kMaximumSize = 64 * 1024;

    // Nothing unless the document has the shape above: a dotted numeric version,
    // an https release page and, optionally, notes as text.
    static std::optional<UpdateFeed> parse(const QByteArray& document);

    // Negative, zero or positive; parts compare as numbers and missing ones are 0.
    // Versions that are not dotted numbers compare below every valid one.
    static int compareVersions(const QString& a, const QString& b);
    static bool isVersion(const QString& text);

    // Feeds come over https only; plain http only from this machine.
    static bool isAllowedFeedAddress(const QUrl& address);
};

} // namespace tolvin
