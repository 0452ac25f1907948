#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace tolvin::testing {

// One application object for the whole test program, made on first use.
QCoreApplication& qtApplication();

// Runs the event loop until `done` holds or `seconds` passed; returns done().
// Generous: under a loaded parallel run a first request can take seconds.
bool pumpUntil(const std::function<bool()>& done, double seconds = 30.0);

// Runs the event loop for a while.
void pumpFor(double seconds);

} // namespace tolvin::testing

// A real component the test needs is missing: on a machine set up by the test
// script (TOLVIN_COMPONENTS=1) that is a failure, elsewhere a skip.
#define TOLVIN_REQUIRE_COMPONENT(available, why)                                                   \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (qEnvironmentVariableIsSet("TOLVIN_COMPONENTS")) {                                  \
                FAIL() << "component missing: " << (why);                                          \
            }                                                                                      \
            GTEST_SKIP() << "component missing: " << (why);                                        \
        }                                                                                          \
    } while (false)
