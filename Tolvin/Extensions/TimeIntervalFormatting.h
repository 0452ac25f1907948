#pragma once

#include <cstdint>
#include <string>

namespace tolvin {

// Minutes under an hour ("25m"), else hours with any remaining minutes ("1h 30m").
// Not-a-number gives "0m"; infinities and values beyond 64 bits saturate.
std::string formattedCompact(double seconds);

// "%d:%02d" (or "%02d:%02d" with padded minutes) under an hour, else "%d:%02d:%02d".
// Negative values are written as 0.
std::string formattedClock(std::int64_t seconds, bool padMinutes);

// A stored double to whole seconds, toward zero: defined for every input
// (NaN is 0, out-of-range values saturate).
std::int64_t truncatedSeconds(double seconds);

} // namespace tolvin
