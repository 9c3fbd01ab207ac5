/*
 * Exercises the message boxes, beeps, folder and drive helpers, child-window placement and menu
 * icons by calling each helper and comparing what it left behind. Message boxes and tones are
 * caught by guard objects, which record the requests in call order so that no dialog or sound is
 * needed. Other tests change state that belongs to the whole process, namely the current folder,
 * the program folder and standard error, and put it back before they end. The placement tests work
 * on real Qt windows and measure the canvas instead of assuming its size.
 */
#include "frame/fonksmesaj.h"
#include "frame/talvorstate.h"
#include "frame/toneplayer.h"
#include "frame/xjmenu.h"
#include "platform/core/rt.h"

#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryFile>
#include <QtEndian>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using ui::Buttons;
using ui::Icon;

TEST(Messages, CaptionsIconsAndButtons) {
    ui::ScriptedUiGuard ui;
    QWidget owner;
    ERRMESS(&owner, QString(), "e1");
    ERRMESS(nullptr, "Dosya Hatası", "e2");
    MESS2("m2");
    MESS("m");
    UYARI(nullptr, QString(), "u1");
    UYARI(&owner, "Dikkat", "u2");
    // One reply is queued for two questions, so the first call takes No and the second finds
    // nothing left.
    ui->pushReply(ui::Reply::No);
    EXPECT_EQ(MESSEVHAIPT(QString(), QString()), ui::Reply::No);
    EXPECT_EQ(MESSEVHAIPT("Seç", "Kaydedilsin mi?"), ui::Reply::Cancel); // empty queue: the safe answer

    // The rows stand in the order of the calls above, since the recorded requests are compared by
    // index. An empty caption in a call must appear here as the helper's default, such as
    // "Hata..." for ERRMESS.
    struct Expected {
        const char* caption;
        const char* text;
        Icon icon;
        Buttons buttons;
        bool owner;
    };
    const Expected expected[] = {
        {"Hata...", "e1", Icon::Stop, Buttons::Ok, true},
        {"Dosya Hatası", "e2", Icon::Stop, Buttons::Ok, false},
        {"Hata...", "m2", Icon::Stop, Buttons::Ok, false},
        {"Mesaj...", "m", Icon::Information, Buttons::Ok, false},
        {"Uyarı...", "u1", Icon::Warning, Buttons::Ok, false},
        {"Dikkat", "u2", Icon::Warning, Buttons::Ok, true},
        {"Seçiniz...", "", Icon::Stop, Buttons::YesNoCancel, false},
        {"Seç", "Kaydedilsin mi?", Icon::Stop, Buttons::YesNoCancel, false},
    };
    // A fatal check, because the loop below indexes the expected rows by the number of requests;
    // one request too many would read past the array.
    ASSERT_EQ(ui->requests.size(), int(std::size(expected)));
    for (int i = 0; i < ui->requests.size(); ++i) {
        const ui::UiRequest& r = ui->requests.at(i);
        const Expected& e = expected[i];
        EXPECT_EQ(r.caption, e.caption) << i;
        EXPECT_EQ(r.text, e.text) << i;
        EXPECT_EQ(r.icon, e.icon) << i;
        EXPECT_EQ(r.buttons, e.buttons) << i;
        EXPECT_EQ(r.hadOwner, e.owner) << i;
    }
}

TEST(Tones, DoneBeepIsHighLowHighLowAndErrorBeepOneLowTone) {
    ToneRecorderGuard guard;
    DONEBEEP();
    ERRORBEEP();
    // Each beep call is recorded as one list of tones, so two calls give two entries however many
    // tones they hold.
    ASSERT_EQ(guard.recorder.played.size(), 2);
    EXPECT_EQ(guard.recorder.played.at(0), (QList<Tone>{{300, 55}, {100, 55}, {300, 55}, {100, 55}}));
    EXPECT_EQ(guard.recorder.played.at(1), (QList<Tone>{{100, 165}}));
    int total = 0;
    for (const Tone& t : guard.recorder.played.at(0))
        total += t.ms;
    EXPECT_EQ(total, 220);
}

TEST(Tones, RecorderGuardRestoresThePlayer) {
    TonePlayer* before = &tonePlayer();
    {
        ToneRecorderGuard guard;
        EXPECT_EQ(&tonePlayer(), &guard.recorder);
    }
    EXPECT_EQ(&tonePlayer(), before);
}

TEST(SystemHelpers, TlrDefaultsRestoresTheProgramFolder) {
    // The current folder and the program folder are shared by the whole process, so both are
    // remembered here and put back at the end.
    const QString before = QDir::currentPath();
    const QString saved = talvor::state().cProgKlasoru;
    const QString prog = talvortest::tempDir();
    const QString other = talvortest::tempDir();
    talvor::state().cProgKlasoru = prog;
    // The process is moved away from the program folder first; otherwise the check could pass
    // without TLRDEFAULTS doing anything.
    QDir::setCurrent(other);
    rt::settings().defaultFolder = other;
    TLRDEFAULTS();
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(prog).canonicalPath());
    EXPECT_EQ(rt::settings().defaultFolder, prog);
    TLRDEFAULTS(); // already there: nothing changes
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(prog).canonicalPath());
    talvor::state().cProgKlasoru = saved;
    QDir::setCurrent(before);
}

TEST(SystemHelpers, WindowsTestsAndDrives) {
    EXPECT_FALSE(ISWIN98());
    EXPECT_FALSE(ISWINME());
    EXPECT_FALSE(GETWINDOWSDIR().isEmpty());
    EXPECT_TRUE(ISDRIVEREADY(QDir::tempPath()));
    EXPECT_FALSE(ISDRIVEREADY("C:"));
    EXPECT_FALSE(ISDRIVEREADY("/no/such/folder/at/all"));
}

namespace {
// An MDI area of a known size with one child window of a known size.
struct MdiFixture {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    QWidget* child = new QWidget;
    QMdiSubWindow* sw = nullptr;
    MdiFixture(QSize areaSize, QSize childSize) {
        // From here the main window owns the area, and addSubWindow below hands the child to its
        // subwindow, so destroying the fixture frees them all without a delete.
        main.setCentralWidget(area);
        // Scroll bars or a frame would take space from the viewport and so change the canvas the
        // expected positions are worked out from.
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setFrameShape(QFrame::NoFrame);
        main.resize(areaSize);
        main.show();
        sw = area->addSubWindow(child);
        sw->show();
        sw->resize(childSize);
        // Starts away from every corner, so that a result of (0, 0) shows the window was really
        // moved.
        sw->move(37, 41);
    }
    QSize canvas() const { return area->viewport()->size(); }
};
} // namespace

TEST(KvMoveWindow, ModesPlaceTheChildInsideItsOwnersCanvas) {
    MdiFixture f(QSize(600, 400), QSize(200, 100));
    const int W = f.canvas().width(), H = f.canvas().height();
    // The largest offsets at which the 200 by 100 child still fits; a 600 by 400 canvas would give
    // 400 and 300.
    const int fx = W - 200, fy = H - 100;
    struct Case {
        int mode;
        QVariant dx, dy;
        QPoint expected;
    };
    // Modes 1, 2, 4 and 5 measure the offsets inwards from the top left, top right, bottom right
    // and bottom left corner, and mode 3 centres. In mode 1 the sign of an offset is dropped, so
    // -20 gives 20. Mode 9 differs vertically: -30 gives 30, but 30 gives 0. When centring, an odd
    // height rounds up: a free height of 301 gives 301 - 150 = 151.
    const Case cases[] = {
        {1, {}, {}, {0, 0}},
        {1, 10, -20, {10, 20}},
        {1, 100000, 100000, {fx, fy}}, // stops at the opposite edge
        {2, 10, 5, {fx - 10, 5}},
        {3, {}, {}, {fx / 2, fy - fy / 2}},
        {4, 10, 5, {fx - 10, fy - 5}},
        {5, 10, 5, {10, fy - 5}},
        {9, 10, -30, {10, 30}},
        {9, 10, 30, {10, 0}},
        {1, QString("abc"), {}, {0, 0}}, // not a number counts as 0
    };
    // The cases share one window, so each starts where the last one left it; the result must not
    // depend on that place.
    for (const Case& c : cases) {
        const QPoint got = KVMOVEWINDOW(f.child, c.mode, c.dx, c.dy);
        EXPECT_EQ(got, c.expected) << "mode " << c.mode;
        EXPECT_EQ(f.sw->pos(), c.expected) << "mode " << c.mode;
    }
}

// The free space is negative here, about 300 - 800 = -500 across, and must not push the window off
// to the left or top.
TEST(KvMoveWindow, LargerThanTheContainerStillGoesToTheTopLeft) {
    MdiFixture f(QSize(300, 200), QSize(800, 600));
    EXPECT_EQ(KVMOVEWINDOW(f.child, 1), QPoint(0, 0));
}

TEST(KvMoveWindow, WindowWithoutOwnerUsesTheScreen) {
    QWidget top;
    top.resize(100, 80);
    top.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The outer size includes the window's frame, so the frame's corner, not the content's, must
    // meet the screen's corner.
    const QSize outer = top.frameGeometry().size();
    EXPECT_EQ(KVMOVEWINDOW(&top, 4),
              screen.topLeft() + QPoint(screen.width() - outer.width(), screen.height() - outer.height()));
    EXPECT_EQ(KVMOVEWINDOW(&top, 1), screen.topLeft());
}

TEST(SystemHelpers, LinkIconToItem) {
    XJMENU menu({MenuItemSpec::popup(1, "&A", {MenuItemSpec::command(2, "&B", "B", "")})});
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    EXPECT_TRUE(LINKICONTOITEM(pm, &menu, 2));
    // The icon replaces the caption, so the text must be gone once the call succeeds. An unknown
    // id or a null menu gives false.
    EXPECT_TRUE(menu.action(2)->text().isEmpty());
    EXPECT_FALSE(menu.action(2)->icon().isNull());
    EXPECT_FALSE(LINKICONTOITEM(pm, &menu, 3));
    EXPECT_FALSE(LINKICONTOITEM(pm, nullptr, 2));
}

TEST(Tones, SamplesHaveTheToneLengthsAndPitch) {
    const QByteArray data = SoundTonePlayer::samples({{300, 55}, {100, 55}}, 22050);
    // Whole samples only: 22050 * 55 / 1000 is 1212.75 and is cut to 1212. Two tones of two-byte
    // samples then make 4848 bytes.
    const int perTone = 22050 * 55 / 1000;
    ASSERT_EQ(data.size(), 2 * 2 * perTone);
    // Sign changes of the first tone: two per period.
    auto sample = [&](int i) { return qFromLittleEndian<qint16>(data.constData() + 2 * i); };
    int changes = 0;
    for (int i = 1; i < perTone; ++i)
        if ((sample(i) >= 0) != (sample(i - 1) >= 0)) ++changes;
    // 300 Hz for 55 ms is 16.5 periods, hence about 33 sign changes; the margin of 2 allows for
    // the ends of the tone.
    EXPECT_NEAR(changes, 2 * 300 * 55 / 1000, 2);
    // Offscreen the real player is silent and returns at once.
    SoundTonePlayer player;
    player.play({{300, 55}});
}

// Without a sound device the tones are simply left out: nothing may reach the
// terminal (the sound library writes its own complaints to standard error).
TEST(Tones, NoSoundDeviceLeavesTheTerminalQuiet) {
    if (QFileInfo::exists(QStringLiteral("/dev/snd"))) GTEST_SKIP() << "this machine has a sound device";
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    // Text still buffered must go to the real standard error before the descriptor is swapped, or
    // it would be counted as the sound library's output.
    std::fflush(stderr);
    // The swap is made on the descriptor itself, so that output written by C libraries is caught
    // too. The duplicate keeps the way back.
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ::dup2(capture.handle(), STDERR_FILENO);
    const bool played = SoundTonePlayer::playOnDevice({{300, 20}, {100, 20}});
    // Flushed again before the descriptor is put back, so that late text lands in the capture file
    // and not on the terminal.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    EXPECT_FALSE(played);
    // Writes through the duplicated descriptor move the file position they share, so reading must
    // start again from the beginning.
    capture.seek(0);
    EXPECT_EQ(capture.readAll(), QByteArray());
}
