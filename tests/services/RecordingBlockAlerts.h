#pragma once

#include "Tolvin/Services/BlockAlertPresenting.h"

#include <ostream>
#include <string>
#include <vector>

namespace tolvin::testing {

// Records the alerts asked for. With oneAtATime, requests while an alert is
// showing are dropped until dismiss(), as the panel does.
class RecordingBlockAlerts : public BlockAlertPresenting {
public:
    struct Alert {
        std::string name;
        BlockTarget type;
        friend bool operator==(const Alert&, const Alert&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Alert& alert) {
            return out << (alert.type == BlockTarget::App ? "app " : "site ") << alert.name;
        }
    };

    void presentBlocked(const std::string& name, BlockTarget type) override {
        ++requests;
        if (oneAtATime && showing) {
            return;
        }
        showing = true;
        shown.push_back({name, type});
    }
    void dismiss() { showing = false; }

    bool oneAtATime = false;
    bool showing = false;
    int requests = 0;
    std::vector<Alert> shown;
};

} // namespace tolvin::testing
