#include "JsonReader.h"

#include <cmath>

namespace tolvin {

bool JsonReader::skipNull() {
    if (m_reader.peek() != JsonPullReader::Kind::Null) {
        return false;
    }
    check(m_reader.readNull());
    return true;
}

void JsonReader::skip() {
    check(m_reader.skipValue());
}

std::string JsonReader::string() {
    check(m_reader.peek() == JsonPullReader::Kind::String);
    std::string text;
    check(m_reader.readString(text));
    return text;
}

double JsonReader::number() {
    check(m_reader.peek() == JsonPullReader::Kind::Number);
    JsonPullReader::Number n;
    // Out of a double's range (1E500) the reader refuses it: never an infinity.
    check(m_reader.readNumber(n));
    return n.value;
}

std::int64_t JsonReader::int64() {
    check(m_reader.peek() == JsonPullReader::Kind::Number);
    JsonPullReader::Number n;
    check(m_reader.readNumber(n));
    if (n.kind == JsonPullReader::Number::Kind::Integer) {
        return n.integer;
    }
    // A whole number written with a fraction or exponent reads as that integer.
    if (n.kind == JsonPullReader::Number::Kind::Float && n.value == std::trunc(n.value) &&
        n.value >= -9223372036854775808.0 && n.value < 9223372036854775808.0) {
        return static_cast<std::int64_t>(n.value);
    }
    throw FormError("not an integer");
}

bool JsonReader::boolean() {
    check(m_reader.peek() == JsonPullReader::Kind::Boolean);
    bool value = false;
    check(m_reader.readBoolean(value));
    return value;
}

Uuid JsonReader::uuid() {
    const auto parsed = Uuid::parse(string());
    check(parsed.has_value());
    return *parsed;
}

std::vector<std::string> JsonReader::strings() {
    std::vector<std::string> texts;
    elements([&] { texts.push_back(string()); });
    return texts;
}

} // namespace tolvin
