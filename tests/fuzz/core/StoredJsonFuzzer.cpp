// The stored-JSON readers and the defaults-file parser on arbitrary bytes:
// no crash, and whatever reads back writes and reads again to the same values.

#include "Platform/Linux/Core/FileDefaults.h"
#include "Tolvin/Models/FocusSession.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

using namespace tolvin;

namespace {
template <typename T, typename Decode> void roundTrip(const T& value, Decode decode) {
    const auto first = encodeJson(value);
    if (!first) {
        return; // e.g. a number too large for a double
    }
    const auto again = decode(*first);
    if (!again) {
        std::abort();
    }
    const auto second = encodeJson(*again);
    if (!second || nlohmann::json::parse(*first) != nlohmann::json::parse(*second)) {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Data bytes(data, data + size);
    if (const auto session = decodeSession(bytes)) {
        roundTrip(*session, decodeSession);
    }
    if (const auto sessions = decodeSessions(bytes)) {
        roundTrip(*sessions, decodeSessions);
    }
    if (const auto presets = decodePresets(bytes)) {
        roundTrip(*presets, decodePresets);
    }
    if (const auto categories = decodeCategories(bytes)) {
        roundTrip(*categories, decodeCategories);
    }
    const std::string text(bytes.begin(), bytes.end());
    if (const auto values = FileDefaults::parse(text)) {
        const std::string written = FileDefaults::serialize(*values);
        const auto reread = FileDefaults::parse(written);
        if (!reread || FileDefaults::serialize(*reread) != written) {
            std::abort();
        }
    }
    return 0;
}
