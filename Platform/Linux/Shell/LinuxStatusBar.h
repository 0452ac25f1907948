#pragma once

#include "Platform/StatusBar.h"

#include <QDBusConnection>
#include <memory>
#include <vector>

namespace tolvin {

class LinuxStatusItem;
class Log;
class QtApplication;

class LinuxStatusBar : public StatusBar {
public:
    static constexpr double kThickness = 24;

    LinuxStatusBar(QDBusConnection bus, QtApplication& application, Log* log);
    ~LinuxStatusBar() override;

    double thickness() const override { return kThickness; }
    StatusItem& statusItem(double length) override;
    LinuxStatusItem* lastItem() const { return m_items.empty() ? nullptr : m_items.back().get(); }

private:
    QDBusConnection m_bus;
    QtApplication& m_application;
    Log* m_log;
    std::vector<std::unique_ptr<LinuxStatusItem>> m_items;
};

} // namespace tolvin
