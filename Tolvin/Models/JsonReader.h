#pragma once

#include "Platform/Defaults.h"
#include "Uuid.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvin {

// Strict reading of the stored records: every required key present with a
// value of its JSON type; a missing key and null both leave an optional absent;
// unknown keys are ignored.
class JsonReader {
public:
    using Value = nlohmann::json;

    class FormError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    class Object {
    public:
        explicit Object(const Value& value);
        void require(const char* key, const std::function<void(const Value&)>& read) const;
        void optional(const char* key, const std::function<void(const Value&)>& read) const;

    private:
        const Value& m_value;
    };

    static const std::string& string(const Value& value);
    static double number(const Value& value);
    static std::int64_t int64(const Value& value);
    static bool boolean(const Value& value);
    static Uuid uuid(const Value& value);
    static std::vector<std::string> strings(const Value& value);
    static const Value::array_t& array(const Value& value);

    // Parses the bytes and reads the root; nothing on any failure.
    template <typename T, typename Read>
    static std::optional<T> decode(const Data& bytes, Read&& read) {
        const Value root = Value::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (root.is_discarded()) {
            return std::nullopt;
        }
        try {
            return std::optional<T>(read(root));
        } catch (const FormError&) {
            return std::nullopt;
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

} // namespace tolvin
