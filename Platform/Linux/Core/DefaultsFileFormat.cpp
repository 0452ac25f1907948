#include "DefaultsFileFormat.h"

#include "Platform/Base64.h"
#include "Platform/JsonPullReader.h"
#include "Platform/JsonWriter.h"
#include "Platform/Utf8.h"

#include <cmath>

namespace tolvin {

namespace {

std::string validText(const std::string& text) {
    return utf8::isValid(text) ? text : utf8::encode(utf8::decode(text));
}

void writeEntry(JsonWriter& out, const DefaultsValue& value) {
    out.beginObject();
    if (const auto* b = std::get_if<bool>(&value)) {
        out.key("type").string("bool");
        out.key("value").boolean(*b);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        out.key("type").string("integer");
        out.key("value").integer(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        out.key("type").string("double");
        // JSON has no infinities or NaN: those are written as text.
        if (std::isnan(*d)) {
            out.key("value").string("nan");
        } else if (std::isinf(*d)) {
            out.key("value").string(*d > 0 ? "inf" : "-inf");
        } else {
            out.key("value").number(*d);
        }
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        out.key("type").string("string");
        out.key("value").string(validText(*s));
    } else {
        out.key("type").string("data");
        out.key("value").string(base64::encode(std::get<Data>(value)));
    }
    out.endObject();
}

std::optional<DefaultsValue> readEntry(JsonPullReader& reader) {
    using Kind = JsonPullReader::Kind;
    using NumberKind = JsonPullReader::Number::Kind;
    std::string type;
    bool hasType = false;
    Kind valueKind = Kind::Invalid;
    bool boolean = false;
    JsonPullReader::Number number;
    std::string text;
    if (!reader.beginObject()) {
        return std::nullopt;
    }
    std::string key;
    while (reader.nextMember(key)) {
        bool ok = false;
        if (key == "type") {
            hasType = reader.peek() == Kind::String && reader.readString(type);
            ok = hasType || reader.skipValue();
        } else if (key == "value") {
            valueKind = reader.peek();
            switch (valueKind) {
            case Kind::Boolean:
                ok = reader.readBoolean(boolean);
                break;
            case Kind::Number:
                ok = reader.readNumber(number);
                break;
            case Kind::String:
                ok = reader.readString(text);
                break;
            default:
                ok = reader.skipValue();
            }
        } else {
            ok = reader.skipValue();
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (reader.failed() || !hasType) {
        return std::nullopt;
    }
    if (type == "bool" && valueKind == Kind::Boolean) {
        return DefaultsValue(boolean);
    }
    if (type == "integer" && valueKind == Kind::Number && number.kind == NumberKind::Integer) {
        return DefaultsValue(number.integer);
    }
    if (type == "double" && valueKind == Kind::Number) {
        return DefaultsValue(number.value);
    }
    if (type == "double" && valueKind == Kind::String) {
        if (text == "nan") {
            return DefaultsValue(std::nan(""));
        }
        if (text == "inf" || text == "-inf") {
            return DefaultsValue(text == "inf" ? HUGE_VAL : -HUGE_VAL);
        }
        return std::nullopt;
    }
    if (type == "string" && valueKind == Kind::String) {
        return DefaultsValue(std::move(text));
    }
    if (type == "data" && valueKind == Kind::String) {
        if (auto data = base64::decode(text)) {
            return DefaultsValue(std::move(*data));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::map<std::string, DefaultsValue>>
DefaultsFileFormat::parse(const std::string& bytes) {
    JsonPullReader reader(bytes);
    if (!reader.beginObject()) {
        return std::nullopt;
    }
    std::map<std::string, std::optional<DefaultsValue>> entries;
    std::string key;
    while (reader.nextMember(key)) {
        if (reader.peek() == JsonPullReader::Kind::Object) {
            entries.insert_or_assign(key, readEntry(reader));
        } else {
            entries.insert_or_assign(key, std::nullopt);
            reader.skipValue();
        }
    }
    if (!reader.finish()) {
        return std::nullopt;
    }
    std::map<std::string, DefaultsValue> values;
    for (auto& [name, entry] : entries) {
        if (!entry) {
            return std::nullopt;
        }
        values.emplace(name, std::move(*entry));
    }
    return values;
}

std::optional<std::string>
DefaultsFileFormat::serialize(const std::map<std::string, DefaultsValue>& values) {
    JsonWriter out;
    out.beginObject();
    for (const auto& [key, value] : values) {
        out.key(validText(key));
        writeEntry(out, value);
    }
    out.endObject();
    return out.finishText();
}

} // namespace tolvin
