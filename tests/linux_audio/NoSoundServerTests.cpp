// Without a sound server (the test points PULSE_SERVER at nothing): Tolvin's
// own log says so once, and the audio backend's complaints stay off the terminal.

#include "Platform/Linux/Audio/QtAudioEngine.h"
#include "Platform/Testing/RecordingLog.h"
#include "tests/linux_desktop/QtTestApplication.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

QStringList g_printed;

void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_printed.append(message);
}

TEST(NoSoundServerTest, OurLogSaysItOnceAndTheBackendStaysQuiet) {
    qtApplication();
    // Stands for the terminal: the engine's filter passes on what it lets through.
    qInstallMessageHandler(&record);
    RecordingLog log;
    {
        QtAudioEngine engine(&log);
        ASSERT_TRUE(pumpUntil([&] { return !log.errors.empty(); }));
        std::string error;
        EXPECT_FALSE(engine.start(&error));
        pumpFor(0.3);
    }
    qWarning("an unrelated warning");

    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].category, QtAudioEngine::kLogCategory);
    EXPECT_NE(log.errors[0].message.find("No sound server"), std::string::npos);
    EXPECT_EQ(g_printed.filter(QStringLiteral("PulseAudioService")).size(), 0)
        << g_printed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g_printed.filter(QStringLiteral("an unrelated warning")).size(), 1);
}

} // namespace
