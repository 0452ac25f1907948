#pragma once

#include "FakeAudioPlayerNode.h"
#include "Platform/Audio.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolvin::testing {

// An audio engine that renders into memory. Graph operations can be made to
// throw, the start to fail, and the configuration to change.
class FakeAudioEngine : public AudioEngine {
public:
    enum class Operation { attach, connect, prepare, schedule };

    AudioPlayerNodePtr makePlayerNode() override;
    void attach(const AudioPlayerNodePtr& node) override;
    void detach(const AudioPlayerNodePtr& node) override;
    void connectToMainMixer(const AudioPlayerNodePtr& node, const AudioFormat& format) override;
    void prepare() override;
    bool start(std::string* error) override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    void setMainMixerOutputVolume(float volume) override;
    float mainMixerOutputVolume() const override { return m_volume; }
    Subscription observeConfigurationChange(std::function<void()> handler) override;

    // After `skip` more successful calls, the next `count` calls of the operation
    // throw (count < 0: every call from then on).
    void failNext(Operation operation, int count = 1, int skip = 0,
                  std::string reason = "the device went away");
    void clearFailures() { m_failures.clear(); }

    // The route changed: the engine stops itself and tells its observers.
    void triggerConfigurationChange();

    // Mixes the playing nodes' next frames (channel 0) at the output volume; silence
    // when stopped.
    std::vector<float> render(std::size_t frames);

    bool isAttached(const FakeAudioPlayerNode* node) const;
    bool isConnected(const FakeAudioPlayerNode* node) const;
    std::size_t attachedCount() const { return m_attached.size(); }
    std::size_t configurationObserverCount() const {
        return m_configurationChanged.subscriberCount();
    }

    // Every node made, in order.
    std::vector<std::shared_ptr<FakeAudioPlayerNode>> nodes;
    bool startFails = false;
    std::string startError = "no output device";
    int startCount = 0;
    int stopCount = 0;
    int prepareCount = 0;
    // Every volume set, in order.
    std::vector<float> volumes;

    // Throws when a failure is due for the operation.
    void check(Operation operation);

private:
    struct Failure {
        int skip = 0;
        int count = 0;
        std::string reason;
    };
    FakeAudioPlayerNode* own(const AudioPlayerNodePtr& node) const;

    std::map<Operation, Failure> m_failures;
    std::vector<FakeAudioPlayerNode*> m_attached;
    std::map<const FakeAudioPlayerNode*, AudioFormat> m_connections;
    bool m_running = false;
    float m_volume = 1.0f;
    Signal<> m_configurationChanged;
};

} // namespace tolvin::testing
