#include "WindowIcon.h"

#include <algorithm>

namespace tolvin {

namespace {
constexpr std::uint32_t kMaxSide = 4096;
}

std::optional<WindowIcon> WindowIcon::select(const std::uint32_t* values, std::size_t count,
                                             int size) {
    struct Candidate {
        std::size_t offset;
        std::uint32_t width;
        std::uint32_t height;
    };
    std::optional<Candidate> fitting;
    std::optional<Candidate> smallest;
    std::size_t at = 0;
    while (values && count - at >= 2) {
        const std::uint32_t w = values[at];
        const std::uint32_t h = values[at + 1];
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
            break;
        }
        const std::size_t pixels = static_cast<std::size_t>(w) * h;
        if (pixels > count - at - 2) {
            break;
        }
        const Candidate c{at + 2, w, h};
        const auto side = std::max(w, h);
        if (size > 0 && side <= static_cast<std::uint32_t>(size) &&
            (!fitting || side > std::max(fitting->width, fitting->height))) {
            fitting = c;
        }
        if (!smallest || side < std::max(smallest->width, smallest->height)) {
            smallest = c;
        }
        at += 2 + pixels;
    }
    const auto chosen = fitting ? fitting : smallest;
    if (!chosen) {
        return std::nullopt;
    }
    WindowIcon icon;
    icon.width = static_cast<int>(chosen->width);
    icon.height = static_cast<int>(chosen->height);
    icon.pixels.assign(values + chosen->offset,
                       values + chosen->offset +
                           static_cast<std::size_t>(chosen->width) * chosen->height);
    return icon;
}

} // namespace tolvin
