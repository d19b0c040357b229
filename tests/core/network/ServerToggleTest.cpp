// The toggle rule against the scripted server: one request per record at a time, every confirmed
// reply turns its own record once, refusals and failures turn nothing, and replies around a reload
// of the records.
#include <gtest/gtest.h>

#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "core/network/SingleSend.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QHash>

namespace {

// Collecting: a switch of the server's, whose record is named by `destId`.
const QString kToggle = QStringLiteral("AddOrCancelCollect");

ScriptedReply answer(int code = 0, int delayMs = 0)
{
    ScriptedReply reply;
    reply.body = QStringLiteral(R"({"errorcode":%1,"datastr":null})").arg(code).toUtf8();
    reply.delayMs = delayMs;
    return reply;
}

// A list of switches as a screen holds them: the server's state is the number of requests it
// took, per key, modulo two.
class ServerToggleTest : public ApiTestFixture
{
protected:
    bool tap(const QString& key)
    {
        return toggle.toggle(key, NetworkManager::getRequestForCollectWithUserID(QStringLiteral("u1"), QStringLiteral("1"), key),
            { .turn = [this](const QString& turned) { shown[turned] = !shown.value(turned); },
                .answered = [this](const ApiReply& reply) { answers << reply.code(); },
                .failed = RequestFailure::ending([this] { ++failures; }) });
    }
    int taken(const QString& key) const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requestsFor(kToggle))
            count += request.params.value(QStringLiteral("destId")) == key ? 1 : 0;
        return count;
    }
    bool waitForAnswers(int count)
    {
        return waitUntil([&] { return answers.size() + failures == count; });
    }

    RequestScope requests;
    ServerToggle toggle{ requests };
    QHash<QString, bool> shown;
    QList<qint64> answers;
    int failures = 0;
};

TEST_F(ServerToggleTest, EachRowTurnsByItselfAndATapWhileItsRequestRunsIsIgnored)
{
    server.setReply(kToggle, answer(0, 150));
    EXPECT_TRUE(tap("a"));
    EXPECT_FALSE(tap("a"));
    EXPECT_TRUE(toggle.isRunning("a"));
    EXPECT_TRUE(tap("b"));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_TRUE(toggle.isIdle());
    // Once answered, the row takes taps again.
    EXPECT_TRUE(tap("a"));
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(taken("a"), 2);
    EXPECT_EQ(taken("b"), 1);
    EXPECT_EQ(shown.value("a"), taken("a") % 2 == 1);
    EXPECT_EQ(shown.value("b"), taken("b") % 2 == 1);
}

TEST_F(ServerToggleTest, RefusedAndFailedRequestsTurnNothing)
{
    // A server error rather than a dropped connection: the network stack sends a request again
    // by itself when a kept-alive connection closes before any answer.
    ScriptedReply broken;
    broken.status = 500;
    server.enqueueReply(kToggle, answer(3));
    server.enqueueReply(kToggle, broken);
    server.enqueueReply(kToggle, answer(0));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(tap("a"));
        ASSERT_TRUE(waitForAnswers(i));
    }
    EXPECT_EQ(answers, (QList<qint64>{ 3, 0 }));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(shown.value("a"));
    EXPECT_TRUE(toggle.isIdle());
}

// When the user taps against a reload of the records: whether the tap's request was sent before
// the reload was asked for, and whether its reply came before the reloaded records.
struct ReloadRow
{
    const char* name;
    bool sentBeforeReload;
    bool answeredBeforeRecords;
};

class ServerToggleReloadTest : public ServerToggleTest, public testing::WithParamInterface<ReloadRow>
{
};

TEST_P(ServerToggleReloadTest, TheRowShowsTheServersStateAfterBothArrive)
{
    const ReloadRow& row = GetParam();
    server.setReply(kToggle, answer(0, row.answeredBeforeRecords ? 0 : 200));
    shown["a"] = false;
    ServerToggle::Mark asked = toggle.markReload();
    if (row.sentBeforeReload) {
        ASSERT_TRUE(tap("a"));
        ASSERT_TRUE(server.waitForRequests(kToggle, 1));
        asked = toggle.markReload();
    } else {
        ASSERT_TRUE(tap("a"));
    }
    if (row.answeredBeforeRecords) {
        ASSERT_TRUE(waitForAnswers(1));
    }
    // The reload brings the server's state as it was when the reload was asked for.
    shown["a"] = row.sentBeforeReload;
    toggle.recordsReplaced(asked);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_TRUE(shown.value("a"));
    EXPECT_EQ(taken("a"), 1);
}

const ReloadRow kReloadRows[] = {
    { "sent before the reload, answered before its records", true, true },
    { "sent before the reload, answered after its records", true, false },
    { "sent after the reload, answered before its records", false, true },
    { "sent after the reload, answered after its records", false, false },
};

INSTANTIATE_TEST_SUITE_P(Orders, ServerToggleReloadTest, testing::ValuesIn(kReloadRows), RowNamed());

} // namespace

// The one-at-a-time rule beneath the toggles and the sends: a request cancelled with its holder's
// requests frees its key (the holder still lives and takes the next tap), and the late end of the
// cancelled request frees nothing of the request sent after it.
TEST_F(ServerToggleTest, ACancelledRequestFreesItsKeyAndOnlyItsOwn)
{
    SingleSend sends{ requests };
    int answered = 0;
    const auto send = [&] {
        return sends.send(QStringLiteral("k"),
            NetworkManager::getRequestForCollectWithUserID(QStringLiteral("u1"), QStringLiteral("1"), QStringLiteral("k")),
            [&](const ApiReply&) { ++answered; });
    };
    server.setReply(kToggle, answer(0, 300));
    EXPECT_TRUE(send());
    ASSERT_TRUE(server.waitForRequests(kToggle, 1));
    requests.cancelAll();
    ASSERT_TRUE(waitUntil([&] { return !sends.isRunning(QStringLiteral("k")); }));
    EXPECT_TRUE(send());
    EXPECT_FALSE(send());
    ASSERT_TRUE(waitUntil([&] { return answered == 1; }));
    EXPECT_TRUE(sends.isIdle());
    EXPECT_EQ(server.requestCount(kToggle), 2);

    // The same through a toggle: its switch is not stuck after a cancellation.
    server.setReply(kToggle, answer(0, 300));
    EXPECT_TRUE(tap("a"));
    ASSERT_TRUE(server.waitForRequests(kToggle, 3));
    requests.cancelAll();
    ASSERT_TRUE(waitUntil([&] { return toggle.isIdle(); }));
    EXPECT_TRUE(tap("a"));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_TRUE(shown.value("a"));
}

TEST(SentTextTest, OnlyTheTextSentLeavesTheInput)
{
    EXPECT_EQ(SingleSend::textLeftAfterSending(QStringLiteral("你好，还有"), QStringLiteral("你好")), QStringLiteral("，还有"));
    EXPECT_EQ(SingleSend::textLeftAfterSending(QStringLiteral("你好"), QStringLiteral("你好")), QString());
    // Edited meanwhile: all of it stays.
    EXPECT_EQ(SingleSend::textLeftAfterSending(QStringLiteral("您好"), QStringLiteral("你好")), QStringLiteral("您好"));
    EXPECT_EQ(SingleSend::textLeftAfterSending(QString(), QStringLiteral("你好")), QString());
}
