#include "StringTrimming.h"

#include "Platform/Utf8.h"

namespace tolvin {

namespace {
// Unicode White_Space, which includes the line and paragraph separators.
bool isWhitespaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}
} // namespace

std::string trimmingWhitespaceAndNewlines(const std::string& text) {
    const std::u32string scalars = utf8::decode(text);
    std::size_t begin = 0;
    std::size_t end = scalars.size();
    while (begin < end && isWhitespaceOrNewline(scalars[begin])) {
        ++begin;
    }
    while (end > begin && isWhitespaceOrNewline(scalars[end - 1])) {
        --end;
    }
    if (begin == 0 && end == scalars.size()) {
        return text;
    }
    return utf8::encode(scalars.substr(begin, end - begin));
}

} // namespace tolvin
