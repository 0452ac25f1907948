#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvin {

// One image of a window's _NET_WM_ICON: ARGB values, row by row.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // From the property's values (width, height, pixels, repeated): the largest
    // image whose sides fit in `size`, else the smallest one. Images whose
    // declared sizes overrun the data end the walk; what came before is kept.
    static std::optional<WindowIcon> select(const std::uint32_t* values, std::size_t count,
                                            int size);
};

} // namespace tolvin
