// A window for the compositor tests: shown under the platform QT_QPA_PLATFORM
// names, with "--app-id ID" as its Wayland app id and "--class NAME" as its
// X11 class. Prints "ready <pid>" once shown; quits on "quit" or end of input.
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QString appId;
    QString wmClass;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--app-id")) {
            appId = QString::fromLocal8Bit(argv[i + 1]);
        } else if (arg == QStringLiteral("--class")) {
            wmClass = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    if (!wmClass.isEmpty()) {
        QApplication::setApplicationName(wmClass);
    }
    if (!appId.isEmpty()) {
        QApplication::setDesktopFileName(appId);
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tolvin test window"));
    window.resize(240, 160);
    window.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const auto n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0 || QByteArray(buffer, static_cast<int>(n)).contains("quit")) {
            QCoreApplication::quit();
        }
    });
    std::printf("ready %d\n", static_cast<int>(::getpid()));
    std::fflush(stdout);
    return app.exec();
}
