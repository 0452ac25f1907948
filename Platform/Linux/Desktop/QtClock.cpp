#include "QtClock.h"

#include <chrono>

namespace tolvin {

double QtClock::now() const {
    using namespace std::chrono;
    const auto sinceUnixEpoch = duration<double>(system_clock::now().time_since_epoch());
    return sinceUnixEpoch.count() - kReferenceDateUnixOffset;
}

double QtClock::media() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace tolvin
