#pragma once

#include "Platform/Defaults.h"
#include "Platform/JsonPullReader.h"
#include "Uuid.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolvin {

// Strict reading of the stored records straight from the text, without a tree.
// Each read throws FormError when the value is not of its JSON type, and a
// number when it is beyond a double's range.
class JsonReader {
public:
    class FormError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit JsonReader(const Data& bytes)
        : m_reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

    JsonPullReader::Kind peek() { return m_reader.peek(); }
    // Consumes a null, if that is what comes next.
    bool skipNull();
    void skip();

    std::string string();
    double number();
    std::int64_t int64();
    bool boolean();
    Uuid uuid();
    std::vector<std::string> strings();

    // Calls member(key) for each member, positioned at its value.
    template <typename Member> void members(Member&& member) {
        check(m_reader.beginObject());
        std::string key;
        while (m_reader.nextMember(key)) {
            member(key);
        }
        check(!m_reader.failed());
    }
    // Calls element() for each element, positioned at it.
    template <typename Element> void elements(Element&& element) {
        check(m_reader.beginArray());
        while (m_reader.nextElement()) {
            element();
        }
        check(!m_reader.failed());
    }

    // Reads the whole text with read(reader); nothing on any failure.
    template <typename T, typename Read>
    static std::optional<T> decode(const Data& bytes, Read&& read) {
        JsonReader reader(bytes);
        try {
            T value = read(reader);
            if (!reader.m_reader.finish()) {
                return std::nullopt;
            }
            return value;
        } catch (const FormError&) {
            return std::nullopt;
        }
    }

private:
    static void check(bool ok) {
        if (!ok) {
            throw FormError("not the stored form");
        }
    }
    JsonPullReader m_reader;
};

// Which required keys a record has seen. A key may repeat: the last one counts.
class RequiredKeys {
public:
    // Reads a required field; null leaves it missing (unless the key comes again).
    template <typename Assign> void read(JsonReader& in, unsigned bit, Assign&& assign) {
        if (in.skipNull()) {
            m_seen &= ~bit;
        } else {
            assign();
            m_seen |= bit;
        }
    }
    void requireAll(unsigned bits) const {
        if ((m_seen & bits) != bits) {
            throw JsonReader::FormError("missing key");
        }
    }

private:
    unsigned m_seen = 0;
};

} // namespace tolvin
