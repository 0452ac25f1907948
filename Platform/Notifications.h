#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tolvin {

enum class NotificationSound { None, Default };

struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string body;
    NotificationSound sound = NotificationSound::None;
};

// The user-notification centre. Completion handlers may run later, from the run loop.
class Notifications {
public:
    virtual ~Notifications() = default;
    // error: a description when the request failed.
    virtual void requestAuthorization(
        bool alert, bool sound,
        std::function<void(bool granted, std::optional<std::string> error)> completion) = 0;
    virtual void add(const NotificationRequest& request,
                     std::function<void(std::optional<std::string> error)> completion) = 0;
};

} // namespace tolvin
