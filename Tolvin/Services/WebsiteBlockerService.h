#pragma once

// Public surface used by the session manager and the category store. The
// private members are the website blocker's own.

#include "Platform/Platform.h"

#include <string>

namespace tolvin {

class WebsiteBlockerService {
public:
    explicit WebsiteBlockerService(Platform& platform);
    virtual ~WebsiteBlockerService();
    WebsiteBlockerService(const WebsiteBlockerService&) = delete;
    WebsiteBlockerService& operator=(const WebsiteBlockerService&) = delete;

    void blockWebsite(const std::string& site);
    void unblockAll();

    // The website-identity rule (uses Platform::current() for lower case).
    static std::string normalizeDomain(const std::string& text);

private:
    Platform& m_platform;
};

} // namespace tolvin
