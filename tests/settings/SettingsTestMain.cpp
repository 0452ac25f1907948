#include "Tolvin/Views/Theme/AnimationClock.h"
#include "Tolvin/Views/Theme/Instrument.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tolvin::Instrument::registerFonts(QStringLiteral(TOLVIN_FONTS_DIR));
    // Every test moves the animation time by hand.
    tolvin::AnimationClock::shared().setManual(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
