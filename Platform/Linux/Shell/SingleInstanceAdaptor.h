#pragma once

#include <QDBusAbstractAdaptor>

namespace tolvin {

class SingleInstance;

class SingleInstanceAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolvin.Tolvin")
public:
    explicit SingleInstanceAdaptor(SingleInstance* instance);

public Q_SLOTS:
    void Reopen();

private:
    SingleInstance* m_instance;
};

} // namespace tolvin
