#include "Environment.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace tolvin {

namespace {

QByteArray propertyName(const char* key) {
    return QByteArray("tolvin.environment.") + key;
}

QHash<QByteArray, QVariant>& globals() {
    static QHash<QByteArray, QVariant> values;
    return values;
}

} // namespace

QEvent::Type Environment::changeEventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void Environment::set(QWidget* widget, const char* key, const QVariant& value) {
    widget->setProperty(propertyName(key), value);
    announce(widget);
}

void Environment::clear(QWidget* widget, const char* key) {
    widget->setProperty(propertyName(key), QVariant());
    announce(widget);
}

QVariant Environment::value(const QWidget* widget, const char* key) {
    const QByteArray name = propertyName(key);
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(name);
        if (v.isValid()) {
            return v;
        }
    }
    return globals().value(key);
}

void Environment::setGlobal(const char* key, const QVariant& value) {
    globals().insert(key, value);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        announce(top);
    }
}

bool Environment::keyClicks(const QWidget* widget) {
    const QVariant v = value(widget, keyClicksKey);
    return v.isValid() ? v.toBool() : true;
}

bool Environment::reduceMotion(const QWidget* widget) {
    const QVariant v = value(widget, reduceMotionKey);
    return v.isValid() && v.toBool();
}

void Environment::announce(QWidget* widget) {
    QEvent event(changeEventType());
    QCoreApplication::sendEvent(widget, &event);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        QEvent copy(changeEventType());
        QCoreApplication::sendEvent(child, &copy);
    }
}

} // namespace tolvin
