#pragma once

#include <QIcon>
#include <string>

namespace tolvin {

class RunningApplication;

// Pictures of applications as the desktop shows them: of an entry listed in
// the application folders, and of a running application. For the Qt side
// only; the core never asks for pictures.
class ApplicationIconProvider {
public:
    virtual ~ApplicationIconProvider() = default;
    // The icon of the entry at "<folder>/<Name>.app"; null when it has none.
    virtual QIcon iconForFile(const std::string& path) const = 0;
    // The icon of a running application; null when it has none.
    virtual QIcon iconForRunningApplication(const RunningApplication& app) const = 0;
};

} // namespace tolvin
