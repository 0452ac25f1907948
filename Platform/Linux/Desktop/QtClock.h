#pragma once

#include "Platform/Clock.h"

namespace tolvin {

// The system clock for wall time and the steady clock for media time.
class QtClock : public Clock {
public:
    double now() const override;
    double media() const override;
};

} // namespace tolvin
