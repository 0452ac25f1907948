#pragma once

#include "FocusSession.h"

#include <string>
#include <vector>

namespace tolvin {

class BlockingHelpers {
public:
    using KeyPath = std::vector<std::string> BlockCategory::*;

    // The categories' items (in category order) and the direct ones, without
    // repetitions, in code-point order. Texts are compared in NFC.
    static std::vector<std::string> resolvedItems(const std::vector<std::string>& direct,
                                                  const std::vector<BlockCategory>& categories,
                                                  KeyPath keyPath);

    BlockingHelpers() = delete;
};

} // namespace tolvin
