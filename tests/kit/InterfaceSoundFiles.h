#pragma once

#include "Platform/Testing/FakeAudioEngine.h"
#include "Platform/Testing/FakeAudioFileReader.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <filesystem>

namespace tolvin::testing {

// The five interface sounds as files under <root>/Sounds, read by the fake
// reader as buffers of lengths of their own, so that what the render-to-memory
// engine schedules tells which sound played.
void writeInterfaceSounds(const std::filesystem::path& root, FakeAudioFileReader& files);

// Sounds of a kind the engine has scheduled so far.
int scheduledSounds(const FakeAudioEngine& engine, InterfaceSound::Sound sound);

} // namespace tolvin::testing
