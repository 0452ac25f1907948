#pragma once

#include "Platform/ApplicationIconProvider.h"
#include "Platform/Testing/FakeApplicationFolders.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Platform/Testing/RecordingHaptics.h"
#include "Platform/Testing/RecordingNotifications.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Models/FocusManager.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tolvin::testing {

// Icons of one colour per path or running application, and the paths asked for.
class RecordingIcons : public ApplicationIconProvider {
public:
    QIcon iconForFile(const std::string& path) const override;
    QIcon iconForRunningApplication(const RunningApplication& app) const override;
    mutable std::vector<std::string> asked;
};

// The doubles the screens run on: the virtual run loop and settable clock,
// in-memory defaults, a scripted workspace and application folders, haptics
// and notification recorders; the animation clock moved by hand.
class ScreensFixture : public ::testing::Test {
protected:
    ScreensFixture();
    ~ScreensFixture() override;

    FocusManager& manager();
    // Runs the queued model-to-view updates.
    static void turn();
    // Moves wall time and the run loop (the manager's tick), then the views.
    void advance(double seconds);
    // Moves the animation clock.
    static void animate(double seconds);
    int selectionHaptics() const;
    int levelChangeHaptics() const;
    static FocusSession plan(const std::string& goal, double duration);
    static QImage render(QWidget& widget, qreal dpr = 2);

    TestPlatform tp;
    FakeWorkspace workspace;
    FakeApplicationFolders folders;
    RecordingNotifications notifications;
    RecordingHaptics haptics;
    RecordingIcons icons;
    std::unique_ptr<FocusManager> m_manager;
};

} // namespace tolvin::testing
