#include "Tolvin/Views/Theme/AnimationClock.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Every test moves the animation time by hand.
    tolvin::AnimationClock::shared().setManual(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
