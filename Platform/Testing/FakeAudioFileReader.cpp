#include "FakeAudioFileReader.h"

namespace tolvin::testing {

AudioBufferPtr FakeAudioFileReader::readWhole(const std::string& path) {
    ++readCounts[path];
    if (auto it = files.find(path); it != files.end()) {
        return it->second;
    }
    return nullptr;
}

AudioBufferPtr FakeAudioFileReader::makeBuffer(AudioFormat format, std::uint32_t frames,
                                               float value) {
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->format = format;
    buffer->frameLength = frames;
    buffer->channels.assign(format.channelCount, std::vector<float>(frames, value));
    return buffer;
}

} // namespace tolvin::testing
