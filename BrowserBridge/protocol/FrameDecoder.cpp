#include "FrameDecoder.h"

#include <bit>
#include <cstring>

namespace tolvin::bridge {

namespace {

std::uint32_t toWire(std::uint32_t value, ByteOrder order) {
    if (order == ByteOrder::Network && std::endian::native == std::endian::little) {
        return __builtin_bswap32(value);
    }
    return value;
}

} // namespace

std::string encodeFrame(std::string_view payload, ByteOrder order) {
    const std::uint32_t length = toWire(static_cast<std::uint32_t>(payload.size()), order);
    std::string frame(sizeof length, '\0');
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(payload);
    return frame;
}

FrameDecoder::FrameDecoder(ByteOrder order, std::size_t maxPayload)
    : m_order(order), m_maxPayload(maxPayload) {}

bool FrameDecoder::feed(std::string_view bytes) {
    if (m_failed) {
        return false;
    }
    m_buffer.append(bytes);
    std::size_t offset = 0;
    while (m_buffer.size() - offset >= sizeof(std::uint32_t)) {
        std::uint32_t wire = 0;
        std::memcpy(&wire, m_buffer.data() + offset, sizeof wire);
        const std::uint32_t length = toWire(wire, m_order);
        if (length > m_maxPayload) {
            m_failed = true;
            m_rejectedLength = length;
            m_buffer.clear();
            return false;
        }
        if (m_buffer.size() - offset - sizeof wire < length) {
            break;
        }
        m_ready.emplace_back(m_buffer, offset + sizeof wire, length);
        offset += sizeof wire + length;
    }
    m_buffer.erase(0, offset);
    return true;
}

std::optional<std::string> FrameDecoder::next() {
    if (m_ready.empty()) {
        return std::nullopt;
    }
    std::string payload = std::move(m_ready.front());
    m_ready.pop_front();
    return payload;
}

} // namespace tolvin::bridge
