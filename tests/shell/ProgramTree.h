#pragma once

#include "Platform/Defaults.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>

namespace tolvin::testing {

// A temporary XDG tree for the real program (config, data/applications, a
// private runtime folder, home) on a bus of the test's own, with the stored
// defaults file and the desktop entries the program reads.
class ProgramTree {
public:
    explicit ProgramTree(QString busAddress);
    bool isValid() const { return m_root.isValid(); }

    // A path below the tree.
    QString path(const QString& relative) const;
    // The test's own environment pointed at the tree and the bus (the program
    // picks its own Qt platform).
    QProcessEnvironment environment() const;

    // config/tolvin/defaults.json, written before the program starts and
    // read while it runs.
    QString defaultsPath() const;
    bool writeDefaults(const std::map<std::string, DefaultsValue>& values);
    // Nothing when the file is missing or does not read.
    std::map<std::string, DefaultsValue> storedDefaults() const;
    std::optional<Data> storedData(const std::string& key) const;
    std::optional<std::string> storedText(const std::string& key) const;
    std::optional<double> storedNumber(const std::string& key) const;

    // data/applications/<id>.desktop with the text given.
    bool writeEntry(const QString& id, const QString& text);

private:
    QTemporaryDir m_root;
    QString m_busAddress;
};

} // namespace tolvin::testing
