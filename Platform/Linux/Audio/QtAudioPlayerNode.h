#pragma once

#include "AudioMixer.h"
#include "Platform/Audio.h"

#include <memory>

namespace tolvin {

// A voice of the mixer, as the audio layer's player node.
class QtAudioPlayerNode : public AudioPlayerNode {
public:
    QtAudioPlayerNode(std::shared_ptr<AudioMixer> mixer, AudioMixer::VoicePtr voice)
        : m_mixer(std::move(mixer)), m_voice(std::move(voice)) {}

    void scheduleBuffer(AudioBufferPtr buffer, bool interrupts) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override { return m_mixer->isPlaying(m_voice); }

    const std::shared_ptr<AudioMixer>& mixer() const { return m_mixer; }
    const AudioMixer::VoicePtr& voice() const { return m_voice; }

private:
    void requireConnected(const char* what) const;

    std::shared_ptr<AudioMixer> m_mixer;
    AudioMixer::VoicePtr m_voice;
};

} // namespace tolvin
