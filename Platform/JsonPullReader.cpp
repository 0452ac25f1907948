#include "JsonPullReader.h"

#include "Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tolvin {

bool JsonPullReader::fail() {
    m_failed = true;
    return false;
}

void JsonPullReader::skipSpace() {
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++m_pos;
    }
}

bool JsonPullReader::literal(std::string_view word) {
    if (m_text.substr(m_pos, word.size()) != word) {
        return fail();
    }
    m_pos += word.size();
    return true;
}

JsonPullReader::Kind JsonPullReader::peek() {
    if (m_failed) {
        return Kind::Invalid;
    }
    skipSpace();
    if (m_pos >= m_text.size()) {
        return Kind::Invalid;
    }
    switch (m_text[m_pos]) {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
    case 'f':
        return Kind::Boolean;
    case 'n':
        return Kind::Null;
    default: {
        const char c = m_text[m_pos];
        return c == '-' || (c >= '0' && c <= '9') ? Kind::Number : Kind::Invalid;
    }
    }
}

bool JsonPullReader::push() {
    if (m_first.size() >= kMaximumDepth) {
        return fail();
    }
    ++m_pos;
    m_first.push_back(true);
    return true;
}

bool JsonPullReader::beginObject() {
    if (peek() != Kind::Object) {
        return fail();
    }
    return push();
}

bool JsonPullReader::nextItem(char closer) {
    if (m_failed || m_first.empty()) {
        return fail();
    }
    skipSpace();
    if (m_pos < m_text.size() && m_text[m_pos] == closer) {
        ++m_pos;
        m_first.pop_back();
        return false;
    }
    if (!m_first.back()) {
        if (m_pos >= m_text.size() || m_text[m_pos] != ',') {
            return fail();
        }
        ++m_pos;
        skipSpace();
    }
    m_first.back() = false;
    return true;
}

bool JsonPullReader::nextMember(std::string& key) {
    if (!nextItem('}')) {
        return false;
    }
    if (!readString(key)) {
        return fail();
    }
    skipSpace();
    if (m_pos >= m_text.size() || m_text[m_pos] != ':') {
        return fail();
    }
    ++m_pos;
    skipSpace();
    return true;
}

bool JsonPullReader::beginArray() {
    if (peek() != Kind::Array) {
        return fail();
    }
    return push();
}

bool JsonPullReader::nextElement() {
    return nextItem(']');
}

bool JsonPullReader::hex4(std::uint32_t& out) {
    if (m_pos + 4 > m_text.size()) {
        return fail();
    }
    out = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = m_text[m_pos + k];
        int d = -1;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        }
        if (d < 0) {
            return fail();
        }
        out = out * 16 + static_cast<std::uint32_t>(d);
    }
    m_pos += 4;
    return true;
}

bool JsonPullReader::readString(std::string& out) {
    if (peek() != Kind::String) {
        return fail();
    }
    ++m_pos;
    out.clear();
    std::size_t run = m_pos;
    bool ascii = true;
    for (;;) {
        if (m_pos >= m_text.size()) {
            return fail();
        }
        const auto c = static_cast<unsigned char>(m_text[m_pos]);
        if (c == '"') {
            out.append(m_text.substr(run, m_pos - run));
            ++m_pos;
            break;
        }
        if (c < 0x20) {
            return fail();
        }
        if (c != '\\') {
            ascii = ascii && c < 0x80;
            ++m_pos;
            continue;
        }
        out.append(m_text.substr(run, m_pos - run));
        ++m_pos;
        if (m_pos >= m_text.size()) {
            return fail();
        }
        const char e = m_text[m_pos++];
        switch (e) {
        case '"':
        case '\\':
        case '/':
            out.push_back(e);
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            std::uint32_t code = 0;
            if (!hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) {
                return fail();
            }
            if (code >= 0xD800 && code <= 0xDBFF) {
                std::uint32_t low = 0;
                if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                    return fail();
                }
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            out += utf8::encode(std::u32string(1, static_cast<char32_t>(code)));
            break;
        }
        default:
            return fail();
        }
        run = m_pos;
    }
    if (!ascii && !utf8::isValid(out)) {
        return fail();
    }
    return true;
}

bool JsonPullReader::readNumber(Number& out) {
    if (peek() != Kind::Number) {
        return fail();
    }
    const std::size_t begin = m_pos;
    auto digit = [&] {
        return m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9';
    };
    if (m_text[m_pos] == '-') {
        ++m_pos;
    }
    if (m_pos < m_text.size() && m_text[m_pos] == '0') {
        ++m_pos;
    } else if (digit()) {
        while (digit()) {
            ++m_pos;
        }
    } else {
        return fail();
    }
    bool isFloat = false;
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
        ++m_pos;
        if (!digit()) {
            return fail();
        }
        while (digit()) {
            ++m_pos;
        }
        isFloat = true;
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
        ++m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
            ++m_pos;
        }
        if (!digit()) {
            return fail();
        }
        while (digit()) {
            ++m_pos;
        }
        isFloat = true;
    }
    const char* first = m_text.data() + begin;
    const char* last = m_text.data() + m_pos;
    out = Number{};
    if (!isFloat) {
        if (*first == '-') {
            if (std::from_chars(first, last, out.integer).ec == std::errc()) {
                out.value = static_cast<double>(out.integer);
                return true;
            }
        } else {
            std::uint64_t v = 0;
            if (std::from_chars(first, last, v).ec == std::errc()) {
                if (v <= static_cast<std::uint64_t>(INT64_MAX)) {
                    out.integer = static_cast<std::int64_t>(v);
                } else {
                    out.kind = Number::Kind::Unsigned;
                    out.unsignedInteger = v;
                }
                out.value = static_cast<double>(v);
                return true;
            }
        }
    }
    out.kind = Number::Kind::Float;
    const auto result = std::from_chars(first, last, out.value);
    if (result.ec != std::errc()) {
        // Too small is only imprecise (zero); too large has no value at all,
        // and general JSON readers refuse the whole text, so this one does too.
        out.value = std::strtod(std::string(first, last).c_str(), nullptr);
        if (!std::isfinite(out.value)) {
            return fail();
        }
    }
    return true;
}

bool JsonPullReader::readBoolean(bool& out) {
    if (peek() != Kind::Boolean) {
        return fail();
    }
    out = m_text[m_pos] == 't';
    return literal(out ? "true" : "false");
}

bool JsonPullReader::readNull() {
    if (peek() != Kind::Null) {
        return fail();
    }
    return literal("null");
}

bool JsonPullReader::skipValue() {
    switch (peek()) {
    case Kind::Object: {
        if (!beginObject()) {
            return false;
        }
        std::string key;
        while (nextMember(key)) {
            if (!skipValue()) {
                return false;
            }
        }
        return !m_failed;
    }
    case Kind::Array:
        if (!beginArray()) {
            return false;
        }
        while (nextElement()) {
            if (!skipValue()) {
                return false;
            }
        }
        return !m_failed;
    case Kind::String: {
        std::string ignored;
        return readString(ignored);
    }
    case Kind::Number: {
        Number ignored;
        return readNumber(ignored);
    }
    case Kind::Boolean: {
        bool ignored = false;
        return readBoolean(ignored);
    }
    case Kind::Null:
        return readNull();
    case Kind::Invalid:
        break;
    }
    return fail();
}

bool JsonPullReader::finish() {
    if (m_failed || !m_first.empty()) {
        return fail();
    }
    skipSpace();
    return m_pos == m_text.size() || fail();
}

} // namespace tolvin
