#pragma once

#include <QObject>
#include <QVariant>

namespace tolvin {

// The identifier of the open row, shared by the rows of one list: opening a
// row closes whichever was open. Invalid means no row is open.
class SwipeOpenID : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& value) {
        if (value == m_value && value.isValid() == m_value.isValid()) {
            return;
        }
        m_value = value;
        Q_EMIT changed();
    }
    void clear() { setValue(QVariant()); }

Q_SIGNALS:
    void changed();

private:
    QVariant m_value;
};

} // namespace tolvin
