#include "WebAddress.h"

#include "Platform/Utf8.h"

#include <string_view>

namespace tolvin {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char c) {
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
        return true;
    default:
        return false;
    }
}

// Whether every character is unreserved, a sub-delimiter, one of `extra`, or
// a well-formed percent escape.
bool allowed(std::string_view text, std::string_view extra) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
                return false;
            }
            i += 2;
            continue;
        }
        if (!isUnreserved(c) && !isSubDelim(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isIPv4(std::string_view text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty() || part.size() > 3) {
            return false;
        }
        int value = 0;
        for (char c : part) {
            if (!isDigit(c)) {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (part.size() > 1 && part[0] == '0')) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return parts == 4;
}

// Counts 16-bit groups in a run of h16 separated by ':'; -1 when malformed. A
// final IPv4 part counts two groups when allowed.
int groups(std::string_view text, bool allowIPv4Tail) {
    if (text.empty()) {
        return 0;
    }
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        const std::string_view part = text.substr(
            start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (colon == std::string_view::npos && allowIPv4Tail &&
            part.find('.') != std::string_view::npos) {
            return isIPv4(part) ? count + 2 : -1;
        }
        if (part.empty() || part.size() > 4) {
            return -1;
        }
        for (char c : part) {
            if (!isHex(c)) {
                return -1;
            }
        }
        ++count;
        if (colon == std::string_view::npos) {
            return count;
        }
        start = colon + 1;
    }
}

bool isIPv6(std::string_view text) {
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) {
        return groups(text, true) == 8;
    }
    if (text.find("::", gap + 1) != std::string_view::npos) {
        return false;
    }
    const int head = groups(text.substr(0, gap), false);
    const int tail = groups(text.substr(gap + 2), true);
    return head >= 0 && tail >= 0 && head + tail <= 7;
}

bool isIPvFuture(std::string_view text) {
    if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) {
        return false;
    }
    std::size_t i = 1;
    while (i < text.size() && isHex(text[i])) {
        ++i;
    }
    if (i == 1 || i >= text.size() || text[i] != '.' || i + 1 >= text.size()) {
        return false;
    }
    for (char c : text.substr(i + 1)) {
        if (!isUnreserved(c) && !isSubDelim(c) && c != ':') {
            return false;
        }
    }
    return true;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            auto hex = [](char c) {
                return isDigit(c) ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10);
            };
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    if (!utf8::isValid(out)) {
        return std::nullopt;
    }
    return out;
}

bool validPath(std::string_view path) {
    return allowed(path, ":@/");
}
bool validQueryOrFragment(std::string_view text) {
    return allowed(text, ":@/?");
}

} // namespace

std::optional<WebAddress> WebAddress::parse(const std::string& input) {
    std::string_view text = input;
    WebAddress address;

    // Fragment and query first: they may hold characters the earlier parts may not.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        if (!validQueryOrFragment(text.substr(hash + 1))) {
            return std::nullopt;
        }
        text = text.substr(0, hash);
    }
    if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
        if (!validQueryOrFragment(text.substr(question + 1))) {
            return std::nullopt;
        }
        text = text.substr(0, question);
    }

    // A scheme is a letter, then letters, digits, "+", "-" or ".", up to the
    // first ':' that comes before any '/'.
    const std::size_t colon = text.find(':');
    const std::size_t slash = text.find('/');
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
        const std::string_view scheme = text.substr(0, colon);
        if (scheme.empty() || !isAlpha(scheme[0])) {
            return std::nullopt;
        }
        for (char c : scheme) {
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
                return std::nullopt;
            }
        }
        address.scheme = std::string(scheme);
        text = text.substr(colon + 1);
    }

    if (text.substr(0, 2) == "//") {
        text = text.substr(2);
        const std::size_t end = text.find('/');
        std::string_view authority = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end);

        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            if (!allowed(authority.substr(0, at), ":")) {
                return std::nullopt;
            }
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority;
        if (!authority.empty() && authority[0] == '[') {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            const std::string_view literal = authority.substr(1, close - 1);
            if (!isIPv6(literal) && !isIPvFuture(literal)) {
                return std::nullopt;
            }
            host = literal;
            authority = authority.substr(close + 1);
            if (!authority.empty() && authority[0] != ':') {
                return std::nullopt;
            }
        } else {
            const std::size_t portColon = authority.find(':');
            host = authority.substr(0, portColon);
            authority = portColon == std::string_view::npos ? std::string_view()
                                                            : authority.substr(portColon);
            if (!allowed(host, "")) {
                return std::nullopt;
            }
        }
        if (!authority.empty()) { // ":" port
            for (char c : authority.substr(1)) {
                if (!isDigit(c)) {
                    return std::nullopt;
                }
            }
        }
        const auto decoded = percentDecoded(host);
        if (!decoded) {
            return std::nullopt;
        }
        address.host = *decoded;
        if (!text.empty() && text[0] != '/') {
            return std::nullopt;
        }
    }
    if (!validPath(text)) {
        return std::nullopt;
    }
    return address;
}

std::optional<std::string> WebAddress::hostOf(const std::string& text) {
    const auto address = parse(text);
    if (!address || !address->scheme || !address->host || address->host->empty()) {
        return std::nullopt;
    }
    return address->host;
}

} // namespace tolvin
