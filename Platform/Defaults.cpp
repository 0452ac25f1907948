#include "Defaults.h"

#include <cmath>
#include <limits>

namespace tolvin {

namespace {
std::int64_t clampToInt64(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value >= 9.2233720368547758e18) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -9.2233720368547758e18) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

bool textIsTrue(const std::string& text) {
    return text == "true" || text == "YES" || text == "yes" || text == "1" || text == "TRUE";
}
} // namespace

bool Defaults::boolForKey(const std::string& key) const {
    const auto value = object(key);
    if (!value) {
        return false;
    }
    if (const auto* b = std::get_if<bool>(&*value)) {
        return *b;
    }
    if (const auto* i = std::get_if<std::int64_t>(&*value)) {
        return *i != 0;
    }
    if (const auto* d = std::get_if<double>(&*value)) {
        return *d != 0.0 && !std::isnan(*d);
    }
    if (const auto* s = std::get_if<std::string>(&*value)) {
        return textIsTrue(*s);
    }
    return false;
}

double Defaults::doubleForKey(const std::string& key) const {
    const auto value = object(key);
    if (!value) {
        return 0.0;
    }
    if (const auto* b = std::get_if<bool>(&*value)) {
        return *b ? 1.0 : 0.0;
    }
    if (const auto* i = std::get_if<std::int64_t>(&*value)) {
        return static_cast<double>(*i);
    }
    if (const auto* d = std::get_if<double>(&*value)) {
        return *d;
    }
    if (const auto* s = std::get_if<std::string>(&*value)) {
        try {
            std::size_t used = 0;
            const double parsed = std::stod(*s, &used);
            return used == s->size() ? parsed : 0.0;
        } catch (...) {
            return 0.0;
        }
    }
    return 0.0;
}

std::int64_t Defaults::integerForKey(const std::string& key) const {
    const auto value = object(key);
    if (!value) {
        return 0;
    }
    if (const auto* i = std::get_if<std::int64_t>(&*value)) {
        return *i;
    }
    return clampToInt64(doubleForKey(key));
}

std::optional<std::string> Defaults::stringForKey(const std::string& key) const {
    const auto value = object(key);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* s = std::get_if<std::string>(&*value)) {
        return *s;
    }
    return std::nullopt;
}

std::optional<Data> Defaults::dataForKey(const std::string& key) const {
    const auto value = object(key);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* d = std::get_if<Data>(&*value)) {
        return *d;
    }
    return std::nullopt;
}

} // namespace tolvin
