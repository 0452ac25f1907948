#include "QtAudioPlayerNode.h"

#include <string>

namespace tolvin {

void QtAudioPlayerNode::requireConnected(const char* what) const {
    if (!m_mixer->isAttached(m_voice) || !m_mixer->isConnected(m_voice)) {
        throw AudioException("AudioGraphException",
                             std::string("the player node must be connected to ") + what);
    }
}

void QtAudioPlayerNode::scheduleBuffer(AudioBufferPtr buffer, bool interrupts) {
    requireConnected("schedule a buffer");
    if (!buffer || buffer->channels.size() != buffer->format.channelCount) {
        throw AudioException("AudioGraphException", "the buffer has no samples");
    }
    m_mixer->schedule(m_voice, std::move(buffer), interrupts);
}

void QtAudioPlayerNode::play() {
    requireConnected("play");
    m_mixer->play(m_voice);
}

void QtAudioPlayerNode::stop() {
    m_mixer->stop(m_voice);
}

} // namespace tolvin
