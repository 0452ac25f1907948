#pragma once

#include "Platform/Testing/FakeApplicationFolders.h"
#include "Platform/Testing/FakeAudioEngine.h"
#include "Platform/Testing/FakeAudioFileReader.h"
#include "Platform/Testing/FakeUpdateFramework.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/Journal.h"
#include "Platform/Testing/RecordingApplication.h"
#include "Platform/Testing/RecordingPopoverFactory.h"
#include "Platform/Testing/RecordingStatusBar.h"
#include "Platform/Testing/ScriptedBrowsers.h"
#include "Platform/Testing/TestPlatform.h"
#include "ShellTestSupport.h"
#include "Tolvin/Services/InterfaceSound.h"
#include "Tolvin/Services/Updater.h"
#include "tests/services/RecordingBlockAlerts.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <string>

namespace tolvin::testing {

// The test platform with every double the shell reaches, the interface sound
// files in place and the update framework configured with a feed.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        shellTestApp();
        InterfaceSound::resetForTesting();
        Updater::resetSharedForTesting();
        tp.platform.workspace = &workspace;
        tp.platform.applicationFolders = &folders;
        tp.platform.scripts = &browsers;
        tp.platform.application = &application;
        tp.platform.statusBar = &statusBar;
        tp.platform.popovers = &popovers;
        tp.platform.audioEngine = &engine;
        tp.platform.audioFiles = &files;
        tp.platform.updateFramework = &updates;
        tp.appInfo.info[kUpdateFeedInfoKey] = "https://updates.example/feed.xml";
        tp.appInfo.resourceRoot =
            std::string(std::getenv("TOLVIN_SOURCE_DIR")) + "/Tolvin/Resources";
        for (const char* name : {"key-down", "key-up", "mode-switch", "chime", "blocked"}) {
            files.files[tp.appInfo.resourceRoot + "/Sounds/" + name + ".wav"] =
                FakeAudioFileReader::makeBuffer({44100, 1}, 441);
        }
        BlockAlertPresenting::setShared(&alerts);
    }
    ~ShellTest() override {
        BlockAlertPresenting::setShared(nullptr);
        InterfaceSound::resetForTesting();
        Updater::resetSharedForTesting();
    }

    // The event loop's next turn, where observers take up the model's changes.
    static void nextTurn() { QCoreApplication::processEvents(); }

    TestPlatform tp;
    Journal journal;
    FakeWorkspace workspace;
    FakeApplicationFolders folders;
    ScriptedBrowsers browsers;
    RecordingApplication application{&journal};
    RecordingStatusBar statusBar{&journal, 24};
    RecordingPopoverFactory popovers{&journal};
    FakeAudioEngine engine;
    FakeAudioFileReader files;
    FakeUpdateFramework updates;
    RecordingBlockAlerts alerts;
};

} // namespace tolvin::testing
