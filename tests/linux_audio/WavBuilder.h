#pragma once

// Small WAV files built byte by byte for the reader's tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tolvin::testing {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
inline void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back((v >> (8 * i)) & 0xFF);
    }
}
inline void putChunk(Bytes& b, const char* id, const Bytes& body) {
    b.insert(b.end(), id, id + 4);
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) {
        b.push_back(0);
    }
}

struct WavSpec {
    std::uint16_t tag = 1; // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t subTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    Bytes samples;
};

inline Bytes fmtBody(const WavSpec& s) {
    Bytes f;
    put16(f, s.tag);
    put16(f, s.channels);
    put32(f, s.rate);
    put32(f, s.rate * s.channels * s.bits / 8);
    put16(f, static_cast<std::uint16_t>(s.channels * s.bits / 8));
    put16(f, s.bits);
    if (s.tag == 0xFFFE) {
        put16(f, 22);
        put16(f, s.bits);
        put32(f, s.channels == 2 ? 3 : 4);
        put16(f, s.subTag);
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), tail, tail + 14);
    }
    return f;
}

// RIFF header and the chunks given, in order, with the RIFF size filled in.
inline Bytes riff(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, body] : chunks) {
        putChunk(b, id.c_str(), body);
    }
    const auto size = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &size, 4);
    return b;
}

inline Bytes makeWav(const WavSpec& s) {
    return riff({{"fmt ", fmtBody(s)}, {"data", s.samples}});
}

} // namespace tolvin::testing
