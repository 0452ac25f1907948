#include "QtTestApplication.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>

namespace tolvin::testing {

QCoreApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "tolvin-desktop-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Dialogs of the tests need no real display.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

bool pumpUntil(const std::function<bool()>& done, double seconds) {
    qtApplication();
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!done()) {
        if (deadline.hasExpired()) {
            return done();
        }
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void pumpFor(double seconds) {
    pumpUntil([] { return false; }, seconds);
}

} // namespace tolvin::testing
