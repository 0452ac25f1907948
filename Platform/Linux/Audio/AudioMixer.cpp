#include "AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace tolvin {

struct AudioMixer::Voice {
    bool connected = false;
    bool playing = false;
    AudioFormat format;
    std::deque<AudioBufferPtr> queue;
    // Position in the front buffer, in its own frames.
    double position = 0;
};

namespace {

// The source sample at a fractional frame, mixed down or spread to the output channel.
float sampleAt(const AudioBuffer& buffer, std::size_t frame, double fraction,
               std::uint32_t outChannel, std::uint32_t outChannels) {
    auto one = [&](std::size_t channel) {
        const auto& samples = buffer.channels[channel];
        const float a = samples[frame];
        const float b = frame + 1 < buffer.frameLength ? samples[frame + 1] : a;
        return a + static_cast<float>(fraction) * (b - a);
    };
    const std::size_t sourceChannels = buffer.channels.size();
    if (sourceChannels == 1) {
        return one(0);
    }
    if (outChannels == 1) {
        float sum = 0;
        for (std::size_t c = 0; c < sourceChannels; ++c) {
            sum += one(c);
        }
        return sum / static_cast<float>(sourceChannels);
    }
    return one(std::min<std::size_t>(outChannel, sourceChannels - 1));
}

bool usable(const AudioBuffer& buffer) {
    if (buffer.channels.empty() || buffer.frameLength == 0 || !buffer.format.isValid()) {
        return false;
    }
    return std::all_of(buffer.channels.begin(), buffer.channels.end(),
                       [&](const auto& samples) { return samples.size() >= buffer.frameLength; });
}

} // namespace

AudioMixer::VoicePtr AudioMixer::makeVoice() {
    return std::make_shared<Voice>();
}

void AudioMixer::attach(const VoicePtr& voice) {
    std::lock_guard lock(m_mutex);
    if (std::find(m_attached.begin(), m_attached.end(), voice) == m_attached.end()) {
        m_attached.push_back(voice);
    }
}

void AudioMixer::detach(const VoicePtr& voice) {
    std::lock_guard lock(m_mutex);
    std::erase(m_attached, voice);
    voice->connected = false;
    voice->playing = false;
    voice->queue.clear();
}

bool AudioMixer::isAttached(const VoicePtr& voice) const {
    std::lock_guard lock(m_mutex);
    return std::find(m_attached.begin(), m_attached.end(), voice) != m_attached.end();
}

void AudioMixer::connect(const VoicePtr& voice, const AudioFormat& format) {
    std::lock_guard lock(m_mutex);
    voice->connected = true;
    voice->format = format;
}

bool AudioMixer::isConnected(const VoicePtr& voice) const {
    std::lock_guard lock(m_mutex);
    return voice->connected;
}

void AudioMixer::schedule(const VoicePtr& voice, AudioBufferPtr buffer, bool interrupts) {
    std::lock_guard lock(m_mutex);
    if (interrupts) {
        voice->queue.clear();
        voice->position = 0;
    }
    if (buffer && usable(*buffer)) {
        voice->queue.push_back(std::move(buffer));
    }
}

void AudioMixer::play(const VoicePtr& voice) {
    std::lock_guard lock(m_mutex);
    voice->playing = true;
}

void AudioMixer::stop(const VoicePtr& voice) {
    std::lock_guard lock(m_mutex);
    voice->playing = false;
    voice->queue.clear();
    voice->position = 0;
}

bool AudioMixer::isPlaying(const VoicePtr& voice) const {
    std::lock_guard lock(m_mutex);
    return voice->playing;
}

void AudioMixer::setVolume(float volume) {
    std::lock_guard lock(m_mutex);
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::volume() const {
    std::lock_guard lock(m_mutex);
    return m_volume;
}

void AudioMixer::setOutputFormat(double sampleRate, std::uint32_t channels) {
    std::lock_guard lock(m_mutex);
    if (sampleRate > 0 && channels > 0) {
        m_output = AudioFormat{sampleRate, channels};
    }
}

AudioFormat AudioMixer::outputFormat() const {
    std::lock_guard lock(m_mutex);
    return m_output;
}

void AudioMixer::render(float* out, std::size_t frames) {
    std::lock_guard lock(m_mutex);
    const std::uint32_t channels = m_output.channelCount;
    std::fill(out, out + frames * channels, 0.0f);
    for (const auto& voice : m_attached) {
        if (!voice->connected || !voice->playing) {
            continue;
        }
        std::size_t frame = 0;
        while (frame < frames && !voice->queue.empty()) {
            const AudioBuffer& buffer = *voice->queue.front();
            const double step = buffer.format.sampleRate / m_output.sampleRate;
            for (; frame < frames; ++frame) {
                const auto index = static_cast<std::size_t>(voice->position);
                if (index >= buffer.frameLength) {
                    break;
                }
                const double fraction = voice->position - static_cast<double>(index);
                for (std::uint32_t c = 0; c < channels; ++c) {
                    out[frame * channels + c] += sampleAt(buffer, index, fraction, c, channels);
                }
                voice->position += step;
            }
            if (static_cast<std::size_t>(voice->position) >= buffer.frameLength) {
                voice->position -= buffer.frameLength;
                voice->queue.pop_front();
            }
        }
    }
    const float volume = m_volume;
    for (std::size_t i = 0; i < frames * channels; ++i) {
        const float sample = out[i] * volume;
        out[i] = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    }
}

} // namespace tolvin
