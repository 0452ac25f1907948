#pragma once

#include "Platform/Audio.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace tolvin {

// Sums its voices in float into interleaved output frames, at a master volume,
// guarded against clipping. Voices of another rate are resampled linearly; mono
// voices go to every output channel. Called from the interface thread (the graph)
// and the audio thread (render), so every member takes the lock.
class AudioMixer {
public:
    struct Voice;
    using VoicePtr = std::shared_ptr<Voice>;

    VoicePtr makeVoice();
    void attach(const VoicePtr& voice);
    void detach(const VoicePtr& voice);
    bool isAttached(const VoicePtr& voice) const;
    void connect(const VoicePtr& voice, const AudioFormat& format);
    bool isConnected(const VoicePtr& voice) const;

    void schedule(const VoicePtr& voice, AudioBufferPtr buffer, bool interrupts);
    void play(const VoicePtr& voice);
    void stop(const VoicePtr& voice);
    bool isPlaying(const VoicePtr& voice) const;

    // Clamped to 0...1; not a number is 0.
    void setVolume(float volume);
    float volume() const;

    void setOutputFormat(double sampleRate, std::uint32_t channels);
    AudioFormat outputFormat() const;

    // Fills frames * channels interleaved samples of the output format.
    void render(float* out, std::size_t frames);

private:
    mutable std::mutex m_mutex;
    std::vector<VoicePtr> m_attached;
    float m_volume = 1.0f;
    AudioFormat m_output{48000, 2};
};

} // namespace tolvin
