#pragma once

#include "FixedAppInfo.h"
#include "MemoryDefaults.h"
#include "Platform/Platform.h"
#include "RecordingLog.h"
#include "SettableClock.h"
#include "SimpleTextServices.h"
#include "VirtualRunLoop.h"

namespace tolvin::testing {

// The basic doubles wired into a Platform and installed for the test's life.
// Tests set the other layers (workspace, scripts, audio...) on `platform`.
struct TestPlatform {
    SettableClock clock;
    VirtualRunLoop runLoop{clock};
    MemoryDefaults defaults;
    FixedAppInfo appInfo;
    RecordingLog log;
    SimpleTextServices text;
    Platform platform;

    TestPlatform() {
        platform.clock = &clock;
        platform.runLoop = &runLoop;
        platform.defaults = &defaults;
        platform.appInfo = &appInfo;
        platform.log = &log;
        platform.text = &text;
        Platform::install(&platform);
    }
    ~TestPlatform() { Platform::install(nullptr); }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;
};

} // namespace tolvin::testing
