#include "FakeAudioEngine.h"

#include <algorithm>

namespace tolvin::testing {

void FakeAudioPlayerNode::scheduleBuffer(AudioBufferPtr buffer, bool interrupts) {
    m_engine.check(FakeAudioEngine::Operation::schedule);
    if (!m_engine.isConnected(this)) {
        throw AudioException("NodeNotConnected", "the player node is not connected");
    }
    scheduled.push_back({buffer, interrupts});
    if (interrupts) {
        m_queue.clear();
        m_position = 0;
    }
    m_queue.push_back(std::move(buffer));
}

void FakeAudioPlayerNode::play() {
    if (!m_engine.isConnected(this)) {
        throw AudioException("NodeNotConnected", "the player node is not connected");
    }
    ++playCount;
    m_playing = true;
}

void FakeAudioPlayerNode::stop() {
    ++stopCount;
    m_playing = false;
    m_queue.clear();
    m_position = 0;
}

void FakeAudioPlayerNode::render(std::vector<float>& out) {
    if (!m_playing) {
        return;
    }
    std::size_t frame = 0;
    while (frame < out.size() && !m_queue.empty()) {
        const auto& buffer = *m_queue.front();
        const auto& samples = buffer.channels.empty() ? std::vector<float>{} : buffer.channels[0];
        const std::size_t length = std::min<std::size_t>(buffer.frameLength, samples.size());
        for (; frame < out.size() && m_position < length; ++frame, ++m_position) {
            out[frame] += samples[m_position];
        }
        if (m_position >= length) {
            m_queue.erase(m_queue.begin());
            m_position = 0;
        }
    }
}

AudioPlayerNodePtr FakeAudioEngine::makePlayerNode() {
    auto node = std::make_shared<FakeAudioPlayerNode>(*this, static_cast<int>(nodes.size()));
    nodes.push_back(node);
    return node;
}

FakeAudioPlayerNode* FakeAudioEngine::own(const AudioPlayerNodePtr& node) const {
    auto* fake = dynamic_cast<FakeAudioPlayerNode*>(node.get());
    if (!fake) {
        throw AudioException("ForeignNode", "the node belongs to another engine");
    }
    return fake;
}

void FakeAudioEngine::attach(const AudioPlayerNodePtr& node) {
    check(Operation::attach);
    auto* fake = own(node);
    if (isAttached(fake)) {
        throw AudioException("NodeAlreadyAttached", "the node is already attached");
    }
    m_attached.push_back(fake);
}

void FakeAudioEngine::detach(const AudioPlayerNodePtr& node) {
    auto* fake = own(node);
    std::erase(m_attached, fake);
    m_connections.erase(fake);
}

void FakeAudioEngine::connectToMainMixer(const AudioPlayerNodePtr& node,
                                         const AudioFormat& format) {
    check(Operation::connect);
    auto* fake = own(node);
    if (!isAttached(fake)) {
        throw AudioException("NodeNotAttached", "the node is not attached to the engine");
    }
    if (!format.isValid()) {
        throw AudioException("InvalidFormat", "");
    }
    m_connections[fake] = format;
}

void FakeAudioEngine::prepare() {
    check(Operation::prepare);
    ++prepareCount;
}

bool FakeAudioEngine::start(std::string* error) {
    ++startCount;
    if (startFails) {
        if (error) {
            *error = startError;
        }
        return false;
    }
    m_running = true;
    return true;
}

void FakeAudioEngine::stop() {
    ++stopCount;
    m_running = false;
}

void FakeAudioEngine::setMainMixerOutputVolume(float volume) {
    m_volume = volume;
    volumes.push_back(volume);
}

Subscription FakeAudioEngine::observeConfigurationChange(std::function<void()> handler) {
    return m_configurationChanged.subscribe(std::move(handler));
}

void FakeAudioEngine::failNext(Operation operation, int count, int skip, std::string reason) {
    m_failures[operation] = Failure{skip, count, std::move(reason)};
}

void FakeAudioEngine::check(Operation operation) {
    auto it = m_failures.find(operation);
    if (it == m_failures.end() || it->second.count == 0) {
        return;
    }
    if (it->second.skip > 0) {
        --it->second.skip;
        return;
    }
    if (it->second.count > 0) {
        --it->second.count;
    }
    throw AudioException("FakeAudioFailure", it->second.reason);
}

void FakeAudioEngine::triggerConfigurationChange() {
    m_running = false;
    m_configurationChanged.notify();
}

std::vector<float> FakeAudioEngine::render(std::size_t frames) {
    std::vector<float> out(frames, 0.0f);
    if (!m_running) {
        return out;
    }
    for (const auto& node : nodes) {
        if (isConnected(node.get())) {
            node->render(out);
        }
    }
    for (auto& sample : out) {
        sample *= m_volume;
    }
    return out;
}

bool FakeAudioEngine::isAttached(const FakeAudioPlayerNode* node) const {
    return std::find(m_attached.begin(), m_attached.end(), node) != m_attached.end();
}

bool FakeAudioEngine::isConnected(const FakeAudioPlayerNode* node) const {
    return m_connections.count(node) != 0;
}

} // namespace tolvin::testing
