#pragma once

#include "Platform/Audio.h"

#include <cstddef>
#include <vector>

namespace tolvin::testing {

class FakeAudioEngine;

// A player node of the render-to-memory engine. Keeps every buffer scheduled on it.
class FakeAudioPlayerNode : public AudioPlayerNode {
public:
    struct Scheduled {
        AudioBufferPtr buffer;
        bool interrupts = false;
    };

    FakeAudioPlayerNode(FakeAudioEngine& engine, int serial) : serial(serial), m_engine(engine) {}

    void scheduleBuffer(AudioBufferPtr buffer, bool interrupts) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override { return m_playing; }

    // Adds this node's share of the next frames to out (channel 0, before the volume).
    void render(std::vector<float>& out);

    const int serial;
    std::vector<Scheduled> scheduled;
    int playCount = 0;
    int stopCount = 0;

private:
    FakeAudioEngine& m_engine;
    bool m_playing = false;
    std::vector<AudioBufferPtr> m_queue;
    std::size_t m_position = 0;
};

} // namespace tolvin::testing
