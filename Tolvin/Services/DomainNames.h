#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvin {

// Internationalised domain names mapped as browsers map them: UTS #46,
// nontransitional, with the URL standard's options (no hyphen or DNS length
// checks, no STD3 rules; bidi and joiner rules checked).
struct DomainNames {
    // The ASCII form ("bücher.de" gives "xn--bcher-kva.de"); nothing when the
    // name cannot be mapped.
    static std::optional<std::string> toAscii(std::string_view domain);
    // The Unicode form ("xn--bcher-kva.de" gives "bücher.de"); nothing when a
    // label cannot be mapped.
    static std::optional<std::string> toUnicode(std::string_view domain);
};

} // namespace tolvin
