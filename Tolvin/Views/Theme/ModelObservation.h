#pragma once

#include "Platform/Defaults.h"
#include "Platform/Observable.h"

#include <QObject>
#include <functional>
#include <string>
#include <utility>

namespace tolvin {

// The one way from the model to a view: runs `update` on the event loop's next
// turn after `model` announces a change (so the change has taken effect), once
// per turn however many announcements came, and never after `receiver` is gone.
class ModelObservation : public QObject {
public:
    ModelObservation(QObject* receiver, std::function<void()> update);
    // Schedules the update; called by the model's announcement.
    void changed();
    void setSubscription(Subscription subscription) { m_subscription = std::move(subscription); }

private:
    std::function<void()> m_update;
    Subscription m_subscription;
    bool m_pending = false;
};

// observe(manager, this, [this] { refresh(); });
ModelObservation* observe(ObservableObject& model, QObject* receiver, std::function<void()> update);

// A stored setting: observe(defaults, AppSettings::kKeySoundsEnabled, this, ...).
ModelObservation* observe(Defaults& defaults, const std::string& key, QObject* receiver,
                          std::function<void()> update);

template <typename... Args>
ModelObservation* observe(Signal<Args...>& signal, QObject* receiver,
                          std::function<void()> update) {
    auto* link = new ModelObservation(receiver, std::move(update));
    link->setSubscription(signal.subscribe([link](Args...) { link->changed(); }));
    return link;
}

} // namespace tolvin
