// The tones on a real sound server: a private PulseAudio server on a null
// sink, reached through the sound library's default device, its monitor
// recorded to hear what arrived.
#include "frame/databrowser.h"
#include "frame/fonksmesaj.h"
#include "frame/toneplayer.h"
#include "soundserver.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The program's player without its offscreen silence, in force for the life
// of the guard.
class DevicePlayerGuard : public TonePlayer {
  public:
    DevicePlayerGuard() { setTonePlayer(this); }
    ~DevicePlayerGuard() override { setTonePlayer(nullptr); }
    DevicePlayerGuard(const DevicePlayerGuard&) = delete;
    DevicePlayerGuard& operator=(const DevicePlayerGuard&) = delete;
    void play(const QList<Tone>& tones) override { SoundTonePlayer::playOnDevice(tones); }
};

// Bounds of a call that must not wait for the device: the tones' length, the
// player's grace and room for a loaded machine or a sanitizer build.
constexpr int slackMs = 700;

class ToneDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        ASSERT_TRUE(server.startRecording()) << server.error().toStdString();
    }
    SoundServer server;
};

struct ToneCase {
    const char* name;
    QList<Tone> tones;
};

TEST_F(ToneDevice, TonesReachTheServerAsGivenAndBlockForTheirLength) {
    const ToneCase cases[] = {
        {"one tone", {{440, 250}}},
        {"the completion tones", doneBeepTones()},
        {"the error tone", errorBeepTones()},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.name);
        int total = 0;
        for (const Tone& t : c.tones)
            total += t.ms;
        ASSERT_TRUE(waitForIdleDevice(60000));
        QElapsedTimer clock;
        clock.start();
        const bool played = SoundTonePlayer::playOnDevice(c.tones);
        const qint64 elapsed = clock.elapsed();
        // The call returns once the tones have sounded; a machine too busy to
        // open the device within the grace has the caller go on without them.
        EXPECT_GE(elapsed, total - 20);
        EXPECT_TRUE(played || elapsed >= total + SoundTonePlayer::deviceGraceMs) << elapsed << " ms";
        const QByteArray sound = server.waitForSound(20000);
        ASSERT_FALSE(sound.isEmpty()) << "nothing reached the server";
        // The monitor may miss the first milliseconds of a stream (the server
        // rewinds the sink to start it at once), never its end: the tones are
        // placed from the end.
        const int heard = int(sound.size() / 2);
        const int heardMs = heard * 1000 / SoundServer::rate;
        EXPECT_LE(heardMs, total + 15);
        EXPECT_GE(heardMs, total - 40);
        // Each tone at its pitch, in order (its edges left out).
        int startMs = 0;
        for (const Tone& t : c.tones) {
            const int from = std::max(0, heard - (total - startMs - 5) * SoundServer::rate / 1000);
            const int to = heard - (total - startMs - t.ms + 5) * SoundServer::rate / 1000;
            EXPECT_NEAR(pitchOf(sound.mid(2 * from, 2 * (to - from)), SoundServer::rate), t.hz, t.hz * 0.15)
                << "tone at " << startMs << " ms";
            startMs += t.ms;
        }
        server.forgetRecording();
    }
}

TEST_F(ToneDevice, ASuspendedServerCostsNoMoreThanTheTonesLength) {
    server.suspend();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(SoundTonePlayer::playOnDevice(errorBeepTones()));
    EXPECT_LT(clock.elapsed(), 165 + SoundTonePlayer::deviceGraceMs + slackMs);
    // While that one still hangs on the server, the next is left out at once.
    EXPECT_TRUE(SoundTonePlayer::deviceBusy());
    clock.restart();
    EXPECT_FALSE(SoundTonePlayer::playOnDevice(doneBeepTones()));
    EXPECT_LT(clock.elapsed(), slackMs);

    // The server answers again: the dropped tones stay dropped, new ones sound.
    server.resume();
    ASSERT_TRUE(waitForIdleDevice(60000));
    EXPECT_TRUE(server.waitForSound(300).isEmpty()) << "a dropped tone sounded late";
    SoundTonePlayer::playOnDevice({{440, 200}});
    const QByteArray sound = server.waitForSound(20000);
    const int heardMs = int(sound.size() / 2 * 1000 / SoundServer::rate);
    EXPECT_LE(heardMs, 200 + 15);
    EXPECT_GE(heardMs, 200 - 40);
}

TEST_F(ToneDevice, TheWindowAnswersWhileTheServerIsSuspended) {
    DevicePlayerGuard device;
    QWidget owner;
    QStandardItemModel model;
    model.setColumnCount(3);
    model.appendRow({new QStandardItem(QStringLiteral(" 1")), new QStandardItem(QStringLiteral("    2020")),
                     new QStandardItem(QStringLiteral("     100.00"))});
    auto* browser = new PSG_BROWSER(&owner);
    auto* layout = new QVBoxLayout(&owner);
    layout->addWidget(browser);
    browser->use(&model);
    owner.resize(600, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    browser->setFocus();
    browser->setCurrentIndex(model.index(0, 1));
    server.suspend();
    // A year too wide for its cell: refused with the error tone, each time.
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(browser, QStringLiteral("1"));
    ASSERT_TRUE(browser->isEditing());
    QTest::keyClicks(browser->cellEditor(), QStringLiteral("23456789"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(browser->cellEditor(), Qt::Key_Return);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(browser->isEditing());
}

} // namespace
