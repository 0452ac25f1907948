#include "EventDescriptor.h"

#include <charconv>

namespace tolvin {

EventDescriptor EventDescriptor::list(std::vector<EventDescriptor> items) {
    EventDescriptor d;
    d.m_type = typeAEList;
    d.m_items = std::make_shared<std::vector<EventDescriptor>>(std::move(items));
    return d;
}

EventDescriptor EventDescriptor::text(std::string utf8) {
    EventDescriptor d;
    d.m_type = typeUnicodeText;
    d.m_text = std::move(utf8);
    return d;
}

EventDescriptor EventDescriptor::int16(std::int16_t value) {
    EventDescriptor d;
    d.m_type = typeSInt16;
    d.m_integer = value;
    return d;
}

EventDescriptor EventDescriptor::int32(std::int32_t value) {
    EventDescriptor d;
    d.m_type = typeSInt32;
    d.m_integer = value;
    return d;
}

EventDescriptor EventDescriptor::int64(std::int64_t value) {
    EventDescriptor d;
    d.m_type = typeSInt64;
    d.m_integer = value;
    return d;
}

EventDescriptor EventDescriptor::missingValue() {
    EventDescriptor d;
    d.m_type = typeType;
    d.m_typeCode = cMissingValue;
    return d;
}

EventDescriptor EventDescriptor::null() {
    return EventDescriptor();
}

std::int64_t EventDescriptor::numberOfItems() const {
    return m_type == typeAEList && m_items ? static_cast<std::int64_t>(m_items->size()) : 0;
}

std::optional<EventDescriptor> EventDescriptor::atIndex(std::int64_t index) const {
    if (m_type != typeAEList || !m_items || index < 1 ||
        index > static_cast<std::int64_t>(m_items->size())) {
        return std::nullopt;
    }
    return (*m_items)[static_cast<std::size_t>(index - 1)];
}

std::optional<std::string> EventDescriptor::stringValue() const {
    switch (m_type) {
    case typeUnicodeText:
        return m_text;
    case typeSInt16:
    case typeSInt32:
    case typeSInt64:
        return std::to_string(m_integer);
    default:
        return std::nullopt;
    }
}

std::int32_t EventDescriptor::int32Value() const {
    switch (m_type) {
    case typeSInt16:
    case typeSInt32:
    case typeSInt64:
        // Two's-complement truncation: the low 32 bits.
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_integer) & 0xffffffffu));
    case typeUnicodeText: {
        std::int32_t value = 0;
        const auto* begin = m_text.data();
        const auto* end = begin + m_text.size();
        const auto result = std::from_chars(begin, end, value);
        return result.ec == std::errc() && result.ptr == end ? value : 0;
    }
    default:
        return 0;
    }
}

std::uint32_t EventDescriptor::typeCodeValue() const {
    return m_type == typeType ? m_typeCode : 0;
}

void EventDescriptor::append(EventDescriptor item) {
    if (m_type != typeAEList) {
        return;
    }
    if (!m_items) {
        m_items = std::make_shared<std::vector<EventDescriptor>>();
    } else if (m_items.use_count() > 1) {
        m_items = std::make_shared<std::vector<EventDescriptor>>(*m_items);
    }
    m_items->push_back(std::move(item));
}

} // namespace tolvin
