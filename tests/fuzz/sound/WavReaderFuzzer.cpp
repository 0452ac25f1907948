// Any bytes: the reader returns null or a whole, finite buffer, and the mixer
// plays whatever it returns without reading outside it.

#include "Platform/Linux/Audio/AudioMixer.h"
#include "Platform/Linux/Audio/WavFileReader.h"

#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto buffer = tolvin::WavFileReader::parse(data, size);
    if (!buffer) {
        return 0;
    }
    if (buffer->channels.size() != buffer->format.channelCount || buffer->frameLength == 0) {
        std::abort();
    }
    for (const auto& samples : buffer->channels) {
        if (samples.size() != buffer->frameLength) {
            std::abort();
        }
        for (float s : samples) {
            if (!std::isfinite(s) || s < -1.0f || s > 1.0f) {
                std::abort();
            }
        }
    }
    tolvin::AudioMixer mixer;
    mixer.setOutputFormat(size % 2 ? 44100 : 48000, 1 + size % 2);
    auto voice = mixer.makeVoice();
    mixer.attach(voice);
    mixer.connect(voice, buffer->format);
    mixer.schedule(voice, buffer, true);
    mixer.play(voice);
    std::vector<float> out(2 * 512);
    for (int block = 0; block < 4; ++block) {
        mixer.render(out.data(), 512);
        for (float s : out) {
            if (!(s >= -1.0f && s <= 1.0f)) {
                std::abort();
            }
        }
    }
    return 0;
}
