#include "BlockAlertPresenting.h"

namespace tolvin {

namespace {
BlockAlertPresenting* g_presenter = nullptr;
}

BlockAlertPresenting* BlockAlertPresenting::shared() {
    return g_presenter;
}

void BlockAlertPresenting::setShared(BlockAlertPresenting* presenter) {
    g_presenter = presenter;
}

} // namespace tolvin
