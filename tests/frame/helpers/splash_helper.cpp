// A small program the splash tests start on a display of their own: shows the
// splash as start-up does (SHOW with its two-second pause) and writes to
// standard output, on the monotonic clock in milliseconds, when it began to
// show it ("show <ms>") and when SHOW returned, with the window's place on the
// screen ("back <ms> <x> <y> <width> <height>"). The window as it should look
// is saved as a PNG into the file named by the first argument.
#include "frame/splashscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <cstdio>

namespace {
long long now() {
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QPointer<SPLASHSCREEN> splash = new SPLASHSCREEN;
    std::printf("show %lld\n", now());
    std::fflush(stdout);
    splash->SHOW(2000);
    const long long back = now();
    if (!splash) return 3;
    const QRect frame(splash->mapToGlobal(QPoint(0, 0)), splash->size());
    std::printf("back %lld %d %d %d %d\n", back, frame.x(), frame.y(), frame.width(), frame.height());
    std::fflush(stdout);
    if (!splash->grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) return 4;
    delete splash;
    return 0;
}
