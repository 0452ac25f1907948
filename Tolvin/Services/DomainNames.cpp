#include "DomainNames.h"

#include <climits>
#include <memory>
#include <unicode/uidna.h>

namespace tolvin {

namespace {

// The checks the URL standard leaves off: hyphen positions and DNS lengths.
constexpr std::uint32_t kIgnoredErrors =
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

struct Closer {
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

const UIDNA* mapper() {
    static const std::unique_ptr<UIDNA, Closer> idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* opened =
            uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                            &status);
        return std::unique_ptr<UIDNA, Closer>(U_SUCCESS(status) ? opened : nullptr);
    }();
    return idna.get();
}

using Convert = int32_t (*)(const UIDNA*, const char*, int32_t, char*, int32_t, UIDNAInfo*,
                            UErrorCode*);

std::optional<std::string> convert(Convert function, std::string_view name) {
    const UIDNA* idna = mapper();
    if (!idna || name.size() > INT32_MAX / 4) {
        return std::nullopt;
    }
    std::string out(name.size() * 2 + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            function(idna, name.data(), static_cast<int32_t>(name.size()), out.data(),
                     static_cast<int32_t>(out.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) {
            return std::nullopt;
        }
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> DomainNames::toAscii(std::string_view domain) {
    return convert(uidna_nameToASCII_UTF8, domain);
}

std::optional<std::string> DomainNames::toUnicode(std::string_view domain) {
    return convert(uidna_nameToUnicodeUTF8, domain);
}

} // namespace tolvin
