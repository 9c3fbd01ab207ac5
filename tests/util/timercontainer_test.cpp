/*
 * Checks a container that counts timer ticks for registered objects and calls a method of each,
 * found by name, when its countdown runs out. Most tests tick it by hand through RECEIVETIMER, so
 * results depend on the number of ticks and not on the clock. The last container test goes through
 * timer events and the process-wide functions instead, which reach one particular container.
 */
#include "util/timercontainer.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Client : public QObject {
    Q_OBJECT
  public:
    QStringList calls;
    std::function<void()> onTick;
    // The methods are called by name through Qt's meta-object system, so they must stay
    // Q_INVOKABLE; a name that cannot be found costs the client its registration.
    Q_INVOKABLE void HWTIMEREVENT() { calls << "HWTIMEREVENT"; }
    Q_INVOKABLE void blink() {
        calls << "blink";
        // Lets a test act from inside the call, while the container is still working through its
        // tick.
        if (onTick) onTick();
    }
};

void ticks(HwTimerContainer& c, int n) {
    for (int i = 0; i < n; ++i)
        c.RECEIVETIMER();
}

} // namespace

TEST(HwTimerContainer, FrequenciesCountEveryTick) {
    HwTimerContainer c;
    Client every, third, zero, off;
    ASSERT_TRUE(c.REGISTERCLIENT(&every));
    ASSERT_TRUE(c.REGISTERCLIENT(&third, QStringLiteral("blink"), 3.0));
    ASSERT_TRUE(c.REGISTERCLIENT(&zero, QStringLiteral("blink"), 0.0));
    ASSERT_TRUE(c.REGISTERCLIENT(&off, QStringLiteral("blink"), 1.0, false));
    EXPECT_EQ(c.GETCOUNTDOWN(&third, "blink"), 3.0);
    ticks(c, 2);
    // The countdown went from 3 to 1 in two ticks; the call comes with the third, when it starts
    // again at 3.
    EXPECT_EQ(c.GETCOUNTDOWN(&third, "blink"), 1.0);
    EXPECT_TRUE(third.calls.isEmpty());
    ticks(c, 4);
    // Six ticks give 6 / 3 = 2 calls at frequency 3, while frequency 0 is served on every tick
    // just like 1.
    EXPECT_EQ(every.calls.size(), 6);
    EXPECT_EQ(third.calls.size(), 2);
    EXPECT_EQ(zero.calls.size(), 6);
    EXPECT_TRUE(off.calls.isEmpty());
    EXPECT_EQ(c.GETCOUNTDOWN(&off, "blink"), 0.0);
    // Switching off keeps the count; switching on goes on from it.
    c.ENABLETIMER(&third, "blink", false);
    ticks(c, 1);
    c.ENABLETIMER(&third, "blink", true);
    // Tick six had just restarted the count at 3, and the tick while switched off did not touch
    // it. Three more ticks bring the third call.
    EXPECT_EQ(c.GETCOUNTDOWN(&third, "blink"), 3.0);
    ticks(c, 3);
    EXPECT_EQ(third.calls.size(), 3);
}

TEST(HwTimerContainer, LookupsActOnTheFirstOfTwoEqualRegistrations) {
    HwTimerContainer c;
    Client a, b;
    EXPECT_EQ(c.GETOBJECTELEMENT(&a, "blink"), 0);
    EXPECT_EQ(c.GETCOUNTDOWN(&a, "blink"), 0.0);
    EXPECT_FALSE(c.UNREGISTERCLIENT(&a, HwTimedMethod()));
    EXPECT_FALSE(c.REGISTERCLIENT(nullptr));
    c.REGISTERCLIENT(&b);
    c.REGISTERCLIENT(&a, QStringLiteral("blink"), 2.0);
    c.REGISTERCLIENT(&a, QStringLiteral("blink"), 5.0);
    // Positions count from 1, and `b` holds the first. 0 means not found, as for the name in
    // capitals, since case matters.
    EXPECT_EQ(c.GETOBJECTELEMENT(&a, "blink"), 2);
    EXPECT_EQ(c.GETOBJECTELEMENT(&a, "BLINK"), 0);
    ticks(c, 2);
    EXPECT_EQ(a.calls.size(), 1);
    EXPECT_EQ(c.GETCOUNTDOWN(&a, "blink"), 2.0);
    HwTimedMethod named;
    named.METHODNAME = "blink";
    // Only the first of the two equal registrations goes. The lookup then finds the second, whose
    // count is 5 - 2 = 3.
    EXPECT_TRUE(c.UNREGISTERCLIENT(&a, named));
    EXPECT_EQ(c.GETCOUNTDOWN(&a, "blink"), 3.0); // the second one, 2 ticks in
    EXPECT_EQ(c.registrations(), 2);
}

TEST(HwTimerContainer, MissingMethodsAndDeletedClientsAreDropped) {
    HwTimerContainer c;
    Client a, b;
    auto gone = std::make_unique<Client>();
    c.REGISTERCLIENT(&a, QStringLiteral("noSuchMethod"));
    c.REGISTERCLIENT(&b, QStringLiteral("blink"));
    c.REGISTERCLIENT(gone.get(), QStringLiteral("blink"), 1.0, false);
    // Deleted while registered but switched off; the tick must drop it all the same, leaving only
    // `b`.
    gone.reset();
    ticks(c, 1);
    // The one after the dropped registration is served in the same tick.
    EXPECT_EQ(b.calls, QStringList{"blink"});
    EXPECT_EQ(c.registrations(), 1);
}

TEST(HwTimerContainer, AMethodMayUnregisterDuringTheTick) {
    HwTimerContainer c;
    Client a, b;
    c.REGISTERCLIENT(&a, QStringLiteral("blink"));
    c.REGISTERCLIENT(&b, QStringLiteral("blink"));
    HwTimedMethod named;
    named.METHODNAME = "blink";
    // Removes the registration being served. `b`, next in line, must neither be skipped in this
    // tick nor lose the following one, hence its two calls.
    a.onTick = [&] { c.UNREGISTERCLIENT(&a, named); };
    ticks(c, 2);
    EXPECT_EQ(a.calls.size(), 1);
    EXPECT_EQ(b.calls.size(), 2);
}

TEST(HwTimerContainer, EachContainerServesItsOwnAndTheProcessWideOneNeverDangles) {
    ASSERT_EQ(processTimerContainer(), nullptr);
    TIMEREVENT(); // a tick before any container: dropped
    auto first = std::make_unique<HwTimerContainer>();
    HwTimerContainer second;
    // The first container made becomes the process-wide one, and a second does not replace it.
    EXPECT_EQ(processTimerContainer(), first.get());
    Client a, b;
    first->REGISTERCLIENT(&a, QStringLiteral("blink"));
    second.REGISTERCLIENT(&b, QStringLiteral("blink"));
    // Each timer's event reaches its own container.
    QTimerEvent tick1(first->timerId());
    QCoreApplication::sendEvent(first.get(), &tick1);
    QTimerEvent tick2(second.timerId());
    QCoreApplication::sendEvent(&second, &tick2);
    EXPECT_EQ(a.calls.size(), 1);
    EXPECT_EQ(b.calls.size(), 1);
    // Ticks only the process-wide container, so `a` gains a call and `b` does not.
    TIMERPROC();
    EXPECT_EQ(a.calls.size(), 2);
    EXPECT_EQ(b.calls.size(), 1);
    EXPECT_TRUE(first->timerActive());
    // Destroying it clears the process-wide pointer; `second` is still alive but does not take its
    // place.
    first.reset();
    EXPECT_EQ(processTimerContainer(), nullptr);
    TIMERPROC(); // nothing to tick
    EXPECT_EQ(a.calls.size(), 2);
    EXPECT_TRUE(ISVALIDOBJECT(&a));
    EXPECT_FALSE(ISVALIDOBJECT(nullptr));
}

TEST(HwTimedMethod, Defaults) {
    const HwTimedMethod m;
    EXPECT_EQ(m.METHODNAME, "HWTIMEREVENT");
    EXPECT_EQ(m.TIMERFREQUENCY, 1.0);
    EXPECT_TRUE(m.ONOFF);
    EXPECT_EQ(m.COUNTDOWN(), 1.0);
}

#include "timercontainer_test.moc"
