#pragma once

#include <QEvent>
#include <QVariant>

class QWidget;

namespace tolvin {

// Values a widget hands down to its subtree; the nearest setting on the way
// up the parent chain wins. Widgets that care get an environmentChangedEvent()
// when a value above them changes.
class Environment {
public:
    static constexpr const char* keyClicksKey = "keyClicks";
    static constexpr const char* reduceMotionKey = "reduceMotion";

    static void set(QWidget* widget, const char* key, const QVariant& value);
    static void clear(QWidget* widget, const char* key);
    // The nearest value, else the process-wide one, else invalid.
    static QVariant value(const QWidget* widget, const char* key);
    // The value for widgets outside any subtree that sets it.
    static void setGlobal(const char* key, const QVariant& value);

    static QEvent::Type changeEventType();

    // Whether keys click (default true).
    static bool keyClicks(const QWidget* widget);
    static void setKeyClicks(QWidget* widget, bool enabled) { set(widget, keyClicksKey, enabled); }
    // The Reduce Motion accessibility setting (default false).
    static bool reduceMotion(const QWidget* widget);
    static void setReduceMotion(QWidget* widget, bool on) { set(widget, reduceMotionKey, on); }

private:
    static void announce(QWidget* widget);
};

} // namespace tolvin
