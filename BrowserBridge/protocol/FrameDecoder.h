#pragma once

#include "BridgeProtocol.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tolvin::bridge {

// How a frame's 32-bit length is written: native messaging uses the machine's
// own order, our socket uses network order.
enum class ByteOrder { Native, Network };

// A length followed by that many bytes of payload.
std::string encodeFrame(std::string_view payload, ByteOrder order);

// Splits a byte stream into frames. Bytes may arrive in any pieces; a length
// over the limit puts the decoder in the failed state for good (the caller
// closes the connection).
class FrameDecoder {
public:
    explicit FrameDecoder(ByteOrder order, std::size_t maxPayload = kMaxMessageBytes);

    // False once the stream is broken; later bytes are ignored.
    bool feed(std::string_view bytes);
    // The next complete payload, oldest first.
    std::optional<std::string> next();

    bool failed() const { return m_failed; }
    // The length that broke the stream.
    std::uint32_t rejectedLength() const { return m_rejectedLength; }
    // True while a frame is only partly received.
    bool hasPartialFrame() const { return !m_buffer.empty(); }

private:
    ByteOrder m_order;
    std::size_t m_maxPayload;
    std::string m_buffer;
    std::deque<std::string> m_ready;
    bool m_failed = false;
    std::uint32_t m_rejectedLength = 0;
};

} // namespace tolvin::bridge
