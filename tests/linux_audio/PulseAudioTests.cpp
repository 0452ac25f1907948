// Against the real sound server of scripts/with-components: what is played is
// recorded from the null sink's monitor.

#include "Platform/Linux/Audio/QtAudioEngine.h"
#include "Platform/Linux/Audio/WavFileReader.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tolvin;
using namespace tolvin::testing;

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "linux_audio_pulse_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

void pump(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// parec on the monitor, 48 kHz mono 16-bit.
class MonitorRecording {
public:
    bool start() {
        const char* monitor = std::getenv("TOLVIN_TEST_PULSE_MONITOR");
        m_parec.start("parec", {"-d", monitor ? monitor : "", "--raw", "--format=s16le",
                                "--rate=48000", "--channels=1", "--latency-msec=10"});
        if (!m_parec.waitForStarted(5000)) {
            return false;
        }
        // The monitor delivers silence continuously: the first bytes mean it records.
        if (!m_parec.waitForReadyRead(5000)) {
            return false;
        }
        m_bytes += m_parec.readAllStandardOutput();
        return true;
    }
    // Keeps recording while events are processed; returns the samples since the mark.
    std::vector<float> collect(int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_parec.waitForReadyRead(5);
            m_bytes += m_parec.readAllStandardOutput();
        }
        std::vector<float> samples;
        for (qsizetype i = m_mark; i + 1 < m_bytes.size(); i += 2) {
            const auto value = static_cast<qint16>(static_cast<quint8>(m_bytes[i]) |
                                                   (static_cast<quint8>(m_bytes[i + 1]) << 8));
            samples.push_back(value / 32768.0f);
        }
        m_mark = m_bytes.size() & ~qsizetype{1};
        return samples;
    }
    ~MonitorRecording() {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }

private:
    QProcess m_parec;
    QByteArray m_bytes;
    qsizetype m_mark = 0;
};

float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) {
        p = std::max(p, std::fabs(s));
    }
    return p;
}

AudioBufferPtr tone(float amplitude) {
    auto b = std::make_shared<AudioBuffer>();
    b->format = {48000, 1};
    b->frameLength = 9600;
    b->channels.emplace_back();
    for (std::uint32_t i = 0; i < b->frameLength; ++i) {
        b->channels[0].push_back(amplitude * std::sin(2 * M_PI * 440 * i / 48000.0));
    }
    return b;
}

class PulseAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("TOLVIN_COMPONENTS")) {
            GTEST_SKIP()
                << "needs PulseAudio from scripts/with-components (TOLVIN_COMPONENTS unset)";
        }
        app();
        ASSERT_TRUE(recording.start()) << "parec could not record the null sink's monitor";
    }

    MonitorRecording recording;
};

TEST_F(PulseAudioTest, AKeyClickIsHeard) {
    TestPlatform tp;
    QtAudioEngine engine;
    WavFileReader reader;
    tp.platform.audioEngine = &engine;
    tp.platform.audioFiles = &reader;
    tp.appInfo.resourceRoot = std::string(std::getenv("TOLVIN_SOURCE_DIR")) + "/Tolvin/Resources";
    tp.defaults.set("soundVolume", 0.8);
    InterfaceSound::resetForTesting();

    const float floor = peak(recording.collect(150));
    ASSERT_TRUE(InterfaceSound::play(InterfaceSound::Sound::keyDown, true));
    const auto heard = recording.collect(500);
    // The click peaks near 0.18 at this volume; resampling to the recording's rate
    // moves the peak a little.
    EXPECT_GT(peak(heard), 0.02f);
    EXPECT_GT(peak(heard), 20 * floor + 0.001f);
    InterfaceSound::resetForTesting();
}

TEST_F(PulseAudioTest, TheVolumeApplies) {
    QtAudioEngine engine;
    auto node = engine.makePlayerNode();
    engine.attach(node);
    engine.connectToMainMixer(node, {48000, 1});
    engine.prepare();
    ASSERT_TRUE(engine.start(nullptr));
    node->play();
    auto playAt = [&](float volume) {
        recording.collect(100);
        engine.setMainMixerOutputVolume(volume);
        node->scheduleBuffer(tone(0.5f), true);
        return peak(recording.collect(400));
    };
    const float full = playAt(1.0f);
    const float quarter = playAt(0.25f);
    const float none = playAt(0.0f);
    EXPECT_NEAR(full, 0.5f, 0.05f);
    EXPECT_NEAR(quarter / full, 0.25f, 0.04f);
    EXPECT_LT(none, 0.002f);
    engine.stop();
}

TEST_F(PulseAudioTest, ANewDefaultOutputIsAConfigurationChange) {
    QtAudioEngine engine;
    ASSERT_TRUE(engine.start(nullptr));
    int changes = 0;
    auto subscription = engine.observeConfigurationChange([&] { ++changes; });
    const QString sink = QString("tolvin_other_%1").arg(QCoreApplication::applicationPid());
    QProcess load;
    load.start("pactl", {"load-module", "module-null-sink", "sink_name=" + sink});
    ASSERT_TRUE(load.waitForFinished(5000));
    const QString module = QString::fromUtf8(load.readAllStandardOutput()).trimmed();
    QProcess::execute("pactl", {"set-default-sink", sink});
    QElapsedTimer timer;
    timer.start();
    while (changes == 0 && timer.elapsed() < 5000) {
        pump(10);
    }
    QProcess::execute("pactl", {"set-default-sink", "tolvin_null"});
    QProcess::execute("pactl", {"unload-module", module});
    EXPECT_GE(changes, 1);
    EXPECT_FALSE(engine.isRunning());
}

// Runs in a child process whose sound server does not exist.
TEST(PulseAudioMissing, DISABLED_PlayReturnsQuietly) {
    app();
    TestPlatform tp;
    QElapsedTimer timer;
    timer.start();
    QtAudioEngine engine;
    WavFileReader reader;
    tp.platform.audioEngine = &engine;
    tp.platform.audioFiles = &reader;
    tp.appInfo.resourceRoot = std::string(std::getenv("TOLVIN_SOURCE_DIR")) + "/Tolvin/Resources";
    InterfaceSound::resetForTesting();
    EXPECT_FALSE(InterfaceSound::play(InterfaceSound::Sound::keyDown, true));
    InterfaceSound::holdEngine();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_TRUE(tp.log.errors.empty());
    InterfaceSound::resetForTesting();
}

TEST_F(PulseAudioTest, WithoutASoundServerPlayReturnsQuietly) {
    char pattern[] = "/tmp/tolvin-nopulse-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string config = std::string(pattern) + "/client.conf";
    std::ofstream(config) << "autospawn = no\n";
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", QString("unix:%1/none").arg(pattern));
    env.insert("PULSE_CLIENTCONFIG", QString::fromStdString(config));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=PulseAudioMissing.*"});
    ASSERT_TRUE(child.waitForFinished(20000));
    const auto output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    std::filesystem::remove_all(pattern);
}

} // namespace

// Ends as the application does, so the exit tested is the application's.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QtAudioEngine::endProcess(RUN_ALL_TESTS());
}
