#include "JsonWriter.h"

#include "Utf8.h"

#include <charconv>
#include <cmath>

namespace tolvin {

JsonWriter& JsonWriter::beginObject() {
    m_out.push_back('{');
    m_first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    m_out.push_back('}');
    m_first.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    m_out.push_back('[');
    m_first.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    m_out.push_back(']');
    m_first.pop_back();
    return *this;
}

void JsonWriter::separate() {
    if (!m_first.back()) {
        m_out.push_back(',');
    }
    m_first.back() = false;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    string(name);
    m_out.push_back(':');
    return *this;
}

JsonWriter& JsonWriter::element() {
    separate();
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    const std::size_t start = m_out.size();
    m_out.push_back('"');
    bool ascii = true;
    // Copied in runs: the long texts (a history in base64) need no escapes at all.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            ascii = false;
            continue;
        }
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        m_out.append(text.data() + run, i - run);
        run = i + 1;
        switch (byte) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default:
            m_out += "\\u00";
            m_out.push_back(hex[byte >> 4]);
            m_out.push_back(hex[byte & 0x0F]);
        }
    }
    m_out.append(text.data() + run, text.size() - run);
    m_out.push_back('"');
    if (!ascii && !utf8::isValid(std::string(text))) {
        m_out.resize(start);
        m_failed = true;
    }
    return *this;
}

JsonWriter& JsonWriter::number(double value) {
    if (!std::isfinite(value)) {
        m_failed = true;
        return *this;
    }
    char buffer[32];
    // Shortest text that reads back as the same double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    m_out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::strings(const std::vector<std::string>& texts) {
    beginArray();
    for (const auto& text : texts) {
        element();
        string(text);
    }
    return endArray();
}

std::optional<Data> JsonWriter::finish() {
    if (m_failed) {
        return std::nullopt;
    }
    return Data(m_out.begin(), m_out.end());
}

std::optional<std::string> JsonWriter::finishText() {
    if (m_failed) {
        return std::nullopt;
    }
    return std::move(m_out);
}

} // namespace tolvin
