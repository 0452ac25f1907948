#pragma once

#include "Platform/Testing/FakeApplicationFolders.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/Journal.h"
#include "Platform/Testing/RecordingApplication.h"
#include "Platform/Testing/ScriptedBrowsers.h"
#include "Platform/Testing/TestPlatform.h"
#include "tests/services/RecordingBlockAlerts.h"

#include <gtest/gtest.h>

namespace tolvin::testing {

// The test platform with the services' doubles wired in and the recording
// alert presenter installed.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        tp.platform.workspace = &workspace;
        tp.platform.applicationFolders = &folders;
        tp.platform.scripts = &browsers;
        tp.platform.application = &application;
        BlockAlertPresenting::setShared(&alerts);
    }
    ~ServicesTest() override { BlockAlertPresenting::setShared(nullptr); }

    TestPlatform tp;
    FakeWorkspace workspace;
    FakeApplicationFolders folders;
    ScriptedBrowsers browsers;
    Journal journal;
    RecordingApplication application{&journal};
    RecordingBlockAlerts alerts;
};

} // namespace tolvin::testing
