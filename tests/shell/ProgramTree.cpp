#include "ProgramTree.h"

#include "Platform/Linux/Core/FileDefaults.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace tolvin::testing {

ProgramTree::ProgramTree(QString busAddress) : m_busAddress(std::move(busAddress)) {
    for (const char* sub : {"config", "data/applications", "runtime", "home"}) {
        QDir(m_root.path()).mkpath(QString::fromLatin1(sub));
    }
    // XDG_RUNTIME_DIR must be the user's alone.
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString ProgramTree::path(const QString& relative) const {
    return m_root.filePath(relative);
}

QProcessEnvironment ProgramTree::environment() const {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

QString ProgramTree::defaultsPath() const {
    return path(QStringLiteral("config/tolvin/defaults.json"));
}

bool ProgramTree::writeDefaults(const std::map<std::string, DefaultsValue>& values) {
    QDir(m_root.path()).mkpath(QStringLiteral("config/tolvin"));
    const std::string bytes = FileDefaults::serialize(values);
    QFile file(defaultsPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

std::map<std::string, DefaultsValue> ProgramTree::storedDefaults() const {
    QFile file(defaultsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return FileDefaults::parse(file.readAll().toStdString())
        .value_or(std::map<std::string, DefaultsValue>{});
}

namespace {

template <typename T>
std::optional<T> storedAs(const std::map<std::string, DefaultsValue>& values,
                          const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end()) {
        return std::nullopt;
    }
    const auto* value = std::get_if<T>(&it->second);
    return value ? std::optional<T>(*value) : std::nullopt;
}

} // namespace

std::optional<Data> ProgramTree::storedData(const std::string& key) const {
    return storedAs<Data>(storedDefaults(), key);
}

std::optional<std::string> ProgramTree::storedText(const std::string& key) const {
    return storedAs<std::string>(storedDefaults(), key);
}

std::optional<double> ProgramTree::storedNumber(const std::string& key) const {
    return storedAs<double>(storedDefaults(), key);
}

bool ProgramTree::writeEntry(const QString& id, const QString& text) {
    QFile file(path(QStringLiteral("data/applications/") + id + QStringLiteral(".desktop")));
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace tolvin::testing
