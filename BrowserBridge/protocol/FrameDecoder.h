#pragma once

#include "BridgeProtocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvin::bridge {

// How a frame's 32-bit length is written: native messaging uses the machine's
// own order, our socket uses network order.
enum class ByteOrder { Native, Network };

// A length followed by that many bytes of payload.
std::string encodeFrame(std::string_view payload, ByteOrder order);

// Splits a byte stream into frames. Bytes may arrive in any pieces and are
// held only until next() takes their frame. A length of zero (no message is
// empty) or over the limit puts the decoder in the failed state for good (the
// caller closes the connection).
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
    // True while bytes are held that do not yet make a whole frame.
    bool hasPartialFrame() const { return m_buffer.size() > m_start; }
    // Bytes received and not yet taken by next().
    std::size_t bufferedBytes() const { return m_buffer.size() - m_start; }

private:
    // Checks every length that has arrived and not been checked yet.
    bool checkLengths();
    std::uint32_t lengthAt(std::size_t offset) const;

    ByteOrder m_order;
    std::size_t m_maxPayload;
    std::string m_buffer;
    // Where the oldest frame not yet taken starts.
    std::size_t m_start = 0;
    // Where the first frame whose length is not yet checked starts.
    std::size_t m_checked = 0;
    bool m_failed = false;
    std::uint32_t m_rejectedLength = 0;
};

} // namespace tolvin::bridge
