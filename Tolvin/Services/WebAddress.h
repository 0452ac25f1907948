#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvin {

// A web address read as browsers read it, as far as its host. Only the scheme
// and the host can make an address unreadable: characters that browsers leave
// raw or encode elsewhere ("[", "|", "{", a stray "%", blanks in the path...)
// never do.
struct WebAddress {
    // Lower case.
    std::string scheme;
    // Present when the address has a host (possibly empty, as in "file:///x").
    // As written: percent-decoded, without IPv6 brackets, case kept.
    std::optional<std::string> host;
    // The host as browsers report it: ASCII (international names mapped), lower
    // case, an IPv4 address in dotted decimal. Empty without a host.
    std::string serializedHost;

    static std::optional<WebAddress> parse(std::string_view text);
    // The host as written, when the address has one that is not empty.
    static std::optional<std::string> hostOf(std::string_view text);
    // A host name of a web scheme (as written, possibly percent-encoded) as
    // browsers report it; nothing when browsers refuse it.
    static std::optional<std::string> serializeHost(std::string_view host);
};

} // namespace tolvin
