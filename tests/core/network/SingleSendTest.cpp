// The one-at-a-time rule of sends, against the scripted server: a cancel ends the key's request
// and frees the key, and the late end of the cancelled request frees nothing of the request sent
// after it and tells nothing.
#include <gtest/gtest.h>

#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "core/network/SingleSend.h"
#include "support/ApiTestFixture.h"
#include "support/LogCapture.h"
#include "support/ReplyGate.h"
#include "support/WaitUntil.h"

#include <QList>

namespace {

const QString kFlower = QStringLiteral("AddLiveFlower");
const QString kKey = QStringLiteral("flower");

ScriptedReply heldBy(ReplyGate& gate)
{
    ScriptedReply reply;
    reply.body = R"({"errorcode":0,"datastr":null})";
    reply.gate = &gate;
    return reply;
}

class SingleSendTest : public ApiTestFixture
{
protected:
    // Sends the key's request; its callbacks note the number of the send they belong to.
    bool send(int number)
    {
        return sends.send(kKey, NetworkManager::getRequestForSendFlowerWithLiveID(QStringLiteral("L1")),
            [this, number](const ApiReply&) { answered << number; }, { [this, number] { failed << number; } });
    }

    RequestScope requests;
    SingleSend sends{ requests };
    QList<int> answered;
    QList<int> failed;
};

TEST_F(SingleSendTest, ALateEndOfACancelledRequestFreesNothingOfTheNextOne)
{
    ReplyGate first;
    ReplyGate second;
    server.enqueueReply(kFlower, heldBy(first));
    server.enqueueReply(kFlower, heldBy(second));
    ASSERT_TRUE(send(1));
    ASSERT_TRUE(server.waitForRequests(kFlower, 1));
    const int firstConnection = server.lastRequest(kFlower).connection;

    sends.cancel(kKey);
    EXPECT_FALSE(sends.isRunning(kKey));
    // In the same turn, before the cancelled request's end has come back.
    ASSERT_TRUE(send(2));
    ASSERT_TRUE(server.waitForRequests(kFlower, 2));

    // The cancel ended the request: the server sees its connection close, and its reply (let go
    // now) has nowhere to go. Its end has come back by then.
    ASSERT_TRUE(waitUntil([&] { return server.isConnectionClosed(firstConnection); }));
    first.open();
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_TRUE(sends.isRunning(kKey));
    EXPECT_FALSE(send(3));
    EXPECT_TRUE(answered.isEmpty());
    EXPECT_TRUE(failed.isEmpty());

    second.open();
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(answered, QList<int>{ 2 });
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(sends.isIdle());
    EXPECT_EQ(server.requestCount(kFlower), 2);
    EXPECT_EQ(server.repliesWrittenOn(firstConnection), 0);
}

} // namespace

namespace {

// A send that is spent already (moved from, or handed over once) reaches no server; it is refused
// with a failure that ends what the tap began (a spinner, a busy form), after the call returns,
// while the holder still waits for it, and reports nothing: a fault of the program is no network
// failure to tell the user of. Every way a send starts refuses it alike, the key's own request
// running or not.
enum class Way { Send, SendEach, Toggle };

struct SpentCase
{
    std::string name;
    Way way;
    bool keyRunning;
    bool cancelledBeforeItEnds;
    friend void PrintTo(const SpentCase& c, std::ostream* os) { *os << c.name; }
};

class SpentSendTest : public SingleSendTest, public ::testing::WithParamInterface<SpentCase>
{
protected:
    // Hands the spent request over the case's way; answers what the call answered.
    bool handOver(SendRequest request, const RequestFailure& failure)
    {
        const auto succeed = [this](const ApiReply&) { answered << 0; };
        switch (GetParam().way) {
        case Way::Send:
            return sends.send(kKey, std::move(request), succeed, failure);
        case Way::SendEach:
            sends.sendEach(std::move(request), succeed, failure);
            return false;
        case Way::Toggle:
            return toggle.toggle(kKey, std::move(request), { .turn = [this](const QString&) { answered << 0; }, .answered = succeed, .failed = failure });
        }
        return false;
    }
    // The key's own request, held by the server until `held` opens.
    bool startHeld(ReplyGate& held)
    {
        server.enqueueReply(kFlower, heldBy(held));
        if (GetParam().way == Way::Toggle)
            return toggle.toggle(kKey, NetworkManager::getRequestForSendFlowerWithLiveID(QStringLiteral("L1")),
                { .turn = {}, .answered = [this](const ApiReply&) { answered << 1; }, .failed = {} });
        return send(1);
    }
    bool isIdle() const { return sends.isIdle() && toggle.isIdle(); }

    ServerToggle toggle{ requests };
};

} // namespace

TEST_P(SpentSendTest, ASpentSendIsRefusedAndEndsWhatTheTapBegan)
{
    const SpentCase& row = GetParam();
    ReplyGate held;
    if (row.keyRunning) {
        ASSERT_TRUE(startHeld(held));
        ASSERT_TRUE(server.waitForRequests(kFlower, 1));
    }
    SendRequest request = NetworkManager::getRequestForSendFlowerWithLiveID(QStringLiteral("L1"));
    const SendRequest taken = std::move(request);
    int ended = 0;
    int reported = 0;
    const LogCapture log;
    EXPECT_FALSE(handOver(std::move(request), RequestFailure([&] { ++ended; }, [&](const HttpError&) { ++reported; })));
    EXPECT_EQ(ended, 0) << "ended before the call returned";
    EXPECT_TRUE(log.lines().join('\n').contains(QStringLiteral("spent"))) << log.lines().join('\n').toStdString();
    if (row.cancelledBeforeItEnds)
        requests.cancelAll();

    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(ended, row.cancelledBeforeItEnds ? 0 : 1);
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(answered.isEmpty());
    // The key's own request runs on untouched, and the key is free for the next tap after it.
    EXPECT_EQ(sends.isRunning(kKey) || toggle.isRunning(kKey), row.keyRunning);
    if (row.keyRunning) {
        held.open();
        ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }));
        answered.clear();
    }
    ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
    ASSERT_TRUE(send(1));
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }));
    EXPECT_EQ(answered, QList<int>{ 1 });
    EXPECT_EQ(server.requestCount(kFlower), row.keyRunning ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Sends, SpentSendTest,
    ::testing::Values(SpentCase{ "Send", Way::Send, false, false }, SpentCase{ "SendEach", Way::SendEach, false, false },
        SpentCase{ "Toggle", Way::Toggle, false, false }, SpentCase{ "SendWhileTheKeyRuns", Way::Send, true, false },
        SpentCase{ "ToggleWhileTheKeyRuns", Way::Toggle, true, false }, SpentCase{ "HolderCancelledFirst", Way::Send, false, true },
        SpentCase{ "ToggleHolderCancelledFirst", Way::Toggle, false, true }),
    [](const ::testing::TestParamInfo<SpentCase>& info) { return info.param.name; });
