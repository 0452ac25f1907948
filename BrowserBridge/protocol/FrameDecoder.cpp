#include "FrameDecoder.h"

#include <bit>
#include <cstring>

namespace tolvin::bridge {

namespace {

constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);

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

std::uint32_t FrameDecoder::lengthAt(std::size_t offset) const {
    std::uint32_t wire = 0;
    std::memcpy(&wire, m_buffer.data() + offset, sizeof wire);
    return toWire(wire, m_order);
}

bool FrameDecoder::checkLengths() {
    while (m_checked + kLengthBytes <= m_buffer.size()) {
        const std::uint32_t length = lengthAt(m_checked);
        if (length == 0 || length > m_maxPayload) {
            m_failed = true;
            m_rejectedLength = length;
            m_buffer.clear();
            m_buffer.shrink_to_fit();
            m_start = m_checked = 0;
            return false;
        }
        m_checked += kLengthBytes + length;
    }
    return true;
}

bool FrameDecoder::feed(std::string_view bytes) {
    if (m_failed) {
        return false;
    }
    // Frames already taken are dropped before the buffer grows.
    if (m_start > 0 && (m_start == m_buffer.size() || m_start >= m_buffer.size() / 2)) {
        m_buffer.erase(0, m_start);
        m_checked -= m_start;
        m_start = 0;
    }
    m_buffer.append(bytes);
    return checkLengths();
}

std::optional<std::string> FrameDecoder::next() {
    if (m_failed || m_buffer.size() - m_start < kLengthBytes) {
        return std::nullopt;
    }
    const std::uint32_t length = lengthAt(m_start);
    if (m_buffer.size() - m_start - kLengthBytes < length) {
        return std::nullopt;
    }
    std::string payload = m_buffer.substr(m_start + kLengthBytes, length);
    m_start += kLengthBytes + length;
    return payload;
}

} // namespace tolvin::bridge
