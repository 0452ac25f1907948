#include "FeedUpdateFramework.h"

#include "FeedUpdateController.h"

namespace tolvin {

std::unique_ptr<UpdateController>
FeedUpdateFramework::startController(const std::string& feedAddress) {
    return std::make_unique<FeedUpdateController>(QUrl(QString::fromStdString(feedAddress)),
                                                  m_platform);
}

} // namespace tolvin
