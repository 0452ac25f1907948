#pragma once

#include "ActiveTab.h"
#include "Browser.h"
#include "Platform/AppleScript.h"
#include "Platform/LifetimeGuard.h"
#include "Platform/Platform.h"
#include "Platform/RunLoop.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tolvin {

// While websites are blocked, checks the running supported browsers every two
// seconds and points their front tabs on a blocked site at "about:blank".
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
    // The form in which a normalised domain meets the hosts browsers report:
    // ASCII ("bücher.de" gives "xn--bcher-kva.de"), without a final root dot;
    // the domain itself when it is no host name. Two sites are the same site
    // when their forms are equal.
    static std::string asciiDomain(const std::string& domain);
    // A domain as it is shown to the user: international names in Unicode
    // ("xn--bcher-kva.de" gives "bücher.de"); the domain itself when it is no
    // international name.
    static std::string displayDomain(const std::string& domain);

private:
    using TabSet = std::unordered_set<ActiveTab, ActiveTabHash>;

    void updateMonitoring();
    void checkAllBrowsers();
    std::optional<std::string> blockTabs(const Browser& browser);
    std::optional<std::vector<ActiveTab>> activeTabs(const Browser& browser);
    AppleScript* activeTabScript(const Browser& browser);
    std::optional<EventDescriptor> run(AppleScript& script, const std::string& verb,
                                       const Browser& browser);
    void redirect(const std::vector<ActiveTab>& tabs, const Browser& browser);
    const std::string* matchingDomain(const std::string& lowercasedHost) const;

    Platform& m_platform;
    // The blocked domains in their ASCII form (asciiDomain).
    std::unordered_set<std::string> blockedWebsites;
    TimerHandle monitoringTimer;
    std::map<std::string, std::unique_ptr<AppleScript>> compiledScripts;
    std::map<std::string, TabSet> flaggedTabs;
    // Last: the check timer's block does nothing once the blocker is going.
    LifetimeGuard m_lifetime;
};

} // namespace tolvin
