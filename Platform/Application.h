#pragma once

namespace tolvin {

// The running application itself.
class Application {
public:
    virtual ~Application() = default;
    // Brings this application to the front.
    virtual void activate(bool ignoringOtherApps) = 0;
};

} // namespace tolvin
