#include "Platform/Linux/Audio/WavFileReader.h"
#include "WavBuilder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace tolvin;
using namespace tolvin::testing;
namespace fs = std::filesystem;

namespace {

AudioBufferPtr parse(const Bytes& b) {
    return WavFileReader::parse(b.data(), b.size());
}

Bytes floats32(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        put32(b, bits);
    }
    return b;
}

Bytes floats64(std::initializer_list<double> values) {
    Bytes b;
    for (double v : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        put32(b, static_cast<std::uint32_t>(bits));
        put32(b, static_cast<std::uint32_t>(bits >> 32));
    }
    return b;
}

Bytes pcm16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) {
        put16(b, static_cast<std::uint16_t>(v));
    }
    return b;
}

TEST(WavFileReader, DecodesEveryEncoding) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        WavSpec spec;
        std::vector<std::vector<float>> expected; // per channel
    };
    const Case cases[] = {
        {"pcm8", {1, 1, 1, 8000, 8, {0, 128, 255}}, {{-1.0f, 0.0f, 127.0f / 128}}},
        {"pcm16 stereo",
         {1, 1, 2, 44100, 16, pcm16({-32768, 32767, 0, 16384})},
         {{-1.0f, 0.0f}, {32767.0f / 32768, 0.5f}}},
        {"pcm24",
         {1, 1, 1, 48000, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}},
         {{-1.0f, 8388607.0f / 8388608, -1.0f / 8388608}}},
        {"pcm32", {1, 1, 1, 48000, 32, {0, 0, 0, 0x80, 0, 0, 0, 0x40}}, {{-1.0f, 0.5f}}},
        {"float32 cleaned",
         {3, 1, 1, 48000, 32, floats32({0.25f, -0.5f, nan, 2.0f})},
         {{0.25f, -0.5f, 0.0f, 1.0f}}},
        {"float64", {3, 1, 1, 96000, 64, floats64({0.125, -1e300})}, {{0.125f, -1.0f}}},
        {"extensible pcm24 stereo",
         {0xFFFE, 1, 2, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}},
         {{0.5f}, {-0.5f}}},
        {"extensible float", {0xFFFE, 3, 1, 44100, 32, floats32({0.75f})}, {{0.75f}}},
        {"partial last frame dropped",
         {1, 1, 2, 44100, 16, pcm16({16384, -16384, 7})},
         {{0.5f}, {-0.5f}}},
    };
    for (const auto& c : cases) {
        const auto buffer = parse(makeWav(c.spec));
        ASSERT_NE(buffer, nullptr) << c.name;
        EXPECT_EQ(buffer->format, (AudioFormat{double(c.spec.rate), c.spec.channels})) << c.name;
        ASSERT_EQ(buffer->channels.size(), c.expected.size()) << c.name;
        EXPECT_EQ(buffer->frameLength, c.expected[0].size()) << c.name;
        for (std::size_t ch = 0; ch < c.expected.size(); ++ch) {
            ASSERT_EQ(buffer->channels[ch].size(), c.expected[ch].size()) << c.name;
            for (std::size_t i = 0; i < c.expected[ch].size(); ++i) {
                EXPECT_FLOAT_EQ(buffer->channels[ch][i], c.expected[ch][i])
                    << c.name << " channel " << ch << " frame " << i;
            }
        }
    }
}

TEST(WavFileReader, WalksOtherChunksAndToleratesAStreamedRiffSize) {
    const WavSpec spec{1, 1, 1, 44100, 16, pcm16({16384})};
    auto withList =
        riff({{"LIST", {'a', 'b', 'c'}}, {"data", spec.samples}, {"fmt ", fmtBody(spec)}});
    auto buffer = parse(withList);
    ASSERT_NE(buffer, nullptr);
    EXPECT_FLOAT_EQ(buffer->channels[0][0], 0.5f);

    auto streamed = makeWav(spec);
    std::memset(streamed.data() + 4, 0xFF, 4);
    EXPECT_NE(parse(streamed), nullptr);
}

TEST(WavFileReader, MalformedFilesReadAsMissing) {
    const WavSpec good{1, 1, 1, 44100, 16, pcm16({1, 2, 3, 4})};
    const Bytes valid = makeWav(good);
    ASSERT_NE(parse(valid), nullptr);
    // Offsets in a plain file: fmt body at 20, data header at 36, samples at 44.
    auto patched = [&](std::size_t offset, Bytes bytes) {
        Bytes b = valid;
        std::copy(bytes.begin(), bytes.end(), b.begin() + offset);
        return b;
    };
    auto with = [&](auto change) {
        WavSpec s = good;
        change(s);
        return makeWav(s);
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"short header", Bytes(valid.begin(), valid.begin() + 11)},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
        {"fmt too small", riff({{"fmt ", Bytes(14, 0)}, {"data", good.samples}})},
        {"data beyond the file", Bytes(valid.begin(), valid.end() - 1)},
        {"chunk size near 4 GiB", patched(40, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"fmt size beyond the file", patched(16, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"no channels", with([](WavSpec& s) { s.channels = 0; })},
        {"three channels", with([](WavSpec& s) { s.channels = 3; })},
        {"12-bit", with([](WavSpec& s) { s.bits = 12; })},
        {"16-bit float", with([](WavSpec& s) { s.tag = 3; })},
        {"ADPCM", with([](WavSpec& s) { s.tag = 2; })},
        {"rate 0", with([](WavSpec& s) { s.rate = 0; })},
        {"block align mismatch", patched(32, {4, 0})},
        {"no data chunk", riff({{"fmt ", fmtBody(good)}})},
        {"no fmt chunk", riff({{"data", good.samples}})},
        {"no frames", with([](WavSpec& s) { s.samples.clear(); })},
        {"extensible, wrong GUID",
         [&] {
             WavSpec s = good;
             s.tag = 0xFFFE;
             Bytes b = makeWav(s);
             b[20 + 26 + 13] ^= 1;
             return b;
         }()},
        {"extensible, short extension",
         [&] {
             WavSpec s = good;
             s.tag = 0xFFFE;
             Bytes b = makeWav(s);
             b[20 + 16] = 10;
             return b;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_EQ(parse(bytes), nullptr) << name;
    }
    EXPECT_EQ(WavFileReader::parse(nullptr, 100), nullptr);
}

TEST(WavFileReader, ReadsTheBundledSounds) {
    const char* source = std::getenv("TOLVIN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    WavFileReader reader;
    AudioFormat keyDownFormat;
    for (const char* name : {"key-down", "key-up", "mode-switch", "chime", "blocked"}) {
        const auto path = std::string(source) + "/Tolvin/Resources/Sounds/" + name + ".wav";
        const auto buffer = reader.readWhole(path);
        ASSERT_NE(buffer, nullptr) << name;
        const double seconds = buffer->frameLength / buffer->format.sampleRate;
        EXPECT_GT(seconds, 0.01) << name;
        EXPECT_LT(seconds, 3.0) << name;
        if (std::string(name) == "key-down") {
            keyDownFormat = buffer->format;
        } else if (std::string(name) != "chime") {
            EXPECT_EQ(buffer->format, keyDownFormat) << name << " shares the pool's format";
        }
    }
}

TEST(WavFileReader, AgreesWithSoxOnEveryEncoding) {
    char pattern[] = "/tmp/tolvin-wav-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    auto sox = [&](const std::string& args, const std::string& file) {
        const auto command = "sox -R -D -n -r 22050 -c 2 " + args + " '" + (dir / file).string() +
                             "' synth 0.05 sine 440 sine 660 gain -3 2>/dev/null";
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(sox("-b 32 -e floating-point", "reference.wav")) << "sox is needed";
    WavFileReader reader;
    const auto reference = reader.readWhole((dir / "reference.wav").string());
    ASSERT_NE(reference, nullptr);
    const std::pair<const char*, float> encodings[] = {
        {"-b 8 -e unsigned-integer", 1.0f / 100}, {"-b 16 -e signed-integer", 1e-4f},
        {"-b 24 -e signed-integer", 1e-6f},       {"-b 32 -e signed-integer", 1e-6f},
        {"-b 64 -e floating-point", 1e-6f},
    };
    for (const auto& [args, tolerance] : encodings) {
        ASSERT_TRUE(sox(args, "encoded.wav")) << args;
        const auto buffer = reader.readWhole((dir / "encoded.wav").string());
        ASSERT_NE(buffer, nullptr) << args;
        ASSERT_EQ(buffer->format, reference->format) << args;
        ASSERT_EQ(buffer->frameLength, reference->frameLength) << args;
        for (std::size_t ch = 0; ch < 2; ++ch) {
            for (std::uint32_t i = 0; i < buffer->frameLength; ++i) {
                ASSERT_NEAR(buffer->channels[ch][i], reference->channels[ch][i], tolerance)
                    << args << " channel " << ch << " frame " << i;
            }
        }
    }
    EXPECT_EQ(reader.readWhole((dir / "absent.wav").string()), nullptr);
    EXPECT_EQ(reader.readWhole(dir.string()), nullptr); // a folder
    fs::remove_all(dir);
}

} // namespace
