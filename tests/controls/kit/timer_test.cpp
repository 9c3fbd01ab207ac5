/*
 * Checks timers that tick on an owner object, and a hidden control that holds such a timer and
 * calls its own parent window back at each tick. Tests of call sequences install a recording
 * backend, so no real time passes: starts and stops are read from its list, and ticks are sent by
 * hand as events. The recorder is declared before the timers, so that it is still installed when
 * their destructors stop them. Other tests use the real backend, and the numbering of ids is
 * checked in a child process.
 */
#include "controls/kit/qeltimer.h"
#include "controls/kit/qeltimercontrol.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Records SetTimer and KillTimer calls; ticks are delivered by the test.
class RecordingTimers : public TimerBackend {
  public:
    struct Call {
        QString what; // "set" or "kill"
        QObject* owner;
        quint64 id;
        quint32 interval;
        // Lets whole call lists be compared, so an expected sequence checks order, owner, id and
        // interval at once.
        bool operator==(const Call& o) const {
            return what == o.what && owner == o.owner && id == o.id && interval == o.interval;
        }
    };
    QList<Call> calls;
    // When true, setTimer reports failure, but the attempt is still recorded.
    bool refuse = false;

    // Installs itself for its own lifetime and keeps the backend it replaced, which the destructor
    // puts back; nested recorders must therefore end in reverse order.
    RecordingTimers() { m_previous = setTimerBackend(this); }
    ~RecordingTimers() override { setTimerBackend(m_previous); }
    bool setTimer(QObject* owner, quint64 id, quint32 interval) override {
        calls.append({"set", owner, id, interval});
        return !refuse;
    }
    // A kill has no interval, so 0 is recorded and expected lists must use 0 too.
    void killTimer(QObject* owner, quint64 id) override { calls.append({"kill", owner, id, 0}); }

  private:
    TimerBackend* m_previous;
};

// An owner window that has the call-back slot. It notes which control called and gives back a
// prepared answer; an invalid QVariant, the initial value, stands for no answer.
class TimerOwner : public QWidget {
    Q_OBJECT
  public:
    QList<QObject*> ticks;
    QVariant answer; // what ONQELTIMER gives back
    bool closeOnTick = false;

  public slots:
    QVariant ONQELTIMER(QObject* control) {
        ticks << control;
        const QVariant result = answer; // nothing of this object is touched once it is gone
        // Needs an owner made with new. Its child controls die with it, including the one whose
        // tick is being handled.
        if (closeOnTick) delete this;
        return result;
    }
};

// An owner without the call-back slot.
class Plain : public QWidget {
    Q_OBJECT
};

// Delivers the tick synchronously: the call-back and any restart are over when this returns.
void tick(QObject* target, quint64 id) {
    QELTimerEvent e(id);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

// Run on its own in a fresh process by the test below.
TEST(TimerFreshProcess, IdsCountFromOne) {
    // In a shared process other tests may have taken ids already, so the absolute numbers hold
    // only in the child process.
    if (qEnvironmentVariableIsEmpty("TALVOR_KIT_FRESH_PROCESS")) GTEST_SKIP() << "runs in a child process";
    QObject owner;
    QELTIMER a(&owner), b(nullptr, 5);
    QELTIMERCONTROL c(nullptr);
    EXPECT_EQ(a.ID(), 1u);
    EXPECT_EQ(b.ID(), 2u);
    // The timer inside the control draws from the same sequence as the free-standing ones.
    EXPECT_EQ(c.TIMER().ID(), 3u);
}

TEST(Timer, IdsAreOneTwoThreeInAFreshProcess) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVOR_KIT_FRESH_PROCESS", "1");
    // Lets the child run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TimerFreshProcess.IdsCountFromOne"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // The exit code alone proves little: it is also 0 when the filter matches no test or the test
    // is skipped. The output must show that one test really passed.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    EXPECT_FALSE(out.contains("SKIPPED ]")) << out.toStdString();
}

TEST(Timer, IdsFollowEachOtherAndAreNotCutTo16Bits) {
    QELTIMER first(nullptr);
    QELTIMER second(nullptr);
    // Only the difference is checked, since earlier tests may have used up ids.
    EXPECT_EQ(second.ID(), first.ID() + 1);
    EXPECT_EQ(first.INTERVAL(), 1000u);
    // 70000 does not fit in 16 bits; cut to them it would be 70000 - 65536 = 4464.
    QELTIMER wide(nullptr, 70000);
    EXPECT_EQ(wide.INTERVAL(), 70000u);
}

TEST(Timer, StartStopAndTheirRefusals) {
    RecordingTimers rec;
    QObject owner;
    QELTIMER t(&owner, 250);
    QELTIMER orphan(nullptr);
    // Without an owner the start is refused before the backend is asked, hence the empty list.
    EXPECT_FALSE(orphan.START());
    EXPECT_TRUE(rec.calls.isEmpty());
    EXPECT_TRUE(t.START());
    EXPECT_TRUE(t.RUNNING());
    EXPECT_FALSE(t.START()); // already running: nothing happens
    t.STOP().STOP();
    EXPECT_FALSE(t.RUNNING());
    using C = RecordingTimers::Call;
    // One set and one kill: neither the second START nor the second STOP reached the backend.
    EXPECT_EQ(rec.calls, (QList<C>{{"set", &owner, t.ID(), 250}, {"kill", &owner, t.ID(), 0}}));
    rec.refuse = true;
    EXPECT_FALSE(t.START());
    EXPECT_FALSE(t.RUNNING());
}

TEST(Timer, IntervalChangeRestartsARunningTimer) {
    RecordingTimers rec;
    QObject owner;
    QELTIMER t(&owner);
    EXPECT_EQ(t.setINTERVAL(500), 500u); // idle: only stored
    EXPECT_TRUE(rec.calls.isEmpty());
    t.START();
    EXPECT_EQ(t.setINTERVAL(70000.0), 70000u);
    EXPECT_EQ(t.setINTERVAL(QString("250")), 70000u); // text is ignored
    EXPECT_EQ(t.setINTERVAL(QVariant()), 70000u);
    using C = RecordingTimers::Call;
    // The ignored text and empty values caused no restart. The old timer is killed before the new
    // one is set.
    EXPECT_EQ(rec.calls, (QList<C>{{"set", &owner, t.ID(), 500},
                                   {"kill", &owner, t.ID(), 0},
                                   {"set", &owner, t.ID(), 70000}}));
    EXPECT_TRUE(t.RUNNING());
}

TEST(Timer, OwnerChangeMovesARunningTimer) {
    RecordingTimers rec;
    QObject oldOwner, newOwner;
    QELTIMER t(&oldOwner, 300);
    t.START();
    EXPECT_EQ(t.setOWNER(QVariant(42)), &oldOwner); // not an object: ignored
    EXPECT_EQ(t.setOWNER(static_cast<QObject*>(nullptr)), &oldOwner);
    EXPECT_EQ(t.setOWNER(QVariant::fromValue<QObject*>(&newOwner)), &newOwner);
    using C = RecordingTimers::Call;
    // The kill goes to the old owner and the set to the new one, with id and interval unchanged.
    EXPECT_EQ(rec.calls, (QList<C>{{"set", &oldOwner, t.ID(), 300},
                                   {"kill", &oldOwner, t.ID(), 0},
                                   {"set", &newOwner, t.ID(), 300}}));
    EXPECT_TRUE(t.RUNNING());
}

TEST(Timer, StopsWhenDestroyed) {
    RecordingTimers rec;
    QObject owner;
    quint64 id = 0;
    {
        // The inner scope ends the timer while the recorder is still there to see the kill.
        QELTIMER t(&owner);
        id = t.ID();
        t.START();
    }
    ASSERT_EQ(rec.calls.size(), 2);
    EXPECT_EQ(rec.calls.last().what, "kill");
    EXPECT_EQ(rec.calls.last().id, id);
}

TEST(Timer, RealTimersRunOnTheEventLoopWithATenMillisecondMinimum) {
    QObject owner;
    QELTIMER t(&owner, 0);
    ASSERT_TRUE(t.START());
    // No recorder is installed here; the requested 0 is raised to 10 by the real backend.
    EXPECT_EQ(RealTimerBackend::runningInterval(&owner, t.ID()), 10);
    t.setINTERVAL(70000);
    EXPECT_EQ(RealTimerBackend::runningInterval(&owner, t.ID()), 70000);
    t.STOP();
    // -1 means that no such timer runs for this owner.
    EXPECT_EQ(RealTimerBackend::runningInterval(&owner, t.ID()), -1);
    // A timer whose owner went away stops quietly.
    auto* gone = new QObject;
    QELTIMER orphaned(gone, 20);
    orphaned.START();
    delete gone;
    EXPECT_FALSE(orphaned.START());
    orphaned.STOP();
    EXPECT_FALSE(orphaned.RUNNING());
}

TEST(TimerControl, HiddenIdleWithAHundredMillisecondTimer) {
    TimerOwner owner;
    QELTIMERCONTROL control(&owner);
    // isVisible would be false anyway because the owner is never shown; isVisibleTo tells whether
    // the control itself is hidden.
    EXPECT_FALSE(control.isVisibleTo(&owner));
    EXPECT_FALSE(control.RUNNING());
    EXPECT_EQ(control.TIMER().INTERVAL(), 100u);
    // Ticks go to the control first, which then calls its parent.
    EXPECT_EQ(control.TIMER().OWNER(), &control);
}

TEST(TimerControl, TicksCallTheOwnerWhoseAnswerDecidesWhetherItGoesOn) {
    RecordingTimers rec;
    TimerOwner owner;
    QELTIMERCONTROL control(&owner);
    const quint64 id = control.TIMER().ID();
    ASSERT_TRUE(control.START());
    // No logical answer: it goes on, restarted after each call.
    tick(&control, id);
    tick(&control, id);
    EXPECT_EQ(owner.ticks, (QList<QObject*>{&control, &control}));
    EXPECT_TRUE(control.RUNNING());
    using C = RecordingTimers::Call;
    // Entry 0 is the set from START; the next two come from the first tick.
    EXPECT_EQ(rec.calls.mid(1, 2), (QList<C>{{"kill", &control, id, 0}, {"set", &control, id, 100}}));
    owner.answer = true;
    tick(&control, id);
    EXPECT_TRUE(control.RUNNING());
    // False stops it after one call.
    owner.answer = false;
    tick(&control, id);
    // Two ticks without an answer, one with true and one with false make four.
    EXPECT_EQ(owner.ticks.size(), 4);
    EXPECT_FALSE(control.RUNNING());
    // Another id goes to the ordinary handling.
    tick(&control, id + 1000);
    EXPECT_EQ(owner.ticks.size(), 4);
}

TEST(TimerControl, AnOwnerWithoutTheCallBackLeavesTheTimerRunning) {
    RecordingTimers rec;
    Plain owner;
    QELTIMERCONTROL control(&owner);
    control.START();
    // Sent directly rather than through tick(), because the result of sendEvent is wanted.
    QELTimerEvent e(control.TIMER().ID());
    EXPECT_TRUE(QCoreApplication::sendEvent(&control, &e)); // consumed
    EXPECT_TRUE(control.RUNNING());
    // Only the set from START: without a call-back there is no restart either.
    EXPECT_EQ(rec.calls.size(), 1);
}

TEST(TimerControl, DestroyingStopsTheTimerAndACallBackMayCloseTheWindow) {
    RecordingTimers rec;
    auto* owner = new TimerOwner;
    auto* control = new QELTIMERCONTROL(owner);
    // Read now, because control no longer exists after the tick.
    const quint64 id = control->TIMER().ID();
    control->START();
    owner->closeOnTick = true;
    tick(control, id); // the owner deletes itself and the control inside the call
    ASSERT_GE(rec.calls.size(), 2);
    // The last entry must be the kill; a restart after the call-back would have left a set here.
    EXPECT_EQ(rec.calls.last().what, "kill");

    TimerOwner other;
    auto* second = new QELTIMERCONTROL(&other);
    second->START();
    second->DESTROY();
    EXPECT_FALSE(second->RUNNING());
    // No event loop runs in this test, so the deferred deletion has to be carried out explicitly;
    // second must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.findChildren<QELTIMERCONTROL*>().isEmpty());
}

#include "timer_test.moc"
