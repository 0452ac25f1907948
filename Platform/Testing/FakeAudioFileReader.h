#pragma once

#include "Platform/Audio.h"

#include <map>
#include <string>

namespace tolvin::testing {

// Sound files by path; a path without an entry is missing.
class FakeAudioFileReader : public AudioFileReader {
public:
    AudioBufferPtr readWhole(const std::string& path) override;

    // A buffer of `frames` frames holding `value` in every sample.
    static AudioBufferPtr makeBuffer(AudioFormat format, std::uint32_t frames, float value = 0.5f);

    std::map<std::string, AudioBufferPtr> files;
    std::map<std::string, int> readCounts;
};

} // namespace tolvin::testing
