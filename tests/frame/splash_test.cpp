// The splash keeps its picture on the screen for the whole of its pause:
// offscreen, and on a real display under a window manager, which maps the
// window only some time after it was shown.
#include "frame/splashscreen.h"
#include "wmdisplay.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What the screen shows of a window.
QImage onScreen(QWidget* window) {
    // Reads the screen instead of letting the widget render itself, so a window that is up but not
    // yet painted shows as a difference. RGB32 gives both sides of a comparison the same format.
    return QGuiApplication::primaryScreen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(Splash, ItsPictureIsOnTheScreenWhenThePauseBeginsAndDuringIt) {
    QPointer<SPLASHSCREEN> splash = new SPLASHSCREEN;
    bool paintedAtPause = false;
    QImage atPause, duringPause;
    QObject::connect(splash, &SPLASHSCREEN::pausing, splash, [&] {
        paintedAtPause = splash->painted();
        atPause = onScreen(splash);
        // Runs when the event loop next handles timers, so this second look falls inside the
        // pause, after the signal's handlers are done.
        QTimer::singleShot(0, splash, [&] { duringPause = onScreen(splash); });
    });
    QElapsedTimer clock;
    clock.start();
    splash->SHOW(300);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_TRUE(paintedAtPause);
    const QImage drawn = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(atPause, drawn);
    EXPECT_EQ(duringPause, drawn);
    delete splash;
}

// TIMER() is called from within SHOW(): the window has to stay visible until the pause ends, then
// be hidden, and be deleted only afterwards.
TEST(Splash, ItsTimerEndingDuringThePauseClosesItOnceThePauseIsOver) {
    QPointer<SPLASHSCREEN> splash = new SPLASHSCREEN;
    bool visibleAfterTimer = false;
    QObject::connect(splash, &SPLASHSCREEN::pausing, splash, [&] {
        QTimer::singleShot(0, splash, [&] {
            splash->TIMER();
            visibleAfterTimer = splash->isVisible();
        });
    });
    splash->SHOW(200);
    EXPECT_TRUE(visibleAfterTimer);
    ASSERT_FALSE(splash.isNull());
    EXPECT_FALSE(splash->isVisible());
    // No event loop runs in the test body, so the deferred deletion is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

// One look at the splash's part of the screen.
struct Frame {
    qint64 at = 0; // monotonic clock, ms
    QList<QRgb> colours;
};

// The reading counts from the clock's own reference point, not from start(), so it can be compared
// with the times the helper process prints.
qint64 monotonicMs() {
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// Allows a difference of 8 in each channel: 200 and 208 match, 200 and 209 do not.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

TEST(SplashUnderAWindowManager, ShowsItsPictureForTheWholePause) {
    WmDisplay display;
    ASSERT_TRUE(display.start()) << display.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drawnFile = dir.filePath(QStringLiteral("splash.png"));
    QProcess helper;
    helper.setProcessEnvironment(display.environment());
    helper.start(QStringLiteral(TALVOR_SPLASH_HELPER), {drawnFile});
    ASSERT_TRUE(helper.waitForStarted(10000)) << helper.errorString().toStdString();

    // The screen around its centre, where the splash comes, every few ms
    // until the program ends.
    const QSize screen = display.size();
    QList<QPoint> points;
    // A grid with a step of 6 over 400 by 440 pixels: 67 columns and 74 rows, 4958 points per
    // look.
    for (int y = screen.height() / 2 - 220; y < screen.height() / 2 + 220; y += 6)
        for (int x = screen.width() / 2 - 200; x < screen.width() / 2 + 200; x += 6)
            points.append({x, y});
    QList<Frame> frames;
    QElapsedTimer clock;
    clock.start();
    while (helper.state() != QProcess::NotRunning && clock.elapsed() < 120000) {
        Frame frame;
        frame.at = monotonicMs();
        for (const QPoint& p : points)
            frame.colours.append(display.pixel(p.x(), p.y()).rgb());
        frames.append(frame);
        // Sets the interval between looks and lets QProcess notice that the helper has ended,
        // which the loop condition relies on.
        helper.waitForFinished(20);
    }
    ASSERT_EQ(helper.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();

    // -1 stands for a line the helper did not print, and the checks below fail on it.
    qint64 shown = -1, back = -1;
    QRect window;
    for (const QByteArray& line : helper.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 2 && f[0] == "show") shown = f[1].toLongLong();
        if (f.size() == 6 && f[0] == "back") {
            back = f[1].toLongLong();
            window = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        }
    }
    ASSERT_GE(shown, 0);
    ASSERT_GE(back, shown + 2000);
    const QImage drawn = QImage(drawnFile).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), window.size());

    // Every look during the pause (its last 1.8 s; SHOW returns when it ends)
    // finds the picture where the window is.
    int looks = 0;
    for (const Frame& frame : frames) {
        // With back = 5000, looks from 3200 to 4950 count. A look's time is taken before its
        // pixels are read, so one that starts in the last 50 ms could already see the window gone.
        if (frame.at < back - 1800 || frame.at > back - 50) continue;
        ++looks;
        int inside = 0, same = 0;
        for (int i = 0; i < points.size(); ++i) {
            if (!window.contains(points[i])) continue;
            ++inside;
            // Colours and points share their index; subtracting the window's corner turns a screen
            // position into one in the picture.
            if (near(frame.colours[i], drawn.pixel(points[i] - window.topLeft()))) ++same;
        }
        // Makes sure that the window really lies in the sampled area, since with no points inside
        // the 95 % check would pass on nothing.
        ASSERT_GT(inside, 1000);
        EXPECT_GE(same, inside * 95 / 100) << (frame.at - shown) << " ms after the splash was shown";
    }
    // Without a minimum, a run that took no looks during the pause would pass.
    EXPECT_GE(looks, 10);
}

} // namespace
