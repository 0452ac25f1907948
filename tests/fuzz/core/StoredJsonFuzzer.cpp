// The stored-JSON readers and the defaults-file parser on arbitrary bytes:
// no crash, and whatever reads back writes and reads again to the same values.

#include "Platform/Linux/Core/FileDefaults.h"
#include "Tolvin/Models/FocusSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

using namespace tolvin;

namespace {
using Json = nlohmann::json;

// The file's form read by a general JSON library, to compare with the store's own reader.
std::optional<std::map<std::string, DefaultsValue>> referenceParse(const std::string& text) {
    // The library takes a NUL byte for the end of the text; JSON has none anywhere.
    const Json root = Json::parse(text, nullptr, false);
    if (text.find('\0') != std::string::npos || root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, DefaultsValue> values;
    for (const auto& [key, item] : root.items()) {
        if (!item.is_object()) {
            return std::nullopt;
        }
        const auto type = item.find("type");
        const auto value = item.find("value");
        if (type == item.end() || value == item.end() || !type->is_string()) {
            return std::nullopt;
        }
        const std::string name = *type;
        if (name == "bool" && value->is_boolean()) {
            values[key] = value->get<bool>();
        } else if (name == "integer" && value->is_number_integer() &&
                   !(value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX)) {
            values[key] = value->get<std::int64_t>();
        } else if (name == "double" && value->is_number()) {
            values[key] = value->get<double>();
        } else if (name == "double" && value->is_string() &&
                   (*value == "nan" || *value == "inf" || *value == "-inf")) {
            values[key] = *value == "nan" ? std::nan("") : *value == "inf" ? HUGE_VAL : -HUGE_VAL;
        } else if (name == "string" && value->is_string()) {
            values[key] = value->get<std::string>();
        } else if (name == "data" && value->is_string()) {
            // Base64 is checked by the store's own round trip below.
            const auto data = FileDefaults::parse("{\"k\":{\"type\":\"data\",\"value\":" +
                                                  Json(value->get<std::string>()).dump() + "}}");
            if (!data) {
                return std::nullopt;
            }
            values[key] = data->at("k");
        } else {
            return std::nullopt;
        }
    }
    return values;
}

bool deeplyNested(const std::string& text) {
    return std::count(text.begin(), text.end(), '[') + std::count(text.begin(), text.end(), '{') >
           60;
}

// What the records' reader accepts is JSON to a general library too.
void requireValidJson(const Data& bytes) {
    if (Json::parse(bytes.begin(), bytes.end(), nullptr, false).is_discarded()) {
        std::abort();
    }
}

template <typename T, typename Decode> void roundTrip(const T& value, Decode decode) {
    // Whatever reads back is storable again: no infinity or bad text gets in.
    const auto first = encodeJson(value);
    if (!first) {
        std::abort();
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
        requireValidJson(bytes);
        roundTrip(*session, decodeSession);
    }
    if (const auto sessions = decodeSessions(bytes)) {
        requireValidJson(bytes);
        roundTrip(*sessions, decodeSessions);
    }
    if (const auto presets = decodePresets(bytes)) {
        requireValidJson(bytes);
        roundTrip(*presets, decodePresets);
    }
    if (const auto categories = decodeCategories(bytes)) {
        requireValidJson(bytes);
        roundTrip(*categories, decodeCategories);
    }
    const std::string text(bytes.begin(), bytes.end());
    const auto values = FileDefaults::parse(text);
    const auto reference = referenceParse(text);
    if (values.has_value() != reference.has_value() && !(reference && deeplyNested(text))) {
        std::abort();
    }
    if (values && FileDefaults::serialize(*values) != FileDefaults::serialize(*reference)) {
        std::abort();
    }
    if (values) {
        const std::string written = FileDefaults::serialize(*values);
        const auto reread = FileDefaults::parse(written);
        if (!reread || FileDefaults::serialize(*reread) != written) {
            std::abort();
        }
    }
    return 0;
}
