/*
 * Checks how a DataServer delivers notifications: order and duplicates, nested suspension, the
 * combined answer to an IntentToMove, and clients or servers that go away early. Each test
 * registers Recorder clients, which log the kinds they are told and return a preset answer. The
 * test then compares those logs and the server's own result with what is expected.
 */
#include "platform/dataserver.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Recorder : DataServerClient {
    QList<int> kinds;
    QVariant answer;
    std::function<void()> onNotify;
    QVariant notify(int kind, const QVariant&) override {
        // Logged before the hook runs, so the kind is kept whatever onNotify does to the
        // registrations.
        kinds.append(kind);
        if (onNotify) onNotify();
        return answer;
    }
};

TEST(DataServer, BroadcastsToEveryClientOnceInOrder) {
    DataServer server;
    Recorder a, b;
    server.registerClient(&a);
    server.registerClient(&b);
    server.registerClient(&a); // twice: one registration
    server.notify(dataserver::Append);
    EXPECT_EQ(a.kinds, QList<int>{dataserver::Append});
    EXPECT_EQ(b.kinds, QList<int>{dataserver::Append});
    server.unregisterClient(&a);
    server.notify(dataserver::Delete);
    EXPECT_EQ(a.kinds.size(), 1);
    EXPECT_EQ(b.kinds.size(), 2);
}

TEST(DataServer, SuspensionNestsAndIntentAnswersTrueWhileSuspended) {
    DataServer server;
    Recorder a;
    a.answer = false;
    server.registerClient(&a);
    EXPECT_FALSE(server.notify(dataserver::IntentToMove).toBool());
    server.suspendNotification();
    server.suspendNotification();
    // Two suspends and one reset leave the count at 1, so the server still counts as suspended.
    server.resetNotification();
    EXPECT_TRUE(server.notificationsSuspended());
    // The client would still answer false, so true shows that it was not asked.
    EXPECT_TRUE(server.notify(dataserver::IntentToMove).toBool());
    // Dropped, not queued: the final list has no FieldChange even after the last reset.
    server.notify(dataserver::FieldChange);
    server.resetNotification();
    EXPECT_FALSE(server.notificationsSuspended());
    server.notify(dataserver::FileChange);
    EXPECT_EQ(a.kinds, (QList<int>{dataserver::IntentToMove, dataserver::FileChange}));
}

TEST(DataServer, UnmatchedResetSilencesUntilBalanced) {
    DataServer server;
    Recorder a;
    server.registerClient(&a);
    server.resetNotification();
    EXPECT_EQ(server.suspendCount(), -1);
    server.notify(dataserver::Append);
    EXPECT_TRUE(a.kinds.isEmpty());
    // Brings the count from -1 back to 0, the only value here at which clients are told.
    server.suspendNotification();
    server.notify(dataserver::Append);
    EXPECT_EQ(a.kinds.size(), 1);
}

TEST(DataServer, CountStaysWithinSixteenBits) {
    DataServer server;
    for (int i = 0; i < 40000; ++i)
        server.suspendNotification();
    EXPECT_EQ(server.suspendCount(), 32767);
    // From 32767, 80000 resets would reach -48233; the count stops at -32768 instead of wrapping.
    for (int i = 0; i < 80000; ++i)
        server.resetNotification();
    EXPECT_EQ(server.suspendCount(), -32768);
}

TEST(DataServer, AnyRefusalRefusesTheMove) {
    DataServer server;
    Recorder yes, no, silent;
    yes.answer = true;
    no.answer = false;
    server.registerClient(&yes);
    server.registerClient(&no);
    server.registerClient(&silent);
    EXPECT_FALSE(server.notify(dataserver::IntentToMove).toBool());
    server.unregisterClient(&no);
    // The silent client returns an invalid QVariant, whose toBool() is false, yet it must not
    // count as a refusal.
    EXPECT_TRUE(server.notify(dataserver::IntentToMove).toBool());
}

TEST(DataServer, ClientMayLeaveWhileBeingTold) {
    DataServer server;
    Recorder a, b;
    // a is registered first, so b is removed during the broadcast but before its turn.
    a.onNotify = [&] { server.unregisterClient(&b); };
    server.registerClient(&a);
    server.registerClient(&b);
    server.notify(dataserver::Append);
    EXPECT_TRUE(b.kinds.isEmpty());
}

TEST(DataServer, DestroyingEitherSideLeavesNoDanglingRegistration) {
    auto server = std::make_unique<DataServer>();
    {
        Recorder shortLived;
        server->registerClient(&shortLived);
    }
    EXPECT_TRUE(server->clients().isEmpty());
    server->notify(dataserver::Append); // must not touch the destroyed client

    auto client = std::make_unique<Recorder>();
    {
        DataServer other;
        other.registerClient(client.get());
    }
    client.reset(); // its destructor must not reach the destroyed server
}

} // namespace
