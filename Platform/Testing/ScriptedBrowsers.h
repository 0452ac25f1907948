#pragma once

#include "Platform/AppleScript.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvin::testing {

// A scripted model of the browsers behind the script layer. It understands
// the two script forms the website blocker sends, addressed with
// tell application id "<bundle id>":
//   the read of every window's front tab (answered with the three lists of
//   window ids, front-tab ids or indexes, and URLs), and
//   a list of "set URL of tab ... of window id ... to "about:blank"" lines,
//   which it applies to its windows.
// Anything else fails to compile. Failures can be injected per browser.
class ScriptedBrowsers : public AppleScriptFactory {
public:
    struct Window {
        EventDescriptor id = EventDescriptor::int32(1);
        // The front tab's id (by-id browsers) or its index (the others).
        EventDescriptor tabId = EventDescriptor::int32(1);
        std::int32_t tabIndex = 1;
        // Absent: the window has no front tab URL (the missing value).
        std::optional<std::string> url;
    };

    struct Browser {
        // The browser's own terms: "active tab" addressed by id, or
        // "current tab" addressed by index.
        std::string activeTab = "active tab";
        bool tabsByID = true;
        bool running = true;
        std::vector<Window> windows;

        // Replaces the read reply when set.
        std::optional<EventDescriptor> reply;
        bool createFails = false;
        std::optional<ScriptErrorDictionary> compileError; // read scripts
        std::optional<ScriptErrorDictionary> readError;
        std::optional<ScriptErrorDictionary> redirectError;

        int creates = 0;
        int compiles = 0;
        int reads = 0;
        int redirects = 0;
        std::vector<std::string> redirectSources;
    };

    ScriptedBrowsers();

    // The browser model for a bundle identifier, made on first use with the
    // terms its family uses ("com.apple.Safari": current tab by index).
    Browser& browser(const std::string& bundleId);
    Window& addWindow(const std::string& bundleId, std::int32_t windowId, std::int32_t tabId,
                      std::optional<std::string> url);

    std::unique_ptr<AppleScript> create(const std::string& source) override;

    // Every source text handed to create(), in order.
    const std::vector<std::string>& sources() const;
    int totalExecutions() const;

    struct Model;

private:
    std::shared_ptr<Model> m_model;
};

} // namespace tolvin::testing
