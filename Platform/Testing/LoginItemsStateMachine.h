#pragma once

#include "Platform/LoginItems.h"

#include <optional>
#include <string>

namespace tolvin::testing {

// The login item's status as a small state machine, with injectable failures.
class LoginItemsStateMachine : public LoginItems {
public:
    LoginItemStatus current = LoginItemStatus::NotRegistered;
    // When set, the next register/unregister throws this text and changes nothing.
    std::optional<std::string> registerError;
    std::optional<std::string> unregisterError;

    mutable int statusCalls = 0;
    int registerCalls = 0;
    int unregisterCalls = 0;
    int openSettingsCalls = 0;

    LoginItemStatus status() const override {
        ++statusCalls;
        return current;
    }
    void registerItem() override {
        ++registerCalls;
        if (registerError) {
            throw LoginItemError(*registerError);
        }
        current = LoginItemStatus::Enabled;
    }
    void unregisterItem() override {
        ++unregisterCalls;
        if (unregisterError) {
            throw LoginItemError(*unregisterError);
        }
        current = LoginItemStatus::NotRegistered;
    }
    void openLoginItemsSettings() override { ++openSettingsCalls; }
};

} // namespace tolvin::testing
