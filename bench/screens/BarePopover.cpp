// The yardstick for opening the popover: a bare Qt Widgets program with a
// frameless 400 x 578 window that shows on "show" and hides on "hide" (one
// command a line on its standard input).
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("bare popover"));
    window.setFixedSize(400, 578);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(255, 176, 32));
    window.setPalette(p);
    window.setAutoFillBackground(true);
    window.move(100, 30);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QByteArray buffer;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[64];
        const auto n = ::read(0, chunk, sizeof chunk);
        if (n <= 0) {
            QApplication::quit();
            return;
        }
        buffer.append(chunk, int(n));
        for (int nl = buffer.indexOf('\n'); nl >= 0; nl = buffer.indexOf('\n')) {
            const QByteArray command = buffer.left(nl);
            buffer.remove(0, nl + 1);
            if (command == "show") {
                window.show();
                window.raise();
            } else if (command == "hide") {
                window.hide();
            }
        }
    });
    return app.exec();
}
