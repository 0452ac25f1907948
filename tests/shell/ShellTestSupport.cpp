#include "ShellTestSupport.h"

#include "tests/linux_x11/PrivateDisplay.h"

#include <QDBusConnectionInterface>
#include <QThread>
#include <cstdlib>

namespace tolvin::testing {

StatusImage solidMark() {
    StatusImage image;
    image.width = 20;
    image.height = 15;
    image.render = [](int w, int h) {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), 255);
    };
    return image;
}

QApplication& shellTestApp() {
    static int argc = 1;
    static char name[] = "tolvin-shell-tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

bool usePrivateDisplay(std::string* failure) {
    if (!std::getenv("DISPLAY")) {
        *failure = "needs an X server (run under scripts/with-components)";
        return false;
    }
    static auto* display = new PrivateDisplay;
    *failure = display->failure();
    return display->ok();
}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

void pauseFor(int ms) {
    if (ms > 0) {
        waitUntil([] { return false; }, ms);
    }
}

PrivateBus::PrivateBus() {
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    m_daemon.start();
    if (!m_daemon.waitForStarted(3000)) {
        return;
    }
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains('\n') && timer.elapsed() < 5000) {
        m_daemon.waitForReadyRead(100);
        out += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(out).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const auto& name : m_connections) {
        QDBusConnection::disconnectFromBus(name);
    }
    m_daemon.terminate();
    m_daemon.waitForFinished(2000);
}

QDBusConnection PrivateBus::connect(const QString& name) {
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

QDBusMessage callAndWait(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs) {
    QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    waitUntil([&] { return pending.isFinished(); }, timeoutMs + 500);
    return pending.reply();
}

SignalRecorder::SignalRecorder(QDBusConnection& bus, const QString& service, const QString& path,
                               const QString& interface) {
    // QtDBus takes bus signals' receivers by slot name only.
    bus.connect(service, path, interface, QString(), this, SLOT(record(QDBusMessage)));
}

int SignalRecorder::count(const QString& member) const {
    int n = 0;
    for (const auto& m : messages) {
        n += m.member() == member ? 1 : 0;
    }
    return n;
}

FakeWatcher::FakeWatcher(QDBusConnection bus) : m_bus(std::move(bus)) {
    adaptor = new FakeWatcherAdaptor(this);
}

void FakeWatcher::registerHost() {
    hasHost = true;
    Q_EMIT adaptor->StatusNotifierHostRegistered();
}

FakeWatcher::~FakeWatcher() {
    stop();
}

bool FakeWatcher::start() {
    return m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                QDBusConnection::ExportAdaptors) &&
           m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void FakeWatcher::stop() {
    m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
}

void FakeWatcher::registerItem(const QString& service) {
    registeredServices << service;
    registeringSenders << (calledFromDBus() ? message().service() : QString());
}

FakePortal::FakePortal(QDBusConnection bus, uint scheme)
    : colourScheme(scheme), m_bus(std::move(bus)) {
    new FakePortalSettingsAdaptor(this);
}

FakePortal::~FakePortal() {
    m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

bool FakePortal::start() {
    return m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                QDBusConnection::ExportAdaptors) &&
           m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

void FakePortal::setColourScheme(uint scheme) {
    colourScheme = scheme;
    auto* adaptor = findChild<FakePortalSettingsAdaptor*>();
    Q_EMIT adaptor->SettingChanged(QStringLiteral("org.freedesktop.appearance"),
                                   QStringLiteral("color-scheme"),
                                   QDBusVariant(QVariant::fromValue(scheme)));
}

QDBusVariant FakePortalSettingsAdaptor::Read(const QString& group, const QString& key) {
    if (group != QLatin1String("org.freedesktop.appearance") ||
        key != QLatin1String("color-scheme")) {
        return QDBusVariant(QString());
    }
    return QDBusVariant(QVariant::fromValue(QDBusVariant(m_portal->colourScheme)));
}

} // namespace tolvin::testing
