#include "WebsiteBlockerService.h"

#include "BlockAlertPresenting.h"
#include "BrowserScripts.h"
#include "DomainNames.h"
#include "Platform/Log.h"
#include "Platform/TextServices.h"
#include "Platform/Workspace.h"
#include "Tolvin/Extensions/StringTrimming.h"
#include "WebAddress.h"

namespace tolvin {

namespace {

constexpr const char* kLogCategory = "WebsiteBlocker";
constexpr double kCheckInterval = 2.0;

std::string lowercased(const Platform& platform, const std::string& text) {
    return platform.text ? platform.text->lowercased(text) : text;
}

// A host name's final dot names the root: "example.com." is "example.com".
void dropRootDot(std::string& host) {
    if (host.size() > 1 && host.back() == '.') {
        host.pop_back();
    }
}

} // namespace

WebsiteBlockerService::WebsiteBlockerService(Platform& platform) : m_platform(platform) {}

WebsiteBlockerService::~WebsiteBlockerService() {
    if (monitoringTimer) {
        monitoringTimer->invalidate();
    }
}

void WebsiteBlockerService::blockWebsite(const std::string& site) {
    const std::string domain = normalizeDomain(site);
    if (domain.empty()) {
        return;
    }
    blockedWebsites.insert(asciiDomain(domain));
    updateMonitoring();
}

void WebsiteBlockerService::unblockAll() {
    blockedWebsites.clear();
    flaggedTabs.clear();
    updateMonitoring();
}

std::string WebsiteBlockerService::normalizeDomain(const std::string& text) {
    const std::string trimmedText = trimmingWhitespaceAndNewlines(text);
    if (trimmedText.empty()) {
        return "";
    }
    auto host = WebAddress::hostOf(trimmedText);
    if (!host) {
        host = WebAddress::hostOf("https://" + trimmedText);
    }
    std::string domain = lowercased(Platform::current(), host.value_or(trimmedText));
    if (domain.starts_with("www.")) {
        domain.erase(0, 4);
    }
    if (host) {
        dropRootDot(domain);
    }
    return domain;
}

std::string WebsiteBlockerService::asciiDomain(const std::string& domain) {
    std::string ascii = WebAddress::serializeHost(domain).value_or(domain);
    dropRootDot(ascii);
    return ascii;
}

std::string WebsiteBlockerService::displayDomain(const std::string& domain) {
    return DomainNames::toUnicode(domain).value_or(domain);
}

void WebsiteBlockerService::updateMonitoring() {
    if (!blockedWebsites.empty()) {
        if (monitoringTimer || !m_platform.runLoop) {
            return;
        }
        monitoringTimer = m_platform.runLoop->scheduleRepeating(
            kCheckInterval, m_lifetime.guarded([this] { checkAllBrowsers(); }));
        return;
    }
    if (monitoringTimer) {
        monitoringTimer->invalidate();
        monitoringTimer.reset();
    }
}

void WebsiteBlockerService::checkAllBrowsers() {
    if (!m_platform.workspace) {
        return;
    }
    std::unordered_set<std::string> running;
    for (const auto& app : m_platform.workspace->runningApplications()) {
        if (app) {
            if (auto bundleId = app->bundleIdentifier()) {
                running.insert(std::move(*bundleId));
            }
        }
    }
    for (const Browser& browser : BrowserScripts::browsers()) {
        if (!running.contains(browser.bundleId)) {
            continue;
        }
        if (const auto domain = blockTabs(browser)) {
            if (BlockAlertPresenting* presenter = BlockAlertPresenting::shared()) {
                presenter->presentBlocked(displayDomain(*domain), BlockTarget::Site);
            }
        }
    }
}

const std::string* WebsiteBlockerService::matchingDomain(const std::string& host) const {
    // Equal to a blocked domain, or ending with "." and one: try the host and
    // each suffix that follows a dot.
    if (const auto it = blockedWebsites.find(host); it != blockedWebsites.end()) {
        return &*it;
    }
    for (std::size_t dot = host.find('.'); dot != std::string::npos;
         dot = host.find('.', dot + 1)) {
        if (const auto it = blockedWebsites.find(host.substr(dot + 1));
            it != blockedWebsites.end()) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<std::string> WebsiteBlockerService::blockTabs(const Browser& browser) {
    const auto tabs = activeTabs(browser);
    if (!tabs) {
        return std::nullopt;
    }
    const TabSet previous = [&] {
        const auto it = flaggedTabs.find(browser.bundleId);
        return it != flaggedTabs.end() ? it->second : TabSet();
    }();

    std::vector<ActiveTab> matched;
    std::vector<const std::string*> domains;
    for (const ActiveTab& tab : *tabs) {
        auto address = WebAddress::parse(tab.url);
        if (!address || !address->host) {
            continue;
        }
        // Other schemes' hosts keep their case.
        std::string& host = address->serializedHost;
        for (char& c : host) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        }
        dropRootDot(host);
        if (host.empty()) {
            continue;
        }
        if (const std::string* domain = matchingDomain(host)) {
            matched.push_back(tab);
            domains.push_back(domain);
        }
    }
    flaggedTabs[browser.bundleId] = TabSet(matched.begin(), matched.end());
    if (matched.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> announced;
    for (std::size_t i = 0; i < matched.size(); ++i) {
        if (!previous.contains(matched[i])) {
            announced = *domains[i];
            break;
        }
    }
    redirect(matched, browser);
    return announced;
}

std::optional<std::vector<ActiveTab>> WebsiteBlockerService::activeTabs(const Browser& browser) {
    AppleScript* script = activeTabScript(browser);
    if (!script) {
        return std::nullopt;
    }
    const auto reply = run(*script, "Reading", browser);
    if (!reply) {
        return std::nullopt;
    }
    return BrowserScripts::parseReply(browser, *reply);
}

AppleScript* WebsiteBlockerService::activeTabScript(const Browser& browser) {
    if (const auto it = compiledScripts.find(browser.bundleId); it != compiledScripts.end()) {
        return it->second.get();
    }
    if (!m_platform.scripts) {
        return nullptr;
    }
    std::unique_ptr<AppleScript> script =
        m_platform.scripts->create(BrowserScripts::readScriptText(browser));
    if (!script) {
        return nullptr;
    }
    ScriptErrorDictionary error;
    if (!script->compile(&error)) {
        if (m_platform.log) {
            m_platform.log->error(kLogCategory, "Compiling " + browser.bundleId +
                                                    " script failed: " + describe(error));
        }
        return nullptr;
    }
    AppleScript* kept = script.get();
    compiledScripts.emplace(browser.bundleId, std::move(script));
    return kept;
}

std::optional<EventDescriptor>
WebsiteBlockerService::run(AppleScript& script, const std::string& verb, const Browser& browser) {
    ScriptErrorDictionary error;
    auto result = script.execute(&error);
    if (result) {
        return result;
    }
    if (m_platform.log) {
        m_platform.log->error(kLogCategory,
                              verb + " " + browser.bundleId + " tabs failed: " + describe(error));
    }
    return std::nullopt;
}

void WebsiteBlockerService::redirect(const std::vector<ActiveTab>& tabs, const Browser& browser) {
    if (!m_platform.scripts) {
        return;
    }
    auto script = m_platform.scripts->create(BrowserScripts::redirectScriptText(browser, tabs));
    if (!script) {
        return;
    }
    run(*script, "Redirecting", browser);
}

} // namespace tolvin
