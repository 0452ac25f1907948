#pragma once

#include "Platform/Log.h"

#include <string>
#include <vector>

namespace tolvin::testing {

class RecordingLog : public Log {
public:
    struct Entry {
        std::string category;
        std::string message;
    };
    void error(const std::string& category, const std::string& message) override {
        errors.push_back({category, message});
    }
    void print(const std::string& line) override { printed.push_back(line); }

    std::vector<Entry> errors;
    std::vector<std::string> printed;
};

} // namespace tolvin::testing
