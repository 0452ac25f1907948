#include "ReportedWindows.h"

#include "Platform/Linux/X11/DesktopEntryMatcher.h"
#include "Platform/Linux/X11/X11ClientModel.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QSaveFile>
#include <algorithm>

namespace tolvin {

namespace {

constexpr int kPollQuietMs = 10000; // well inside the bus's 25 s call timeout

std::optional<std::string> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

} // namespace

// One process's windows. Its names are fixed when it is first seen; the state
// questions go to the live workspace.
class ReportedRunningApplication : public RunningApplication {
public:
    ReportedRunningApplication(ApplicationIdentity identity, DesktopEntryMatcher::Naming naming,
                               QPointer<ReportedWindows> workspace)
        : m_identity(identity), m_naming(std::move(naming)), m_workspace(std::move(workspace)) {}

    ApplicationIdentity identity() const override { return m_identity; }
    std::optional<std::string> localizedName() const override { return m_naming.localizedName; }
    std::optional<std::string> bundleIdentifier() const override {
        return m_naming.bundleIdentifier;
    }
    int processIdentifier() const override { return m_identity.pid; }
    bool isHidden() const override { return m_workspace && m_workspace->isHidden(m_identity); }
    bool isActive() const override { return m_workspace && m_workspace->isActive(m_identity); }
    bool isTerminated() const override {
        return !m_workspace || m_workspace->isTerminated(m_identity);
    }
    bool hide() override { return m_workspace && m_workspace->hide(m_identity); }
    bool unhide() override { return m_workspace && m_workspace->unhide(m_identity); }

private:
    ApplicationIdentity m_identity;
    DesktopEntryMatcher::Naming m_naming;
    QPointer<ReportedWindows> m_workspace;
};

ReportedWindows::ReportedWindows(Log* log, QString marksFile, StartTimeReader startTime,
                                 QObject* parent)
    : QObject(parent), m_log(log), m_marksFile(std::move(marksFile)),
      m_startTime(startTime ? std::move(startTime)
                            : StartTimeReader(&X11ClientModel::procStartTime)) {
    loadMarks();
}

ReportedWindows::~ReportedWindows() = default;

void ReportedWindows::replaceAll(const QJsonArray& windows, const QString& active) {
    // The current windows are not announced as launched.
    m_listed = false;
    Changes changes;
    for (const auto& item : windows) {
        if (item.isObject()) {
            update(item.toObject(), changes);
        }
    }
    m_activeWindow = active;
    m_listed = true;
    // Marks of windows that are gone.
    if (!m_storedMarks.empty()) {
        m_storedMarks.clear();
        storeMarks();
    }
}

void ReportedWindows::windowReported(const QJsonObject& description) {
    Changes changes;
    update(description, changes);
    announce(changes);
}

void ReportedWindows::windowActivated(const std::optional<QJsonObject>& description) {
    Changes changes;
    if (!description) {
        m_activeWindow.clear();
        return;
    }
    if (const auto id = update(*description, changes)) {
        setActive(*id, changes);
    }
    announce(changes);
}

void ReportedWindows::logError(const QString& message) const {
    if (m_log) {
        m_log->error("AppBlocker", message.toStdString());
    }
}

std::optional<QString> ReportedWindows::update(const QJsonObject& d, Changes& changes) {
    const QString id = d.value(QStringLiteral("id")).toString();
    if (id.isEmpty()) {
        return std::nullopt;
    }
    const bool minimized = d.value(QStringLiteral("minimized")).toBool();
    if (const auto it = m_windows.find(id); it != m_windows.end()) {
        it->second.minimized = minimized;
        if (!minimized) {
            // Shown again by someone else: no longer ours to restore.
            if (it->second.minimizedByUs) {
                it->second.minimizedByUs = false;
                storeMarks();
            }
        }
        return id;
    }
    const int pid = d.value(QStringLiteral("pid")).toInt();
    const QString desktopFile = d.value(QStringLiteral("desktopFileName")).toString();
    const QString resourceClass = d.value(QStringLiteral("resourceClass")).toString();
    const QString resourceName = d.value(QStringLiteral("resourceName")).toString();
    ApplicationIdentity owner;
    const auto start = pid > 0 ? m_startTime(pid) : std::nullopt;
    if (pid > 0 && start) {
        owner = {pid, *start};
    } else {
        // No live local process to name: the window is its own application.
        owner = {0, std::hash<std::string>()(id.toStdString())};
    }
    Window window{owner, minimized, false};
    if (m_storedMarks.erase(id) && minimized) {
        window.minimizedByUs = true;
    }
    m_windows.emplace(id, window);
    auto& app = m_apps[owner];
    if (!app.handle) {
        // A native window's app id is its desktop file name; an XWayland
        // window is named by its class, as on X11.
        DesktopEntryMatcher::Facts facts;
        if (!desktopFile.isEmpty()) {
            facts.wmClass = desktopFile.toStdString();
            facts.wmInstance = nonEmpty(resourceClass);
        } else {
            facts.wmClass = nonEmpty(resourceClass);
            facts.wmInstance = nonEmpty(resourceName);
        }
        facts.executables = X11ClientModel::executablesOf(owner.pid);
        auto naming = DesktopEntryMatcher::resolve(m_catalog.items(), facts,
                                                   DesktopEntry::environmentLocale());
        app.handle = std::make_shared<ReportedRunningApplication>(owner, std::move(naming),
                                                                  QPointer<ReportedWindows>(this));
        if (m_listed) {
            changes.launched.push_back(app.handle);
        }
    }
    app.windows.push_back(id);
    return id;
}

void ReportedWindows::removeWindow(const QString& id) {
    const auto it = m_windows.find(id);
    if (it == m_windows.end()) {
        return;
    }
    const auto owner = it->second.owner;
    const bool marked = it->second.minimizedByUs;
    m_windows.erase(it);
    if (const auto app = m_apps.find(owner); app != m_apps.end()) {
        std::erase(app->second.windows, id);
        if (app->second.windows.empty()) {
            m_apps.erase(app);
        }
    }
    if (m_activeWindow == id) {
        m_activeWindow.clear();
    }
    if (marked) {
        storeMarks();
    }
}

void ReportedWindows::setActive(const QString& id, Changes& changes) {
    m_activeWindow = id;
    const auto it = m_windows.find(id);
    if (it == m_windows.end()) {
        return;
    }
    if (const auto app = m_apps.find(it->second.owner); app != m_apps.end()) {
        changes.activated.push_back(app->second.handle);
    }
}

void ReportedWindows::announce(const Changes& changes) {
    // A handler may destroy the workspace; stop announcing if it does.
    QPointer<ReportedWindows> self(this);
    for (const auto& app : changes.launched) {
        m_didLaunch.notify(app);
        if (!self) {
            return;
        }
    }
    for (const auto& app : changes.activated) {
        m_didActivate.notify(app);
        if (!self) {
            return;
        }
    }
}

std::vector<RunningApplicationPtr> ReportedWindows::runningApplications() const {
    std::vector<RunningApplicationPtr> out;
    out.reserve(m_apps.size());
    for (const auto& [id, app] : m_apps) {
        out.push_back(app.handle);
    }
    return out;
}

RunningApplicationPtr ReportedWindows::frontmostApplication() const {
    const auto it = m_windows.find(m_activeWindow);
    if (it == m_windows.end()) {
        return nullptr;
    }
    const auto app = m_apps.find(it->second.owner);
    return app == m_apps.end() ? nullptr : app->second.handle;
}

Subscription
ReportedWindows::observeDidLaunchApplication(std::function<void(RunningApplicationPtr)> handler) {
    return m_didLaunch.subscribe(std::move(handler));
}

Subscription
ReportedWindows::observeDidActivateApplication(std::function<void(RunningApplicationPtr)> handler) {
    return m_didActivate.subscribe(std::move(handler));
}

bool ReportedWindows::isHidden(const ApplicationIdentity& id) const {
    const auto app = m_apps.find(id);
    if (app == m_apps.end() || app->second.windows.empty()) {
        return false;
    }
    return std::all_of(app->second.windows.begin(), app->second.windows.end(),
                       [this](const QString& w) { return m_windows.at(w).minimized; });
}

bool ReportedWindows::isActive(const ApplicationIdentity& id) const {
    const auto it = m_windows.find(m_activeWindow);
    return it != m_windows.end() && it->second.owner == id && !it->second.minimized;
}

bool ReportedWindows::isTerminated(const ApplicationIdentity& id) const {
    return !m_apps.contains(id);
}

bool ReportedWindows::hide(const ApplicationIdentity& id) {
    const auto app = m_apps.find(id);
    if (app == m_apps.end() || !canCommand()) {
        return false;
    }
    std::vector<QString> hiding;
    for (const auto& w : app->second.windows) {
        auto& window = m_windows.at(w);
        // A window the user minimised before stays theirs: unhide() leaves it.
        if (!window.minimized) {
            window.minimized = true;
            window.minimizedByUs = true;
            hiding.push_back(w);
        }
    }
    // The marks are stored first, so a window is never minimised unrecorded.
    storeMarks();
    for (const auto& w : hiding) {
        requestMinimize(w);
    }
    return true;
}

bool ReportedWindows::unhide(const ApplicationIdentity& id) {
    const auto app = m_apps.find(id);
    if (app == m_apps.end() || !canCommand()) {
        return false;
    }
    bool changed = false;
    for (const auto& w : app->second.windows) {
        auto& window = m_windows.at(w);
        if (window.minimizedByUs) {
            window.minimizedByUs = false;
            window.minimized = false;
            changed = true;
            requestRestore(w);
        }
    }
    if (changed) {
        storeMarks();
    }
    return true;
}

void ReportedWindows::loadMarks() {
    QFile file(m_marksFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    while (!file.atEnd() && m_storedMarks.size() < 4096) {
        const QString line = QString::fromUtf8(file.readLine(256)).trimmed();
        if (!line.isEmpty()) {
            m_storedMarks.insert(line);
        }
    }
}

void ReportedWindows::storeMarks() {
    QByteArray text;
    for (const auto& [id, window] : m_windows) {
        if (window.minimizedByUs) {
            text += id.toUtf8() + '\n';
        }
    }
    for (const auto& id : m_storedMarks) {
        text += id.toUtf8() + '\n';
    }
    if (text.isEmpty()) {
        QFile::remove(m_marksFile);
        return;
    }
    QDir().mkpath(QFileInfo(m_marksFile).absolutePath());
    QSaveFile file(m_marksFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit()) {
        logError(QStringLiteral("could not store the windows we minimised in %1").arg(m_marksFile));
    }
}

} // namespace tolvin
