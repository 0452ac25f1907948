#include "BridgeMessage.h"

#include "BridgeProtocol.h"

#include <limits>

namespace tolvin::bridge {

namespace {

using nlohmann::json;

constexpr std::int64_t kMaxId = std::numeric_limits<std::int32_t>::max();

std::optional<std::int64_t> integer(const json& object, const char* key, std::int64_t low,
                                    std::int64_t high) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(high)) {
            return std::nullopt;
        }
        value = static_cast<std::int64_t>(u);
    } else {
        value = it->get<std::int64_t>();
    }
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> int32(const json& object, const char* key) {
    const auto value = integer(object, key, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// A key that must be there, holding an int32 or null.
bool optionalInt32(const json& object, const char* key, std::optional<std::int32_t>& out) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return false;
    }
    if (it->is_null()) {
        out.reset();
        return true;
    }
    out = int32(object, key);
    return out.has_value();
}

const json* member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

json orNull(const std::optional<std::int32_t>& value) {
    return value ? json(*value) : json(nullptr);
}

std::optional<FrontTab> frontTab(const json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    FrontTab tab;
    const auto window = int32(value, "windowId");
    if (!window || !optionalInt32(value, "tabId", tab.tabId) ||
        !optionalInt32(value, "tabIndex", tab.tabIndex)) {
        return std::nullopt;
    }
    tab.windowId = *window;
    const json* url = member(value, "url");
    if (!url || !(url->is_null() || url->is_string())) {
        return std::nullopt;
    }
    if (url->is_string()) {
        tab.url = url->get<std::string>();
    }
    return tab;
}

std::optional<TabTarget> tabTarget(const json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    TabTarget target;
    const auto window = int32(value, "windowId");
    if (!window) {
        return std::nullopt;
    }
    target.windowId = *window;
    if (value.contains("tabId")) {
        target.tabId = int32(value, "tabId");
        if (!target.tabId || value.contains("tabIndex")) {
            return std::nullopt;
        }
    } else {
        target.tabIndex = int32(value, "tabIndex");
        if (!target.tabIndex || *target.tabIndex < 1) {
            return std::nullopt;
        }
    }
    return target;
}

} // namespace

BridgeMessage BridgeMessage::hello(std::int64_t pid, std::string executable) {
    BridgeMessage m;
    m.kind = Kind::Hello;
    m.version = kProtocolVersion;
    m.browserPid = pid;
    m.browserExecutable = std::move(executable);
    return m;
}

BridgeMessage BridgeMessage::read(std::int64_t id) {
    BridgeMessage m;
    m.kind = Kind::Read;
    m.id = id;
    return m;
}

BridgeMessage BridgeMessage::redirect(std::int64_t id, std::vector<TabTarget> tabs) {
    BridgeMessage m;
    m.kind = Kind::Redirect;
    m.id = id;
    m.tabs = std::move(tabs);
    return m;
}

json BridgeMessage::toJson() const {
    switch (kind) {
    case Kind::Hello:
        return {{"type", "hello"},
                {"version", version},
                {"browser", {{"pid", browserPid}, {"exe", browserExecutable}}}};
    case Kind::Read:
        return {{"type", "read"}, {"id", id}};
    case Kind::ReadAnswer: {
        json list = json::array();
        for (const FrontTab& w : windows) {
            list.push_back({{"windowId", w.windowId},
                            {"tabId", orNull(w.tabId)},
                            {"tabIndex", orNull(w.tabIndex)},
                            {"url", w.url ? json(*w.url) : json(nullptr)}});
        }
        return {{"type", "read"}, {"id", id}, {"windows", std::move(list)}};
    }
    case Kind::Redirect: {
        json list = json::array();
        for (const TabTarget& t : tabs) {
            json entry = {{"windowId", t.windowId}};
            if (t.tabId) {
                entry["tabId"] = *t.tabId;
            } else {
                entry["tabIndex"] = t.tabIndex.value_or(1);
            }
            list.push_back(std::move(entry));
        }
        return {{"type", "redirect"}, {"id", id}, {"tabs", std::move(list)}};
    }
    case Kind::RedirectAnswer:
        return {{"type", "redirect"}, {"id", id}, {"errors", errors}};
    case Kind::Error:
        return {{"type", "error"}, {"id", id}, {"message", message}};
    }
    return {};
}

std::string BridgeMessage::encode() const {
    return toJson().dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<BridgeMessage> BridgeMessage::fromJson(const json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const json* type = member(value, "type");
    if (!type || !type->is_string()) {
        return std::nullopt;
    }
    const std::string& name = type->get_ref<const std::string&>();
    BridgeMessage m;
    if (name == "hello") {
        const auto version = integer(value, "version", 1, kMaxId);
        const json* browser = member(value, "browser");
        if (!version || !browser || !browser->is_object()) {
            return std::nullopt;
        }
        const auto pid = integer(*browser, "pid", 1, kMaxId);
        const json* exe = member(*browser, "exe");
        if (!pid || !exe || !exe->is_string()) {
            return std::nullopt;
        }
        m.kind = Kind::Hello;
        m.version = static_cast<int>(*version);
        m.browserPid = *pid;
        m.browserExecutable = exe->get<std::string>();
        return m;
    }
    const auto id = integer(value, "id", 0, kMaxId);
    if (!id) {
        return std::nullopt;
    }
    m.id = *id;
    if (name == "read") {
        const json* windows = member(value, "windows");
        if (!windows) {
            m.kind = Kind::Read;
            return m;
        }
        if (!windows->is_array()) {
            return std::nullopt;
        }
        m.kind = Kind::ReadAnswer;
        m.windows.reserve(windows->size());
        for (const json& entry : *windows) {
            auto tab = frontTab(entry);
            if (!tab) {
                return std::nullopt;
            }
            m.windows.push_back(std::move(*tab));
        }
        return m;
    }
    if (name == "redirect") {
        const json* tabs = member(value, "tabs");
        const json* errors = member(value, "errors");
        if ((tabs == nullptr) == (errors == nullptr)) {
            return std::nullopt;
        }
        if (tabs) {
            if (!tabs->is_array()) {
                return std::nullopt;
            }
            m.kind = Kind::Redirect;
            for (const json& entry : *tabs) {
                auto target = tabTarget(entry);
                if (!target) {
                    return std::nullopt;
                }
                m.tabs.push_back(*target);
            }
            return m;
        }
        if (!errors->is_array()) {
            return std::nullopt;
        }
        m.kind = Kind::RedirectAnswer;
        for (const json& entry : *errors) {
            if (!entry.is_string()) {
                return std::nullopt;
            }
            m.errors.push_back(entry.get<std::string>());
        }
        return m;
    }
    if (name == "error") {
        const json* text = member(value, "message");
        if (!text || !text->is_string()) {
            return std::nullopt;
        }
        m.kind = Kind::Error;
        m.message = text->get<std::string>();
        return m;
    }
    return std::nullopt;
}

std::optional<json> BridgeMessage::parseJson(std::string_view payload) {
    json value = json::parse(payload.begin(), payload.end(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::optional<BridgeMessage> BridgeMessage::decode(std::string_view payload) {
    const auto value = parseJson(payload);
    if (!value) {
        return std::nullopt;
    }
    return fromJson(*value);
}

} // namespace tolvin::bridge
