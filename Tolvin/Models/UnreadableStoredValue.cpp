#include "UnreadableStoredValue.h"

#include "Platform/Clock.h"
#include "Platform/Log.h"

#include <cmath>
#include <ctime>

namespace tolvin {

void UnreadableStoredValue::capture(const Defaults& defaults) {
    if (defaults.hasStoredValue(m_key)) {
        m_value = defaults.object(m_key);
    }
}

void UnreadableStoredValue::keepAsideBeforeWrite(Platform& platform, Defaults& defaults) {
    if (!m_value) {
        return;
    }
    const double now = platform.clock ? platform.clock->now() : 0.0;
    std::string aside = datedKey(m_key, now);
    for (int n = 2; defaults.hasStoredValue(aside); ++n) {
        aside = datedKey(m_key, now) + "-" + std::to_string(n);
    }
    defaults.set(aside, *m_value);
    m_value.reset();
    // Stored before the key is overwritten, so the log says whether it really was.
    const bool stored = defaults.synchronize();
    if (!platform.log) {
        return;
    }
    const std::string what =
        "the unreadable value of \"" + m_key + "\" aside under \"" + aside + "\"";
    if (stored) {
        platform.log->error(m_logCategory, "Kept " + what);
    } else {
        platform.log->error(m_logCategory,
                            "Couldn't save " + what +
                                "; the stored value stays as it was until a save succeeds");
    }
}

std::string UnreadableStoredValue::datedKey(const std::string& key, double secondsSince2001) {
    const double unixTime = secondsSince2001 + kReferenceDateUnixOffset;
    const std::time_t t = std::isfinite(unixTime) && std::fabs(unixTime) < 1e15
                              ? static_cast<std::time_t>(std::floor(unixTime))
                              : 0;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    return key + ".unreadable-" + stamp;
}

} // namespace tolvin
