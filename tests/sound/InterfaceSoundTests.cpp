#include "Platform/Testing/FakeAudioEngine.h"
#include "Platform/Testing/FakeAudioFileReader.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;
using Sound = InterfaceSound::Sound;
namespace fs = std::filesystem;

namespace {

const AudioFormat kPoolFormat{44100, 1};
const AudioFormat kChimeFormat{48000, 2};

class InterfaceSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        InterfaceSound::resetForTesting();
        char pattern[] = "/tmp/tolvin-sound-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "Sounds");
        tp.appInfo.resourceRoot = root.string();
        tp.platform.audioEngine = &engine;
        tp.platform.audioFiles = &files;
        tp.defaults.registerDefaults({{"keySoundsEnabled", true},
                                      {"soundVolume", 0.8},
                                      {"sessionEndChimeEnabled", true},
                                      {"blockSoundEnabled", false}});
        addSound("key-down", kPoolFormat, 441);
        addSound("key-up", kPoolFormat, 441);
        addSound("mode-switch", kPoolFormat, 882);
        addSound("chime", kChimeFormat, 4800);
        addSound("blocked", kPoolFormat, 4410);
    }
    void TearDown() override {
        InterfaceSound::resetForTesting();
        fs::remove_all(root);
    }

    void addSound(const std::string& name, AudioFormat format, std::uint32_t frames) {
        const auto path = (root / "Sounds" / (name + ".wav")).string();
        std::ofstream(path) << "RIFF";
        files.files[path] = FakeAudioFileReader::makeBuffer(format, frames);
    }
    void removeSound(const std::string& name) {
        const auto path = root / "Sounds" / (name + ".wav");
        fs::remove(path);
        files.files.erase(path.string());
    }
    std::size_t scheduledCount() const {
        std::size_t count = 0;
        for (const auto& node : engine.nodes) {
            count += node->scheduled.size();
        }
        return count;
    }

    TestPlatform tp;
    FakeAudioEngine engine;
    FakeAudioFileReader files;
    fs::path root;
};

TEST_F(InterfaceSoundTest, SettingsGateSoundsButPreviewsIgnoreThem) {
    struct Case {
        Sound sound;
        const char* key;
        bool value;
        bool preview;
        bool plays;
    };
    const Case cases[] = {
        {Sound::keyDown, "keySoundsEnabled", false, false, false},
        {Sound::keyDown, "keySoundsEnabled", false, true, true},
        {Sound::keyUp, "keySoundsEnabled", true, false, true},
        {Sound::modeSwitch, "keySoundsEnabled", false, false, false},
        {Sound::sessionEnd, "sessionEndChimeEnabled", false, false, false},
        {Sound::sessionEnd, "sessionEndChimeEnabled", true, false, true},
        {Sound::blocked, "blockSoundEnabled", false, false, false},
        {Sound::blocked, "blockSoundEnabled", false, true, true},
        {Sound::blocked, "blockSoundEnabled", true, false, true},
    };
    for (const auto& c : cases) {
        tp.defaults.set(c.key, c.value);
        const auto before = scheduledCount();
        EXPECT_EQ(InterfaceSound::play(c.sound, c.preview), c.plays)
            << c.key << "=" << c.value << " preview=" << c.preview;
        EXPECT_EQ(scheduledCount() - before, c.plays ? 1u : 0u);
        EXPECT_EQ(InterfaceSound::isEnabled(c.sound), c.value);
    }
}

TEST_F(InterfaceSoundTest, BlockSoundIsOffByDefault) {
    EXPECT_FALSE(InterfaceSound::play(Sound::blocked, false));
    EXPECT_EQ(engine.startCount, 0);
}

TEST_F(InterfaceSoundTest, PooledSoundsTakeTheFourVoicesInTurn) {
    const Sound sequence[] = {Sound::keyDown, Sound::keyUp, Sound::keyDown, Sound::modeSwitch,
                              Sound::keyUp};
    for (auto sound : sequence) {
        EXPECT_TRUE(InterfaceSound::play(sound, false));
    }
    ASSERT_EQ(engine.nodes.size(), 4u);
    EXPECT_EQ(engine.attachedCount(), 4u);
    // The fifth sound reuses the first voice and interrupts it.
    ASSERT_EQ(engine.nodes[0]->scheduled.size(), 2u);
    EXPECT_TRUE(engine.nodes[0]->scheduled[1].interrupts);
    EXPECT_EQ(engine.nodes[0]->scheduled[1].buffer, files.files[(root / "Sounds/key-up.wav")]);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(engine.nodes[i]->scheduled.size(), 1u) << i;
    }
    // Each voice was started once; a playing voice is not started again.
    EXPECT_EQ(engine.nodes[0]->playCount, 1);
}

TEST_F(InterfaceSoundTest, ASoundInAnotherFormatHasItsOwnVoice) {
    EXPECT_TRUE(InterfaceSound::play(Sound::sessionEnd, false));
    EXPECT_TRUE(InterfaceSound::play(Sound::sessionEnd, false));
    ASSERT_EQ(engine.nodes.size(), 5u);
    const auto& solo = engine.nodes[4];
    EXPECT_TRUE(engine.isConnected(solo.get()));
    ASSERT_EQ(solo->scheduled.size(), 2u);
    EXPECT_TRUE(solo->scheduled[1].interrupts);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(engine.nodes[i]->scheduled.empty());
    }
}

TEST_F(InterfaceSoundTest, IdleStopComesThreeSecondsAfterTheClickThatStartedTheEngine) {
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_TRUE(engine.isRunning());
    tp.runLoop.advance(2.0);
    EXPECT_TRUE(InterfaceSound::play(Sound::keyUp, false));
    tp.runLoop.advance(0.9);
    EXPECT_TRUE(engine.isRunning());
    tp.runLoop.advance(0.2);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.startCount, 1);
    // The next click starts it again.
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(engine.startCount, 2);
}

TEST_F(InterfaceSoundTest, HoldersKeepTheEngineRunning) {
    InterfaceSound::holdEngine(); // the settings window
    EXPECT_TRUE(engine.isRunning());
    for (int i = 0; i < 2; ++i) { // the popover, opened and closed twice
        InterfaceSound::holdEngine();
        tp.runLoop.advance(5);
        InterfaceSound::releaseEngine();
        tp.runLoop.advance(5);
        EXPECT_TRUE(engine.isRunning());
    }
    EXPECT_EQ(tp.runLoop.activeTimerCount(), 0u);
    InterfaceSound::releaseEngine();
    tp.runLoop.advance(2.9);
    EXPECT_TRUE(engine.isRunning());
    tp.runLoop.advance(0.2);
    EXPECT_FALSE(engine.isRunning());

    // Releasing more often than holding leaves no debt: one hold runs it again.
    InterfaceSound::releaseEngine();
    InterfaceSound::releaseEngine();
    InterfaceSound::holdEngine();
    EXPECT_TRUE(engine.isRunning());
    InterfaceSound::releaseEngine();
    tp.runLoop.advance(3.1);
    EXPECT_FALSE(engine.isRunning());
}

TEST_F(InterfaceSoundTest, VolumeFollowsTheSettingAtEachPlay) {
    tp.defaults.set("soundVolume", 0.0);
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_FLOAT_EQ(engine.mainMixerOutputVolume(), 0.0f);
    for (float sample : engine.render(441)) {
        ASSERT_EQ(sample, 0.0f);
    }
    tp.defaults.set("soundVolume", 0.5);
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_FLOAT_EQ(engine.mainMixerOutputVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine.render(1)[0], 0.25f);
    tp.defaults.remove("soundVolume");
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_FLOAT_EQ(engine.mainMixerOutputVolume(), 0.8f);
}

TEST_F(InterfaceSoundTest, MissingKeyDownSilencesEverySound) {
    removeSound("key-down");
    for (auto sound :
         {Sound::keyDown, Sound::keyUp, Sound::modeSwitch, Sound::sessionEnd, Sound::blocked}) {
        EXPECT_FALSE(InterfaceSound::play(sound, true));
    }
    InterfaceSound::holdEngine();
    EXPECT_EQ(engine.startCount, 0);
    EXPECT_TRUE(engine.nodes.empty());
    // The others still exist for the panes.
    EXPECT_NE(InterfaceSound::sessionEndBuffer(), nullptr);
    EXPECT_TRUE(tp.log.errors.empty());
}

TEST_F(InterfaceSoundTest, AnotherMissingSoundSilencesOnlyItself) {
    removeSound("chime");
    EXPECT_EQ(InterfaceSound::sessionEndBuffer(), nullptr);
    EXPECT_NE(InterfaceSound::blockedBuffer(), nullptr);
    EXPECT_FALSE(InterfaceSound::play(Sound::sessionEnd, false));
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
}

TEST_F(InterfaceSoundTest, BuffersAreReadOnce) {
    for (int i = 0; i < 3; ++i) {
        InterfaceSound::play(Sound::keyDown, false);
        InterfaceSound::play(Sound::sessionEnd, false);
    }
    removeSound("blocked");
    EXPECT_EQ(InterfaceSound::blockedBuffer(), nullptr);
    addSound("blocked", kPoolFormat, 10);
    EXPECT_EQ(InterfaceSound::blockedBuffer(), nullptr); // absent stays absent
    for (const auto& [path, count] : files.readCounts) {
        EXPECT_EQ(count, 1) << path;
    }
}

TEST_F(InterfaceSoundTest, FailingFirstStartsDoNotPileUpVoices) {
    // The third voice's connect fails, again and again.
    engine.failNext(FakeAudioEngine::Operation::connect, -1, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(InterfaceSound::play(Sound::keyDown, false));
        EXPECT_EQ(engine.attachedCount(), 0u);
        EXPECT_FALSE(engine.isRunning());
    }
    ASSERT_EQ(tp.log.errors.size(), 3u);
    EXPECT_EQ(tp.log.errors[0].category, "InterfaceSound");
    EXPECT_EQ(tp.log.errors[0].message, "Couldn't start the engine: the device went away");

    engine.clearFailures();
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_EQ(engine.attachedCount(), 4u);
    EXPECT_EQ(engine.configurationObserverCount(), 1u);
}

TEST_F(InterfaceSoundTest, FailedPrepareLeavesTheEngineStoppedUntilTheNextTry) {
    engine.failNext(FakeAudioEngine::Operation::prepare);
    InterfaceSound::holdEngine();
    EXPECT_FALSE(engine.isRunning());
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_EQ(tp.log.errors[0].message, "Couldn't start the engine: the device went away");
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(engine.attachedCount(), 4u);
}

TEST_F(InterfaceSoundTest, AFailedStartIsQuietAndReportedAsNotScheduled) {
    engine.startFails = true;
    EXPECT_FALSE(InterfaceSound::play(Sound::sessionEnd, false));
    EXPECT_TRUE(tp.log.errors.empty());
    EXPECT_EQ(scheduledCount(), 0u);
    engine.startFails = false;
    EXPECT_TRUE(InterfaceSound::play(Sound::sessionEnd, false));
}

TEST_F(InterfaceSoundTest, AFailedPlayStopsTheEngineAndDropsTheSoloVoice) {
    engine.failNext(FakeAudioEngine::Operation::schedule);
    EXPECT_FALSE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_FALSE(engine.isRunning());
    ASSERT_EQ(tp.log.errors.size(), 1u);
    EXPECT_EQ(tp.log.errors[0].message, "Couldn't play keyDown: the device went away");

    // The chime's own voice fails to connect: it is detached and rebuilt next time.
    engine.failNext(FakeAudioEngine::Operation::connect);
    EXPECT_FALSE(InterfaceSound::play(Sound::sessionEnd, false));
    ASSERT_EQ(tp.log.errors.size(), 2u);
    EXPECT_EQ(tp.log.errors[1].message, "Couldn't play sessionEnd: the device went away");
    EXPECT_EQ(engine.attachedCount(), 4u);
    EXPECT_TRUE(InterfaceSound::play(Sound::sessionEnd, false));
    EXPECT_EQ(engine.attachedCount(), 5u);
    EXPECT_TRUE(engine.isConnected(engine.nodes.back().get()));
}

TEST_F(InterfaceSoundTest, ConfigurationChangeRestartsOnlyForHolders) {
    InterfaceSound::holdEngine();
    ASSERT_TRUE(engine.isRunning());
    engine.triggerConfigurationChange();
    EXPECT_FALSE(engine.isRunning()); // restarted on the next turn, not inside the callback
    tp.runLoop.runPending();
    EXPECT_TRUE(engine.isRunning());

    InterfaceSound::releaseEngine();
    engine.triggerConfigurationChange();
    tp.runLoop.runPending();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(InterfaceSound::play(Sound::keyDown, false));
    EXPECT_TRUE(engine.isRunning());
    EXPECT_EQ(engine.attachedCount(), 4u);
}

TEST_F(InterfaceSoundTest, NoEngineMeansNoSound) {
    tp.platform.audioEngine = nullptr;
    EXPECT_FALSE(InterfaceSound::play(Sound::keyDown, true));
    InterfaceSound::holdEngine();
    InterfaceSound::releaseEngine();
    EXPECT_TRUE(tp.log.errors.empty());
}

} // namespace
