#include "TimeIntervalFormatting.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tolvin {

std::int64_t truncatedSeconds(double seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (seconds >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (seconds <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(seconds);
}

std::string formattedCompact(double seconds) {
    const std::int64_t s = truncatedSeconds(seconds);
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s % 3600) / 60;
    char out[64];
    if (s < 3600) {
        std::snprintf(out, sizeof out, "%" PRId64 "m", m);
    } else if (s % 3600 < 60) {
        std::snprintf(out, sizeof out, "%" PRId64 "h", h);
    } else {
        std::snprintf(out, sizeof out, "%" PRId64 "h %" PRId64 "m", h, m);
    }
    return out;
}

std::string formattedClock(std::int64_t seconds, bool padMinutes) {
    const std::int64_t s = seconds < 0 ? 0 : seconds;
    const std::int64_t h = s / 3600;
    const std::int64_t m = (s % 3600) / 60;
    const std::int64_t sec = s % 60;
    char out[64];
    if (s < 3600) {
        std::snprintf(out, sizeof out,
                      padMinutes ? "%02" PRId64 ":%02" PRId64 : "%" PRId64 ":%02" PRId64, m, sec);
    } else {
        std::snprintf(out, sizeof out, "%" PRId64 ":%02" PRId64 ":%02" PRId64, h, m, sec);
    }
    return out;
}

} // namespace tolvin
