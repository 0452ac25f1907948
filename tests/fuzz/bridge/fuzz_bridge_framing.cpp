// Byte streams from a browser or a host: split into frames in arbitrary
// pieces, each frame parsed and shape-checked, accepted messages re-encoded.

#include "BrowserBridge/protocol/BridgeMessage.h"
#include "BrowserBridge/protocol/BridgeSession.h"
#include "BrowserBridge/protocol/FrameDecoder.h"
#include "BrowserBridge/protocol/HostRelay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tolvin::bridge;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte picks the byte order and the piece size.
    const ByteOrder order = (data[0] & 1) ? ByteOrder::Network : ByteOrder::Native;
    const std::size_t piece = 1 + (data[0] >> 1);
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    FrameDecoder decoder(order, 4096);
    BridgeSession session;
    session.makeRead();
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        if (!decoder.feed(stream.substr(at, piece))) {
            break;
        }
        while (auto payload = decoder.next()) {
            if (payload->size() > 4096) {
                std::abort();
            }
            const auto value = BridgeMessage::parseJson(*payload);
            if (!value) {
                continue;
            }
            session.receive(*value);
            HostRelay::fromApplication(*value);
            if (auto relayed = HostRelay::fromBrowser(*value)) {
                // What passes must read back as the same message.
                const auto again = BridgeMessage::fromJson(*relayed);
                if (!again || again->toJson() != *relayed) {
                    std::abort();
                }
            }
            if (auto message = BridgeMessage::fromJson(*value)) {
                const std::string frame = encodeFrame(message->encode(), order);
                FrameDecoder back(order, frame.size());
                back.feed(frame);
                if (!back.next()) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
