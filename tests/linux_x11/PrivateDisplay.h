#pragma once

#include <string>
#include <sys/types.h>

namespace tolvin::testing {

// An Xvfb with openbox of the tests' own, so that parallel tests showing
// windows on the shared display cannot take the focus from ours (and a test
// run from a desktop never touches the user's windows). Sets $DISPLAY.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ok() const { return m_ok; }
    const std::string& failure() const { return m_failure; }

private:
    pid_t m_xvfb = -1;
    pid_t m_openbox = -1;
    bool m_ok = false;
    std::string m_failure;
};

} // namespace tolvin::testing
