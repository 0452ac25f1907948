#pragma once

#include "Platform/Haptics.h"
#include "Platform/Testing/FakeAudioEngine.h"
#include "Platform/Testing/FakeAudioFileReader.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/InterfaceSound.h"
#include "Tolvin/Views/Theme/AnimationClock.h"

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace tolvin::testing {

class RecordingHaptics : public Haptics {
public:
    void perform(HapticPattern pattern, HapticPerformanceTime) override {
        performed.push_back(pattern);
    }
    std::vector<HapticPattern> performed;
};

// The doubles a kit test needs: haptics recorder, the audio engine with the
// interface sounds (told apart by their lengths), settings registered.
class KitFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sounds scheduled so far, by kind.
    int played(InterfaceSound::Sound sound) const;
    int clicks() const;
    void settle(double seconds = 3) { AnimationClock::shared().advance(seconds); }

    // The widget rendered at the device pixel ratio, over the panel colour.
    static QImage render(QWidget& widget, qreal dpr = 2);
    // The colour at a point in widget coordinates.
    static QColor at(const QImage& image, QPointF point);

    TestPlatform tp;
    RecordingHaptics haptics;
    FakeAudioEngine engine;
    FakeAudioFileReader files;
    std::filesystem::path root;
};

} // namespace tolvin::testing
