#include "JsonReader.h"

#include <cmath>

namespace tolvin {

JsonReader::Object::Object(const Value& value) : m_value(value) {
    if (!value.is_object()) {
        throw FormError("not an object");
    }
}

void JsonReader::Object::require(const char* key,
                                 const std::function<void(const Value&)>& read) const {
    const auto it = m_value.find(key);
    if (it == m_value.end() || it->is_null()) {
        throw FormError(std::string("missing ") + key);
    }
    read(*it);
}

void JsonReader::Object::optional(const char* key,
                                  const std::function<void(const Value&)>& read) const {
    const auto it = m_value.find(key);
    if (it != m_value.end() && !it->is_null()) {
        read(*it);
    }
}

const std::string& JsonReader::string(const Value& value) {
    if (!value.is_string()) {
        throw FormError("not a string");
    }
    return value.get_ref<const std::string&>();
}

double JsonReader::number(const Value& value) {
    if (!value.is_number()) {
        throw FormError("not a number");
    }
    return value.get<double>();
}

std::int64_t JsonReader::int64(const Value& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) {
            throw FormError("integer out of range");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_float()) {
        // A whole number written with a fraction reads as that integer.
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0) {
            return static_cast<std::int64_t>(d);
        }
    }
    throw FormError("not an integer");
}

bool JsonReader::boolean(const Value& value) {
    if (!value.is_boolean()) {
        throw FormError("not a boolean");
    }
    return value.get<bool>();
}

Uuid JsonReader::uuid(const Value& value) {
    const auto parsed = Uuid::parse(string(value));
    if (!parsed) {
        throw FormError("not an identifier");
    }
    return *parsed;
}

std::vector<std::string> JsonReader::strings(const Value& value) {
    std::vector<std::string> texts;
    const auto& elements = array(value);
    texts.reserve(elements.size());
    for (const auto& element : elements) {
        texts.push_back(string(element));
    }
    return texts;
}

const JsonReader::Value::array_t& JsonReader::array(const Value& value) {
    if (!value.is_array()) {
        throw FormError("not an array");
    }
    return value.get_ref<const Value::array_t&>();
}

} // namespace tolvin
