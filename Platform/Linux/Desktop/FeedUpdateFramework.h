#pragma once

#include "Platform/UpdateFramework.h"

namespace tolvin {

struct Platform;

// Our own small update checker over the feed named at build time.
class FeedUpdateFramework : public UpdateFramework {
public:
    explicit FeedUpdateFramework(Platform& platform) : m_platform(platform) {}
    std::unique_ptr<UpdateController> startController(const std::string& feedAddress) override;

private:
    Platform& m_platform;
};

} // namespace tolvin
