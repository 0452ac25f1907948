#include "SingleInstanceAdaptor.h"

#include "SingleInstance.h"

namespace tolvin {

SingleInstanceAdaptor::SingleInstanceAdaptor(SingleInstance* instance)
    : QDBusAbstractAdaptor(instance), m_instance(instance) {}

void SingleInstanceAdaptor::Reopen() {
    m_instance->reopenRequested();
}

} // namespace tolvin
