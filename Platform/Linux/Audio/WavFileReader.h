#pragma once

#include "Platform/Audio.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvin {

// Reads RIFF WAVE files: PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64
// bits, mono or stereo, plain or extensible. Every size is checked against the
// bytes present; anything malformed reads as missing (null).
class WavFileReader : public AudioFileReader {
public:
    // Larger files are refused: interface sounds are short.
    static constexpr std::size_t kMaximumFileSize = 64 * 1024 * 1024;

    AudioBufferPtr readWhole(const std::string& path) override;
    static AudioBufferPtr parse(const std::uint8_t* data, std::size_t size);
};

} // namespace tolvin
