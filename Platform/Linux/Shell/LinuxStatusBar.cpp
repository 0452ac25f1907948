#include "LinuxStatusBar.h"

#include "LinuxStatusItem.h"

namespace tolvin {

LinuxStatusBar::LinuxStatusBar(QDBusConnection bus, QtApplication& application, Log* log)
    : m_bus(std::move(bus)), m_application(application), m_log(log) {}

LinuxStatusBar::~LinuxStatusBar() = default;

StatusItem& LinuxStatusBar::statusItem(double length) {
    m_items.push_back(
        std::make_unique<LinuxStatusItem>(length, kThickness, m_bus, m_application, m_log));
    return *m_items.back();
}

} // namespace tolvin
