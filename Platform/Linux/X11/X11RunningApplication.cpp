#include "X11RunningApplication.h"

#include "X11ClientModel.h"

namespace tolvin {

X11RunningApplication::X11RunningApplication(ApplicationIdentity identity,
                                             DesktopEntryMatcher::Naming naming,
                                             std::weak_ptr<X11ClientModel> model)
    : m_identity(identity), m_naming(std::move(naming)), m_model(std::move(model)) {}

bool X11RunningApplication::isHidden() const {
    const auto model = m_model.lock();
    return model && model->isHidden(m_identity);
}

bool X11RunningApplication::isActive() const {
    const auto model = m_model.lock();
    return model && model->isActive(m_identity);
}

bool X11RunningApplication::isTerminated() const {
    const auto model = m_model.lock();
    return !model || model->isTerminated(m_identity);
}

bool X11RunningApplication::hide() {
    const auto model = m_model.lock();
    return model && model->hide(m_identity);
}

bool X11RunningApplication::unhide() {
    const auto model = m_model.lock();
    return model && model->unhide(m_identity);
}

std::optional<WindowIcon> X11RunningApplication::windowIcon(int size) const {
    const auto model = m_model.lock();
    return model ? model->windowIcon(m_identity, size) : std::nullopt;
}

} // namespace tolvin
