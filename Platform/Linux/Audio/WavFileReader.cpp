#include "WavFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tolvin {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The KSDATAFORMAT_SUBTYPE GUIDs after their first two bytes (the format tag).
constexpr std::uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Chunk {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct Format {
    bool isFloat = false;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bytesPerSample = 0;
};

std::optional<Format> parseFormat(const Chunk& chunk) {
    if (chunk.size < 16) {
        return std::nullopt;
    }
    const auto* p = chunk.data;
    std::uint16_t tag = u16(p);
    Format format;
    format.channels = u16(p + 2);
    format.sampleRate = u32(p + 4);
    const std::uint16_t blockAlign = u16(p + 12);
    const std::uint16_t bits = u16(p + 14);
    if (tag == kFormatExtensible) {
        if (chunk.size < 40 || u16(p + 16) < 22) {
            return std::nullopt;
        }
        const std::uint16_t validBits = u16(p + 18);
        if (validBits > bits || std::memcmp(p + 26, kSubformatTail, sizeof kSubformatTail) != 0) {
            return std::nullopt;
        }
        tag = u16(p + 24);
    }
    if (tag == kFormatPcm) {
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
            return std::nullopt;
        }
    } else if (tag == kFormatFloat) {
        if (bits != 32 && bits != 64) {
            return std::nullopt;
        }
        format.isFloat = true;
    } else {
        return std::nullopt;
    }
    format.bytesPerSample = bits / 8u;
    if (format.channels < 1 || format.channels > 2 || format.sampleRate < 1000 ||
        format.sampleRate > 768000 || blockAlign != format.channels * format.bytesPerSample) {
        return std::nullopt;
    }
    return format;
}

float clampedSample(double value) {
    if (!std::isfinite(value)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
}

float decode(const std::uint8_t* p, const Format& format) {
    if (format.isFloat) {
        if (format.bytesPerSample == 4) {
            const std::uint32_t bits = u32(p);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return clampedSample(value);
        }
        const std::uint64_t bits = u32(p) | (static_cast<std::uint64_t>(u32(p + 4)) << 32);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return clampedSample(value);
    }
    switch (format.bytesPerSample) {
    case 1:
        return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
    case 2:
        return static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
    case 3: {
        // Sign-extend the 24-bit value from its top byte.
        const std::int32_t value =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                      static_cast<std::uint32_t>(p[1]) << 16 |
                                      static_cast<std::uint32_t>(p[2]) << 24) >>
            8;
        return static_cast<float>(value) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u32(p))) /
                                  2147483648.0);
    }
}

} // namespace

AudioBufferPtr WavFileReader::parse(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        return nullptr;
    }
    // Writers that stream leave the RIFF size wrong; the bytes present bound the walk.
    const std::size_t riffEnd = std::min<std::size_t>(size, 8 + std::size_t{u32(data + 4)});
    std::optional<Chunk> fmt;
    std::optional<Chunk> samples;
    std::size_t offset = 12;
    while (offset + 8 <= riffEnd) {
        const std::uint8_t* header = data + offset;
        const std::size_t chunkSize = u32(header + 4);
        offset += 8;
        if (chunkSize > riffEnd - offset) {
            return nullptr;
        }
        const Chunk chunk{data + offset, chunkSize};
        if (std::memcmp(header, "fmt ", 4) == 0 && !fmt) {
            fmt = chunk;
        } else if (std::memcmp(header, "data", 4) == 0 && !samples) {
            samples = chunk;
        }
        offset += chunkSize + (chunkSize & 1u);
    }
    if (!fmt || !samples) {
        return nullptr;
    }
    const auto format = parseFormat(*fmt);
    if (!format) {
        return nullptr;
    }
    const std::size_t frameBytes = std::size_t{format->channels} * format->bytesPerSample;
    const std::size_t frames = samples->size / frameBytes;
    if (frames == 0 || frames > 0xFFFFFFFFu) {
        return nullptr;
    }
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->format = AudioFormat{static_cast<double>(format->sampleRate), format->channels};
    buffer->frameLength = static_cast<std::uint32_t>(frames);
    buffer->channels.assign(format->channels, std::vector<float>(frames));
    const std::uint8_t* p = samples->data;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::uint32_t channel = 0; channel < format->channels; ++channel) {
            buffer->channels[channel][frame] = decode(p, *format);
            p += format->bytesPerSample;
        }
    }
    return buffer;
}

AudioBufferPtr WavFileReader::readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::size_t>(st.st_size) > kMaximumFileSize) {
        ::close(fd);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank while read is parsed as what arrived.
    return parse(bytes.data(), done);
}

} // namespace tolvin
