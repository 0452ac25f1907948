#include "WebAddress.h"

#include "DomainNames.h"
#include "Platform/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
int hexValue(char c) {
    return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = asciiLower(c);
    }
    return out;
}

bool isWebScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
           scheme == "ftp" || scheme == "file";
}

// Characters no host may hold; a domain may not hold "%", controls or DEL either.
bool isForbiddenInHost(char c) {
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
        return true;
    default:
        return false;
    }
}
bool isForbiddenInDomain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return isForbiddenInHost(c) || byte <= 0x1F || c == '%' || byte == 0x7F;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// One part of an IPv4 address: decimal, octal with a leading "0", or
// hexadecimal after "0x". Values past 32 bits come out as 2^32.
std::optional<std::uint64_t> ipv4Number(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int radix = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        radix = 16;
    } else if (text.size() >= 2 && text[0] == '0') {
        text.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const bool valid = radix == 16 ? isHex(c) : (isDigit(c) && c - '0' < radix);
        if (!valid) {
            return std::nullopt;
        }
        value = std::min<std::uint64_t>(value * radix + hexValue(c), std::uint64_t{1} << 32);
    }
    return value;
}

// Whether a host's last label reads as a number, which makes it an IPv4 address.
bool endsInANumber(std::string_view host) {
    auto parts = split(host, '.');
    if (parts.back().empty()) {
        if (parts.size() == 1) {
            return false;
        }
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    if (last.empty()) {
        return false;
    }
    bool digits = true;
    for (char c : last) {
        digits = digits && isDigit(c);
    }
    return digits || (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
                      ipv4Number(last).has_value());
}

std::optional<std::string> ipv4(std::string_view host) {
    auto parts = split(host, '.');
    if (parts.back().empty() && parts.size() > 1) {
        parts.pop_back();
    }
    if (parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> numbers;
    for (const auto part : parts) {
        const auto number = ipv4Number(part);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) {
            return std::nullopt;
        }
    }
    if (numbers.back() >= (std::uint64_t{1} << (8 * (5 - numbers.size())))) {
        return std::nullopt;
    }
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        address += numbers[i] << (8 * (3 - i));
    }
    return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) +
           "." + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool isIPv4Dotted(std::string_view text) {
    const auto parts = split(text, '.');
    if (parts.size() != 4) {
        return false;
    }
    for (const auto part : parts) {
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) {
            return false;
        }
        int value = 0;
        for (char c : part) {
            if (!isDigit(c)) {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        if (value > 255) {
            return false;
        }
    }
    return true;
}

// Counts 16-bit groups in a run of h16 separated by ':'; -1 when malformed. A
// final IPv4 part counts two groups when allowed.
int groups(std::string_view text, bool allowIPv4Tail) {
    if (text.empty()) {
        return 0;
    }
    int count = 0;
    const auto parts = split(text, ':');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (i + 1 == parts.size() && allowIPv4Tail && part.find('.') != std::string_view::npos) {
            return isIPv4Dotted(part) ? count + 2 : -1;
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
    }
    return count;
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

// A host of a scheme that is not a web scheme: kept as written, non-ASCII
// bytes percent-encoded when serialized.
std::optional<std::string> serializeOpaqueHost(std::string_view host) {
    std::string out;
    out.reserve(host.size());
    for (char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (isForbiddenInHost(c)) {
            return std::nullopt;
        }
        if (byte <= 0x1F || byte >= 0x7F) {
            constexpr char digits[] = "0123456789ABCDEF";
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool isSlash(char c, bool webScheme) {
    return c == '/' || (webScheme && c == '\\');
}

// Leading and trailing controls and blanks go; tabs and line breaks go anywhere.
std::string_view cleaned(std::string_view text, std::string& storage) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    if (text.find_first_of("\t\n\r") == std::string_view::npos) {
        return text;
    }
    storage.reserve(text.size());
    for (char c : text) {
        if (c != '\t' && c != '\n' && c != '\r') {
            storage += c;
        }
    }
    return storage;
}

} // namespace

std::optional<std::string> WebAddress::serializeHost(std::string_view host) {
    const std::string decoded = percentDecoded(host);
    bool ascii = true;
    bool encodedLabel = false;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        ascii = ascii && static_cast<unsigned char>(decoded[i]) < 0x80;
        if ((i == 0 || decoded[i - 1] == '.') && i + 4 <= decoded.size() &&
            asciiLower(decoded[i]) == 'x' && asciiLower(decoded[i + 1]) == 'n' &&
            decoded[i + 2] == '-' && decoded[i + 3] == '-') {
            encodedLabel = true;
        }
    }
    // Plain ASCII names map to their lower case; only international names and
    // "xn--" labels need the full mapping and its checks.
    std::string result;
    if (ascii && !encodedLabel) {
        result = asciiLowercased(decoded);
    } else if (!utf8::isValid(decoded)) {
        return std::nullopt;
    } else if (auto mapped = DomainNames::toAscii(decoded)) {
        result = std::move(*mapped);
    } else {
        return std::nullopt;
    }
    if (result.empty()) {
        return std::nullopt;
    }
    for (char c : result) {
        if (isForbiddenInDomain(c)) {
            return std::nullopt;
        }
    }
    if (endsInANumber(result)) {
        return ipv4(result);
    }
    return result;
}

std::optional<WebAddress> WebAddress::parse(std::string_view input) {
    std::string storage;
    std::string_view text = cleaned(input, storage);

    // The scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    if (text.empty() || !isAlpha(text[0])) {
        return std::nullopt;
    }
    std::size_t colon = 1;
    while (colon < text.size() &&
           (isAlpha(text[colon]) || isDigit(text[colon]) || text[colon] == '+' ||
            text[colon] == '-' || text[colon] == '.')) {
        ++colon;
    }
    if (colon == text.size() || text[colon] != ':') {
        return std::nullopt;
    }
    WebAddress address;
    address.scheme = asciiLowercased(text.substr(0, colon));
    text.remove_prefix(colon + 1);
    const bool webScheme = isWebScheme(address.scheme);
    const bool file = address.scheme == "file";

    // The authority, where there is one. Web schemes skip any number of
    // slashes before it; other schemes need exactly "//".
    if (file) {
        if (text.size() < 2 || !isSlash(text[0], true) || !isSlash(text[1], true)) {
            address.host = "";
            return address;
        }
        text.remove_prefix(2);
    } else if (webScheme) {
        while (!text.empty() && isSlash(text[0], true)) {
            text.remove_prefix(1);
        }
    } else if (text.substr(0, 2) == "//") {
        text.remove_prefix(2);
    } else {
        return address; // a path without a host: "about:blank", "mailto:..."
    }
    std::size_t end = 0;
    while (end < text.size() && !isSlash(text[end], webScheme) && text[end] != '?' &&
           text[end] != '#') {
        ++end;
    }
    std::string_view authority = text.substr(0, end);

    if (file) {
        // The whole authority is the host; a drive letter is a path.
        const bool driveLetter = authority.size() == 2 && isAlpha(authority[0]) &&
                                 (authority[1] == ':' || authority[1] == '|');
        if (authority.empty() || driveLetter) {
            address.host = "";
            return address;
        }
        auto serialized = serializeHost(authority);
        if (!serialized) {
            return std::nullopt;
        }
        if (*serialized == "localhost") {
            address.host = "";
            return address;
        }
        address.host = percentDecoded(authority);
        address.serializedHost = std::move(*serialized);
        return address;
    }

    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
        if (authority.empty()) {
            return std::nullopt;
        }
    }
    // The port follows the first ':' outside brackets.
    std::size_t portColon = std::string_view::npos;
    bool insideBrackets = false;
    for (std::size_t i = 0; i < authority.size(); ++i) {
        if (authority[i] == '[') {
            insideBrackets = true;
        } else if (authority[i] == ']') {
            insideBrackets = false;
        } else if (authority[i] == ':' && !insideBrackets) {
            portColon = i;
            break;
        }
    }
    const std::string_view host = authority.substr(0, portColon);
    if (portColon != std::string_view::npos) {
        if (host.empty()) {
            return std::nullopt;
        }
        std::uint32_t port = 0;
        for (char c : authority.substr(portColon + 1)) {
            if (!isDigit(c)) {
                return std::nullopt;
            }
            port = port * 10 + static_cast<std::uint32_t>(c - '0');
            if (port > 65535) {
                return std::nullopt;
            }
        }
    }

    if (!host.empty() && host.front() == '[') {
        if (host.size() < 2 || host.back() != ']' || !isIPv6(host.substr(1, host.size() - 2))) {
            return std::nullopt;
        }
        address.host = std::string(host.substr(1, host.size() - 2));
        address.serializedHost = asciiLowercased(*address.host);
        return address;
    }
    if (!webScheme) {
        auto serialized = serializeOpaqueHost(host);
        if (!serialized) {
            return std::nullopt;
        }
        address.host = std::string(host);
        address.serializedHost = std::move(*serialized);
        return address;
    }
    if (host.empty()) {
        return std::nullopt;
    }
    auto serialized = serializeHost(host);
    if (!serialized) {
        return std::nullopt;
    }
    address.host = percentDecoded(host);
    address.serializedHost = std::move(*serialized);
    return address;
}

std::optional<std::string> WebAddress::hostOf(std::string_view text) {
    auto address = parse(text);
    if (!address || !address->host || address->host->empty()) {
        return std::nullopt;
    }
    return std::move(address->host);
}

} // namespace tolvin
