#pragma once

#include "Observable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvin {

struct AudioFormat {
    double sampleRate = 0;
    std::uint32_t channelCount = 0;
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
    bool isValid() const { return sampleRate > 0 && channelCount > 0; }
};

// Samples in float, one vector per channel, frameLength frames each.
struct AudioBuffer {
    AudioFormat format;
    std::uint32_t frameLength = 0;
    std::vector<std::vector<float>> channels;
};

using AudioBufferPtr = std::shared_ptr<const AudioBuffer>;

// What the engine's graph operations raise instead of returning errors.
// Deliberately not a std::exception: only ExceptionGuard turns it into an error.
class AudioException {
public:
    AudioException(std::string name, std::string reason)
        : m_name(std::move(name)), m_reason(std::move(reason)) {}
    const std::string& name() const { return m_name; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_name;
    std::string m_reason;
};

class AudioPlayerNode {
public:
    virtual ~AudioPlayerNode() = default;
    // Schedules the buffer to play; interrupts stops what the node is playing first.
    virtual void scheduleBuffer(AudioBufferPtr buffer, bool interrupts) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

using AudioPlayerNodePtr = std::shared_ptr<AudioPlayerNode>;

// An audio engine with one main mixer. Graph operations may throw AudioException.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual AudioPlayerNodePtr makePlayerNode() = 0;
    virtual void attach(const AudioPlayerNodePtr& node) = 0;
    virtual void detach(const AudioPlayerNodePtr& node) = 0;
    virtual void connectToMainMixer(const AudioPlayerNodePtr& node, const AudioFormat& format) = 0;
    virtual void prepare() = 0;
    // False (with *error set) when the output can't start.
    virtual bool start(std::string* error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual void setMainMixerOutputVolume(float volume) = 0;
    virtual float mainMixerOutputVolume() const = 0;
    // The audio hardware or route changed; the engine has stopped itself.
    [[nodiscard]] virtual Subscription
    observeConfigurationChange(std::function<void()> handler) = 0;
};

// Reads a sound file whole, in its own format; null when missing or unreadable.
class AudioFileReader {
public:
    virtual ~AudioFileReader() = default;
    virtual AudioBufferPtr readWhole(const std::string& path) = 0;
};

} // namespace tolvin
