#pragma once

#include <string>

namespace tolvin {

// What was blocked: it only chooses the word in the alert's message.
enum class BlockTarget { App, Site };

// How the blockers reach the block alert panel. The shell installs the real
// presenter; without one, requests are dropped.
class BlockAlertPresenting {
public:
    virtual ~BlockAlertPresenting() = default;
    virtual void presentBlocked(const std::string& name, BlockTarget type) = 0;

    static BlockAlertPresenting* shared();
    static void setShared(BlockAlertPresenting* presenter);
};

} // namespace tolvin
