#include "PulseServerWatcher.h"

#include <QObject>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>

namespace tolvin {

PulseServerWatcher::PulseServerWatcher(QObject* target, std::function<void()> changed,
                                       std::function<void()> unreachable)
    : m_target(target), m_changed(std::move(changed)), m_unreachable(std::move(unreachable)) {
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) {
        return;
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tolvin sound watcher");
    if (!m_context) {
        return;
    }
    pa_context_set_state_callback(m_context, &PulseServerWatcher::onContextState, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context*, pa_subscription_event_type_t event, uint32_t, void* self) {
            if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
                static_cast<PulseServerWatcher*>(self)->requestServerInfo();
            }
        },
        this);
    // Asynchronous: the outcome arrives in onContextState.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        reportUnreachable();
        return;
    }
    pa_threaded_mainloop_start(m_loop);
}

PulseServerWatcher::~PulseServerWatcher() {
    if (m_loop) {
        pa_threaded_mainloop_stop(m_loop);
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop) {
        pa_threaded_mainloop_free(m_loop);
    }
}

std::optional<std::string> PulseServerWatcher::defaultSink() const {
    std::lock_guard lock(m_mutex);
    return m_defaultSink;
}

// Mainloop thread.
void PulseServerWatcher::onContextState(pa_context* context, void* data) {
    auto* self = static_cast<PulseServerWatcher*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_FAILED && !self->m_everReady) {
        self->reportUnreachable();
        return;
    }
    if (state != PA_CONTEXT_READY) {
        return;
    }
    self->m_everReady = true;
    if (auto* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr)) {
        pa_operation_unref(op);
    }
    self->requestServerInfo();
}

void PulseServerWatcher::reportUnreachable() {
    if (m_unreachable && !m_reportedUnreachable.exchange(true)) {
        QMetaObject::invokeMethod(m_target, m_unreachable, Qt::QueuedConnection);
    }
}

void PulseServerWatcher::requestServerInfo() {
    if (auto* op = pa_context_get_server_info(m_context, &PulseServerWatcher::onServerInfo, this)) {
        pa_operation_unref(op);
    }
}

void PulseServerWatcher::onServerInfo(pa_context*, const pa_server_info* info, void* data) {
    auto* self = static_cast<PulseServerWatcher*>(data);
    if (!info) {
        return;
    }
    const std::string sink = info->default_sink_name ? info->default_sink_name : "";
    bool changed = false;
    {
        std::lock_guard lock(self->m_mutex);
        // The first answer too: the output may have changed before the
        // subscription was in place. The owner compares with what it uses.
        changed = !self->m_defaultSink || *self->m_defaultSink != sink;
        self->m_defaultSink = sink;
    }
    if (changed) {
        QMetaObject::invokeMethod(self->m_target, self->m_changed, Qt::QueuedConnection);
    }
}

} // namespace tolvin
