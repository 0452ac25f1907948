// Desktop entry files and _NET_WM_ICON values are written by other programs.
#include "Platform/Linux/X11/DesktopEntry.h"
#include "Platform/Linux/X11/WindowIcon.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] & 1) {
        std::vector<std::uint32_t> values((size - 1) / 4);
        if (!values.empty()) { // an empty vector's data() may be null
            std::memcpy(values.data(), data + 1, values.size() * 4);
        }
        const auto icon = tolvin::WindowIcon::select(values.data(), values.size(), data[0] >> 1);
        if (icon && icon->pixels.size() != std::size_t(icon->width) * std::size_t(icon->height)) {
            __builtin_trap();
        }
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (const auto entry = tolvin::DesktopEntry::parse(text)) {
        (void)entry->localeString("Name", "de_DE.UTF-8@euro");
        (void)entry->execProgram();
        (void)entry->isShownIn({"GNOME", "XFCE"});
        (void)entry->stringList("Keywords");
        (void)entry->boolean("NoDisplay");
    }
    (void)tolvin::DesktopEntry::localeCandidates(text);
    (void)tolvin::DesktopEntry::splitList(text);
    return 0;
}
