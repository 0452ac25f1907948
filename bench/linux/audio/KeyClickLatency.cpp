// From InterfaceSound::play of a key click to its first non-silent frame at the
// null sink's monitor, as recorded by parec. Arrival of the recorded chunk is
// taken as the moment, so the figures include the recording's own latency.

#include "Platform/Linux/Audio/QtAudioEngine.h"
#include "Platform/Linux/Audio/WavFileReader.h"
#include "Platform/Testing/TestPlatform.h"
#include "Tolvin/Services/InterfaceSound.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tolvin;
using SteadyClock = std::chrono::steady_clock;

namespace {

// parec on the monitor, read on its own thread: notes when sound arrives.
class Monitor {
public:
    bool start() {
        const char* monitor = std::getenv("TOLVIN_TEST_PULSE_MONITOR");
        int fds[2];
        if (!monitor || ::pipe(fds) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string device = monitor;
        std::vector<std::string> args{
            "parec",          "-d",           device,         "--raw",
            "--format=s16le", "--rate=48000", "--channels=1", "--latency-msec=2"};
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&m_pid, "parec", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            return false;
        }
        m_fd = fds[0];
        m_thread = std::thread([this] { run(); });
        return true;
    }
    void stop() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_thread.joinable()) {
            m_thread.join();
        }
        ::close(m_fd);
    }
    bool recording() const { return m_chunks > 0; }
    // From now on, note the arrival of the first loud chunk.
    void arm() {
        std::lock_guard lock(m_mutex);
        m_armed = true;
        m_hit.reset();
    }
    std::optional<SteadyClock::time_point> hit() {
        std::lock_guard lock(m_mutex);
        return m_hit;
    }
    SteadyClock::time_point lastLoud() {
        std::lock_guard lock(m_mutex);
        return m_lastLoud;
    }

private:
    void run() {
        std::int16_t chunk[96];
        for (;;) {
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            const auto now = SteadyClock::now();
            ++m_chunks;
            const bool loud =
                std::any_of(chunk, chunk + n / 2, [](std::int16_t s) { return std::abs(s) > 64; });
            if (loud) {
                std::lock_guard lock(m_mutex);
                m_lastLoud = now;
                if (m_armed && !m_hit) {
                    m_hit = now;
                }
            }
        }
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<long> m_chunks{0};
    std::mutex m_mutex;
    bool m_armed = false;
    std::optional<SteadyClock::time_point> m_hit;
    SteadyClock::time_point m_lastLoud{};
};

void pumpFor(std::chrono::milliseconds duration) {
    const auto end = SteadyClock::now() + duration;
    while (SteadyClock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Plays one click and waits for it at the monitor; -1 when it never arrives.
double measure(Monitor& monitor, double* callMilliseconds) {
    // Quiet first, so the click is the first sound after the start.
    while (SteadyClock::now() - monitor.lastLoud() < std::chrono::milliseconds(150)) {
        pumpFor(std::chrono::milliseconds(10));
    }
    monitor.arm();
    const auto start = SteadyClock::now();
    const bool scheduled = InterfaceSound::play(InterfaceSound::Sound::keyDown, true);
    *callMilliseconds =
        std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    if (!scheduled) {
        return -1;
    }
    const auto deadline = start + std::chrono::seconds(2);
    while (SteadyClock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (const auto at = monitor.hit()) {
            return std::chrono::duration<double, std::milli>(*at - start).count();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 25;
    const char* source = std::getenv("TOLVIN_SOURCE_DIR");
    Monitor monitor;
    if (!source || !std::getenv("TOLVIN_COMPONENTS") || !monitor.start()) {
        std::fprintf(stderr, "needs scripts/with-components and TOLVIN_SOURCE_DIR\n");
        return 2;
    }
    while (!monitor.recording()) {
        pumpFor(std::chrono::milliseconds(10));
    }

    testing::TestPlatform tp;
    QtAudioEngine engine;
    WavFileReader reader;
    tp.platform.audioEngine = &engine;
    tp.platform.audioFiles = &reader;
    tp.appInfo.resourceRoot = std::string(source) + "/Tolvin/Resources";
    tp.defaults.set("soundVolume", 0.8);

    int failures = 0;
    auto series = [&](const char* name, bool held) {
        std::vector<double> figures;
        std::vector<double> calls;
        for (int i = 0; i < runs; ++i) {
            if (held) {
                InterfaceSound::holdEngine();
                pumpFor(std::chrono::milliseconds(100)); // the stream is open
            }
            double call = 0;
            const double ms = measure(monitor, &call);
            calls.push_back(call);
            if (ms < 0) {
                ++failures;
            } else {
                figures.push_back(ms);
            }
            if (held) {
                InterfaceSound::releaseEngine();
            }
            engine.stop();
            InterfaceSound::resetForTesting();
        }
        if (figures.empty()) {
            std::printf("%-32s no click heard\n", name);
            return;
        }
        std::sort(figures.begin(), figures.end());
        std::printf("%-32s median %6.1f ms  min %6.1f  max %6.1f  (%zu runs)\n", name,
                    median(figures), figures.front(), figures.back(), figures.size());
        std::printf("%-32s median %6.3f ms on the interface thread\n", "  the play call itself",
                    median(calls));
    };
    series("key click, engine running", true);
    series("key click, engine stopped", false);
    monitor.stop();
    return failures ? 1 : 0;
}
