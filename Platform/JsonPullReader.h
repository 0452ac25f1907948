#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvin {

// A strict JSON (RFC 8259) reader that walks the text without building a tree:
// callers pull objects, arrays and values in order. Texts must be UTF-8;
// nesting is limited. After any error the reader stays failed and every call
// returns false.
class JsonPullReader {
public:
    enum class Kind { Object, Array, String, Number, Boolean, Null, Invalid };

    struct Number {
        enum class Kind { Integer, Unsigned, Float } kind = Kind::Integer;
        std::int64_t integer = 0; // Integer: fits in 64 signed bits, no fraction or exponent
        std::uint64_t unsignedInteger = 0; // Unsigned: above the signed range
        double value = 0;                  // every kind, as the nearest double
    };

    explicit JsonPullReader(std::string_view text) : m_text(text) {}

    // The kind of the next value (after white space), without consuming it.
    Kind peek();

    bool beginObject();
    // The next member's key, positioned at its value; false at the object's end
    // (consumed) or on an error (see failed()).
    bool nextMember(std::string& key);
    bool beginArray();
    // Whether another element follows, positioned at it; false at the end or on an error.
    bool nextElement();

    bool readString(std::string& out);
    bool readNumber(Number& out);
    bool readBoolean(bool& out);
    bool readNull();
    bool skipValue();
    // Only white space is left.
    bool finish();

    bool failed() const { return m_failed; }

    static constexpr std::size_t kMaximumDepth = 128;

private:
    // Steps past the separator before the next item; false at the closer
    // (consumed) or on a fault.
    bool nextItem(char closer);
    bool fail();
    void skipSpace();
    bool literal(std::string_view word);
    bool hex4(std::uint32_t& out);
    bool push();

    std::string_view m_text;
    std::size_t m_pos = 0;
    // One entry per open object or array: whether its first item is still to come.
    std::vector<bool> m_first;
    bool m_failed = false;
};

} // namespace tolvin
