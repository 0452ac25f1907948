#include "ModelObservation.h"

#include <QMetaObject>

namespace tolvin {

ModelObservation::ModelObservation(QObject* receiver, std::function<void()> update)
    : QObject(receiver), m_update(std::move(update)) {}

void ModelObservation::changed() {
    if (m_pending) {
        return;
    }
    m_pending = true;
    // Queued on this object: Qt drops the call if the receiver (our parent) dies first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            if (m_update) {
                m_update();
            }
        },
        Qt::QueuedConnection);
}

ModelObservation* observe(ObservableObject& model, QObject* receiver,
                          std::function<void()> update) {
    auto* link = new ModelObservation(receiver, std::move(update));
    link->setSubscription(model.observeWillChange([link] { link->changed(); }));
    return link;
}

ModelObservation* observe(Defaults& defaults, const std::string& key, QObject* receiver,
                          std::function<void()> update) {
    auto* link = new ModelObservation(receiver, std::move(update));
    link->setSubscription(defaults.observe(key, [link] { link->changed(); }));
    return link;
}

} // namespace tolvin
