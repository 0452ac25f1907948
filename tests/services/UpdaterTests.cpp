#include "Platform/Testing/FakeUpdateFramework.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/Updater.h"

#include <gtest/gtest.h>

namespace tolvin::testing {
namespace {

class UpdaterTest : public ::testing::Test {
protected:
    UpdaterTest() { tp.platform.updateFramework = &framework; }
    ~UpdaterTest() override { Updater::resetSharedForTesting(); }

    TestPlatform tp;
    FakeUpdateFramework framework;
};

TEST_F(UpdaterTest, WithoutAFeedNothingStarts) {
    framework.state->automaticallyChecksForUpdates = true;
    framework.state->canCheckForUpdates = true;
    Updater& updater = Updater::shared();
    EXPECT_EQ(updater.controller(), nullptr);
    EXPECT_TRUE(framework.startedFeeds.empty());
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());

    int changes = 0;
    auto observation = updater.observeWillChange([&] { ++changes; });
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(framework.state->setAutomaticCalls, 0);
}

TEST_F(UpdaterTest, WithAFeedTheFlagsFollowTheFramework) {
    tp.appInfo.info[kUpdateFeedInfoKey] = "https://updates.example/feed.xml";
    framework.state->canCheckForUpdates = true;
    framework.state->automaticallyChecksForUpdates = false;
    Updater& updater = Updater::shared();
    ASSERT_NE(updater.controller(), nullptr);
    EXPECT_EQ(framework.startedFeeds, std::vector<std::string>{"https://updates.example/feed.xml"});
    EXPECT_TRUE(updater.canCheckForUpdates()); // delivered at once
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    EXPECT_EQ(&Updater::shared(), &updater);

    int changes = 0;
    auto observation = updater.observeWillChange([&] { ++changes; });
    framework.setCanCheckForUpdates(false);
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_EQ(changes, 1);

    updater.setAutomaticallyChecksForUpdates(true); // as the settings reset does
    EXPECT_TRUE(framework.state->automaticallyChecksForUpdates);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());

    updater.controller()->checkForUpdates();
    EXPECT_EQ(framework.state->checkForUpdatesCalls, 1);
}

} // namespace
} // namespace tolvin::testing
