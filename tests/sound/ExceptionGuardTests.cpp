#include "ExceptionGuard/ExceptionGuard.h"
#include "Platform/Audio.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace tolvin;

TEST(ExceptionGuard, TurnsAudioExceptionsIntoErrors) {
    struct Case {
        std::string name, reason, description;
    };
    const Case cases[] = {
        {"DeviceGone", "the output device went away", "the output device went away"},
        {"DeviceGone", "", "DeviceGone"},
    };
    for (const auto& c : cases) {
        ExceptionGuardError error;
        EXPECT_FALSE(
            ExceptionGuard::catching([&] { throw AudioException(c.name, c.reason); }, &error));
        EXPECT_EQ(error.domain, "ExceptionGuard");
        EXPECT_EQ(error.code, 0);
        EXPECT_EQ(error.localizedDescription, c.description);
    }
}

TEST(ExceptionGuard, ReturnsTrueWhenTheBlockReturns) {
    int runs = 0;
    ExceptionGuardError error{"untouched", 7, "untouched"};
    EXPECT_TRUE(ExceptionGuard::catching([&] { ++runs; }, &error));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(error.domain, "untouched");
}

TEST(ExceptionGuard, WorksWithoutAnErrorOutParameter) {
    EXPECT_FALSE(ExceptionGuard::catching([] { throw AudioException("X", "y"); }, nullptr));
}

TEST(ExceptionGuard, OtherExceptionsPassOn) {
    EXPECT_THROW(ExceptionGuard::catching([] { throw std::runtime_error("not audio"); }, nullptr),
                 std::runtime_error);
    EXPECT_THROW(ExceptionGuard::catching([] { throw 42; }, nullptr), int);
}
