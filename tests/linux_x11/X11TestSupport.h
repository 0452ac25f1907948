#pragma once

#include "PrivateDisplay.h"

#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tolvin::testing {

// The Qt application and the private display, made once per test program.
// Returns the reason when there is no display to test against.
std::string ensureDisplay();

// A fixture whose tests run against the private display, or skip with the
// reason it could not start. The display comes up before any test points the
// XDG variables elsewhere: openbox needs its theme.
class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { skipReason() = ensureDisplay(); }
    static std::string& skipReason() {
        static std::string reason;
        return reason;
    }
    void SetUp() override {
        if (!skipReason().empty()) {
            GTEST_SKIP() << skipReason();
        }
    }
};

// Runs the Qt event loop until the condition holds or the time is up. The
// deadline is generous: it only runs out when something is wrong, and a
// loaded machine may take seconds to map a window.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 30000);

// One run of the test client program.
class TestClient {
public:
    explicit TestClient(const QStringList& arguments);
    ~TestClient();
    bool started() const { return !m_windows.empty(); }
    int pid() const;
    const std::vector<std::uint32_t>& windows() const { return m_windows; }
    // Sends "open", "close" or "quit"; returns the answer line.
    std::string command(const std::string& line);
    void kill();

private:
    std::string readLine();
    QProcess m_process;
    std::vector<std::uint32_t> m_windows;
};

// Reads the display's state as an outsider would.
class DisplayProbe {
public:
    DisplayProbe();
    ~DisplayProbe();
    bool isIconic(std::uint32_t window);
    std::uint32_t activeWindow();
    std::vector<std::uint32_t> stacking();
    std::vector<std::uint32_t> clientList();
    void iconify(std::uint32_t window);
    // Maps and activates a window, as a user restoring it from a panel would.
    void restore(std::uint32_t window);
    bool hasProperty(std::uint32_t window, const char* name);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tolvin::testing
