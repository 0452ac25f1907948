#include "KWinWorkspace.h"

#include "Platform/Log.h"
#include "tolvin-kwin-script.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace tolvin {

namespace {

constexpr const char* kKWinService = "org.kde.KWin";
constexpr int kPollQuietMs = 10000; // well inside the bus's 25 s call timeout

std::optional<QJsonValue> parse(const QString& json) {
    // Wrapped, so that a bare value (null) parses too.
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson("[" + json.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().at(0);
}

} // namespace

KWinWorkspace::KWinWorkspace(QDBusConnection bus, Log* log, QString marksFile,
                             StartTimeReader startTime, QObject* parent)
    : ReportedWindows(log,
                      marksFile.isEmpty()
                          ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                                QStringLiteral("/tolvin/kwin-minimized-windows")
                          : marksFile,
                      std::move(startTime), parent),
      m_bus(std::move(bus)) {
    m_pollTimeout.setSingleShot(true);
    m_pollTimeout.setInterval(kPollQuietMs);
    connect(&m_pollTimeout, &QTimer::timeout, this, &KWinWorkspace::answerPoll);
    if (!m_bus.registerObject(QString::fromLatin1(kObjectPath), this,
                              QDBusConnection::ExportScriptableSlots)) {
        logError(QStringLiteral("could not export our object for the KWin script"));
        return;
    }
    loadScript();
}

KWinWorkspace::~KWinWorkspace() {
    m_commands.clear();
    answerPoll();
    unloadScript();
    m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
    if (!m_scriptFile.isEmpty()) {
        QFile::remove(m_scriptFile);
    }
}

void KWinWorkspace::loadScript() {
    auto* busInterface = m_bus.interface();
    if (!busInterface) {
        return;
    }
    m_kwinOwner = busInterface->serviceOwner(QString::fromLatin1(kKWinService)).value();
    if (m_kwinOwner.isEmpty()) {
        logError(QStringLiteral("KWin is not on the session bus"));
        return;
    }
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(runtime + QStringLiteral("/tolvin"));
    m_scriptFile = runtime + QStringLiteral("/tolvin/kwin-script-%1.js").arg(::getpid());
    QSaveFile file(m_scriptFile);
    const QByteArray header = "const tolvinService = \"" + m_bus.baseService().toUtf8() +
                              "\";\nconst tolvinPath = \"" + kObjectPath + "\";\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(header) < 0 || file.write(kKWinScript) < 0 ||
        !file.commit()) {
        logError(QStringLiteral("could not write the KWin script to %1").arg(m_scriptFile));
        return;
    }
    const auto call = [this](const QString& method, const QVariantList& args) {
        auto message = QDBusMessage::createMethodCall(
            QString::fromLatin1(kKWinService), QStringLiteral("/Scripting"),
            QStringLiteral("org.kde.kwin.Scripting"), method);
        message.setArguments(args);
        return m_bus.call(message, QDBus::Block, 5000);
    };
    // A script left behind by a process of ours that crashed.
    const auto loaded = call(QStringLiteral("isScriptLoaded"), {QString::fromLatin1(kPluginName)});
    if (loaded.type() == QDBusMessage::ReplyMessage && !loaded.arguments().isEmpty() &&
        loaded.arguments().front().toBool()) {
        call(QStringLiteral("unloadScript"), {QString::fromLatin1(kPluginName)});
    }
    const auto reply =
        call(QStringLiteral("loadScript"), {m_scriptFile, QString::fromLatin1(kPluginName)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        reply.arguments().front().toInt() < 0) {
        logError(QStringLiteral("KWin did not load our script: %1").arg(reply.errorMessage()));
        return;
    }
    m_loaded = true;
    call(QStringLiteral("start"), {});
}

void KWinWorkspace::unloadScript() {
    if (!m_loaded) {
        return;
    }
    m_loaded = false;
    auto message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kKWinService), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
    message.setArguments({QString::fromLatin1(kPluginName)});
    m_bus.call(message, QDBus::Block, 5000);
}

bool KWinWorkspace::waitUntilListed(int milliseconds) {
    if (!m_loaded) {
        return isConnected();
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    m_onListed = [&loop] { loop.quit(); };
    deadline.start(milliseconds);
    if (!isConnected()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_onListed = nullptr;
    return isConnected();
}

bool KWinWorkspace::fromKWin() {
    const QString sender = message().service();
    if (!m_kwinOwner.isEmpty() && sender == m_kwinOwner) {
        return true;
    }
    // KWin may have restarted under a new name.
    if (auto* busInterface = m_bus.interface()) {
        m_kwinOwner = busInterface->serviceOwner(QString::fromLatin1(kKWinService)).value();
    }
    if (!m_kwinOwner.isEmpty() && sender == m_kwinOwner) {
        return true;
    }
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only KWin may call this"));
    return false;
}

void KWinWorkspace::windowsListed(const QString& json) {
    if (!fromKWin()) {
        return;
    }
    const auto value = parse(json);
    if (!value || !value->isObject()) {
        return;
    }
    const auto object = value->toObject();
    replaceAll(object.value(QStringLiteral("windows")).toArray(),
               object.value(QStringLiteral("active")).toString());
    if (m_onListed) {
        m_onListed();
    }
}

void KWinWorkspace::windowAdded(const QString& json) {
    if (!fromKWin()) {
        return;
    }
    const auto value = parse(json);
    if (value && value->isObject()) {
        windowReported(value->toObject());
    }
}

void KWinWorkspace::windowActivated(const QString& json) {
    if (!fromKWin()) {
        return;
    }
    const auto value = parse(json);
    if (value) {
        ReportedWindows::windowActivated(value->isObject() ? std::optional(value->toObject())
                                                           : std::nullopt);
    }
}

void KWinWorkspace::windowChanged(const QString& json) {
    if (!fromKWin()) {
        return;
    }
    const auto value = parse(json);
    if (value && value->isObject()) {
        windowReported(value->toObject());
    }
}

void KWinWorkspace::windowRemoved(const QString& json) {
    if (!fromKWin()) {
        return;
    }
    const auto value = parse(json);
    if (value && value->isObject()) {
        removeWindow(value->toObject().value(QStringLiteral("id")).toString());
    }
}

QString KWinWorkspace::nextCommands() {
    if (!fromKWin()) {
        return {};
    }
    answerPoll(); // at most one waiting call
    setDelayedReply(true);
    m_poll = message();
    if (!m_commands.empty()) {
        answerPoll();
    } else {
        m_pollTimeout.start();
    }
    return {};
}

void KWinWorkspace::answerPoll() {
    m_pollTimeout.stop();
    if (!m_poll) {
        return;
    }
    QJsonArray list;
    for (const auto& [id, action] : m_commands) {
        list.append(QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("action"), QString::fromLatin1(action)}});
    }
    m_commands.clear();
    m_bus.send(
        m_poll->createReply(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    m_poll.reset();
}

void KWinWorkspace::queue(const QString& id, const char* action) {
    m_commands.emplace_back(id, action);
    if (m_poll) {
        answerPoll();
    }
}

} // namespace tolvin
