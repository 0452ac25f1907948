#pragma once

#include "Platform/StatusItem.h"

#include <QDBusConnection>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

namespace tolvin {

class Log;
class QtApplication;
class StatusNotifierItem;
class StatusStripWindow;

// The status item on a Linux desktop: a status notifier item while a panel
// hosts them, else the strip window. Both show the same state.
class LinuxStatusItem : public QObject, public StatusItem, public StatusBarButton {
    Q_OBJECT
public:
    LinuxStatusItem(double length, double thickness, QDBusConnection bus,
                    QtApplication& application, Log* log);
    ~LinuxStatusItem() override;

    double length() const override { return m_length; }
    void setLength(double length) override;
    StatusBarButton* button() override { return this; }

    void installContent(const StatusImage& mark, double contentInset, double gap) override;
    void setLabelText(const std::string& text) override;
    std::string labelText() const override { return m_label.toStdString(); }
    void setLabelHidden(bool hidden) override;
    bool isLabelHidden() const override { return m_labelHidden; }
    double labelIntrinsicWidth() const override;
    void setAlphaValue(double alpha) override;
    double alphaValue() const override { return m_alpha; }
    void setAccessibilityLabel(const std::string& label) override;
    std::string accessibilityLabel() const override { return m_accessibilityLabel.toStdString(); }
    void setAction(std::function<void()> action) override { m_action = std::move(action); }
    Rect markBounds() const override;
    Rect convertToScreen(const Rect& rect) const override;
    Subscription observeWindowMove(std::function<void()> handler) override;

    // True swallows a click: the popover it belongs to closed because of it.
    void setActivationFilter(std::function<bool()> filter) { m_filter = std::move(filter); }
    // The strip while no panel hosts the item (null otherwise).
    StatusStripWindow* strip() const;
    StatusNotifierItem& notifierItem() { return *m_notifier; }
    static QFont labelFont();

Q_SIGNALS:
    // The item is on screen: registered with a watcher, or the strip shown.
    void presented();

private:
    void push();
    void useStrip(bool strip);
    void runAction();

    double m_length;
    double m_thickness;
    QtApplication& m_application;
    StatusImage m_mark;
    int m_markVersion = 0;
    double m_inset = 2;
    double m_gap = 5;
    QString m_label;
    bool m_labelHidden = false;
    double m_alpha = 1;
    QString m_accessibilityLabel;
    std::function<void()> m_action;
    std::function<bool()> m_filter;
    Signal<> m_moved;
    QFont m_font;
    QPoint m_activationPoint;
    std::unique_ptr<StatusNotifierItem> m_notifier;
    std::unique_ptr<StatusStripWindow> m_strip;
    bool m_stripInUse = false;
    Subscription m_menuSubscription;
};

} // namespace tolvin
