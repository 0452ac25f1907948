#include "Platform/Linux/Audio/AudioMixer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tolvin;

namespace {

AudioBufferPtr constant(AudioFormat format, std::uint32_t frames, std::vector<float> perChannel) {
    auto b = std::make_shared<AudioBuffer>();
    b->format = format;
    b->frameLength = frames;
    for (float v : perChannel) {
        b->channels.emplace_back(frames, v);
    }
    return b;
}

struct Rig {
    AudioMixer mixer;
    AudioMixer::VoicePtr voice(AudioBufferPtr buffer) {
        auto v = mixer.makeVoice();
        mixer.attach(v);
        mixer.connect(v, buffer->format);
        mixer.schedule(v, std::move(buffer), true);
        mixer.play(v);
        return v;
    }
    std::vector<float> render(std::size_t frames) {
        std::vector<float> out(frames * mixer.outputFormat().channelCount, 99.0f);
        mixer.render(out.data(), frames);
        return out;
    }
};

const AudioFormat kMono{48000, 1};

TEST(AudioMixer, SumsVoicesAtTheMasterVolumeAndGuardsClipping) {
    struct Case {
        std::vector<float> voices;
        float volume;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0.25f, 0.5f}, 1.0f, 0.75f},
        {{0.25f, 0.5f}, 0.5f, 0.375f},
        {{0.5f}, 0.0f, 0.0f},
        {{0.75f, 0.75f}, 1.0f, 1.0f},
        {{-0.75f, -0.75f}, 1.0f, -1.0f},
        {{0.8f, 0.8f}, 0.5f, 0.8f},
        {{0.5f}, 7.0f, 0.5f},
        {{0.5f}, nan, 0.0f},
        {{0.5f}, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.mixer.setOutputFormat(48000, 1);
        for (float v : c.voices) {
            rig.voice(constant(kMono, 16, {v}));
        }
        rig.mixer.setVolume(c.volume);
        EXPECT_FLOAT_EQ(rig.render(4)[0], c.expected)
            << c.voices[0] << " x" << c.voices.size() << " at " << c.volume;
    }
}

TEST(AudioMixer, PlaysBuffersToTheirEndThenSilence) {
    Rig rig;
    rig.mixer.setOutputFormat(48000, 1);
    auto v = rig.voice(constant(kMono, 3, {0.5f}));
    rig.mixer.schedule(v, constant(kMono, 2, {0.25f}), false);
    const auto out = rig.render(8);
    const std::vector<float> expected{0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0, 0, 0};
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(rig.mixer.isPlaying(v)); // a player stays started until stopped
}

TEST(AudioMixer, InterruptingRestartsAndStopSilences) {
    Rig rig;
    rig.mixer.setOutputFormat(48000, 1);
    auto v = rig.voice(constant(kMono, 100, {0.5f}));
    rig.render(10);
    rig.mixer.schedule(v, constant(kMono, 2, {0.25f}), true);
    EXPECT_EQ(rig.render(3), (std::vector<float>{0.25f, 0.25f, 0.0f}));

    rig.mixer.schedule(v, constant(kMono, 100, {0.5f}), true);
    rig.mixer.stop(v);
    EXPECT_EQ(rig.render(2), (std::vector<float>{0, 0}));
    EXPECT_FALSE(rig.mixer.isPlaying(v));
}

TEST(AudioMixer, SilentUnlessAttachedConnectedAndPlaying) {
    Rig rig;
    rig.mixer.setOutputFormat(48000, 1);
    auto unplayed = rig.mixer.makeVoice();
    rig.mixer.attach(unplayed);
    rig.mixer.connect(unplayed, kMono);
    rig.mixer.schedule(unplayed, constant(kMono, 10, {0.5f}), true);
    auto detached = rig.voice(constant(kMono, 10, {0.5f}));
    rig.mixer.detach(detached);
    EXPECT_EQ(rig.render(2), (std::vector<float>{0, 0}));
}

TEST(AudioMixer, MapsChannels) {
    Rig rig;
    rig.mixer.setOutputFormat(48000, 2);
    rig.voice(constant(kMono, 4, {0.5f}));
    rig.voice(constant({48000, 2}, 4, {0.125f, -0.25f}));
    EXPECT_EQ(rig.render(1), (std::vector<float>{0.625f, 0.25f}));

    Rig down;
    down.mixer.setOutputFormat(48000, 1);
    down.voice(constant({48000, 2}, 4, {0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(down.render(1)[0], 0.375f);
}

TEST(AudioMixer, ResamplesOtherRates) {
    Rig rig;
    rig.mixer.setOutputFormat(48000, 1);
    auto ramp = std::make_shared<AudioBuffer>();
    ramp->format = {24000, 1};
    ramp->frameLength = 100;
    ramp->channels.emplace_back();
    for (int i = 0; i < 100; ++i) {
        ramp->channels[0].push_back(i / 200.0f);
    }
    rig.voice(ramp);
    const auto out = rig.render(250);
    // Twice the frames, interpolated halfway between source frames.
    EXPECT_FLOAT_EQ(out[1], 0.0025f);
    EXPECT_FLOAT_EQ(out[100], 0.25f);
    EXPECT_NE(out[199], 0.0f);
    EXPECT_EQ(out[200], 0.0f);
}

} // namespace
