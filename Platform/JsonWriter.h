#pragma once

#include "Platform/Defaults.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvin {

// Compact JSON text written straight from the values, keys in the order given:
// the one writer of the stored records and of the defaults file. A value JSON
// cannot hold (a non-finite number, text that is not UTF-8) makes the whole
// result fail, so a record that cannot be stored whole is not stored at all.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // Starts a member of the enclosing object.
    JsonWriter& key(std::string_view name);
    // Starts an element of the enclosing array.
    JsonWriter& element();

    JsonWriter& string(std::string_view text);
    JsonWriter& number(double value);
    JsonWriter& integer(std::int64_t value);
    JsonWriter& boolean(bool value);
    JsonWriter& strings(const std::vector<std::string>& texts);

    // The UTF-8 bytes, or nothing when a value could not be written.
    std::optional<Data> finish();
    std::optional<std::string> finishText();

private:
    void separate();
    std::string m_out;
    std::vector<bool> m_first;
    bool m_failed = false;
};

} // namespace tolvin
