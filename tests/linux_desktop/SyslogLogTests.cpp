#include "Platform/Linux/Desktop/SyslogLog.h"

#include <gtest/gtest.h>

namespace tolvin {
namespace {

TEST(SyslogLogTest, ErrorsCarrySubsystemAndCategoryOnStandardError) {
    SyslogLog log;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    log.error("AppBlocker", "hide failed: 100% %s");
    log.print("Notification permission denied");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Notification permission denied\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "org.tolvin.Tolvin [AppBlocker] hide failed: 100% %s\n");
}

} // namespace
} // namespace tolvin
