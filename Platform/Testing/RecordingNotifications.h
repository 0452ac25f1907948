#pragma once

#include "Platform/Notifications.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvin::testing {

// Records requests and answers at once with the configured outcome.
class RecordingNotifications : public Notifications {
public:
    struct AuthorizationRequest {
        bool alert;
        bool sound;
    };

    bool granted = true;
    std::optional<std::string> authorizationError;
    std::optional<std::string> deliveryError;

    std::vector<AuthorizationRequest> authorizationRequests;
    std::vector<NotificationRequest> added;

    void requestAuthorization(
        bool alert, bool sound,
        std::function<void(bool granted, std::optional<std::string> error)> completion) override {
        authorizationRequests.push_back({alert, sound});
        if (completion) {
            completion(authorizationError ? false : granted, authorizationError);
        }
    }

    void add(const NotificationRequest& request,
             std::function<void(std::optional<std::string> error)> completion) override {
        added.push_back(request);
        if (completion) {
            completion(deliveryError);
        }
    }
};

} // namespace tolvin::testing
