#pragma once

#include <optional>
#include <string>

namespace tolvin {

// A URI reference as RFC 3986 reads it. Texts with characters the grammar does
// not allow (blanks, non-ASCII, stray percent signs...) do not parse.
struct WebAddress {
    std::optional<std::string> scheme;
    // Present when the text has an authority ("scheme://...").
    std::optional<std::string> host;

    static std::optional<WebAddress> parse(const std::string& text);
    // The host of an absolute "scheme://authority" address, percent-decoded and
    // without IPv6 brackets, when it is not empty; else nothing.
    static std::optional<std::string> hostOf(const std::string& text);
};

} // namespace tolvin
