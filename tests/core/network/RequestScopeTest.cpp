/*
 * Runs requests through a RequestScope against the scripted server and checks which callbacks
 * still fire. A task is handed to the scope with keep, and its callbacks are wrapped with guard or
 * guardFailure, so the scope can both cancel the request and silence it. A named slot is renewed
 * for each new request, and renewing it drops whatever the slot held before. Each test waits for a
 * task's handle to turn null before looking at what was heard.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "support/ApiTestFixture.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/WaitUntil.h"

namespace {

const QString kAction = QStringLiteral("QueryThing");

// The body's datastr is the given id, so reply.data().toString() gives the id back; delayMs makes
// the server hold the answer for that long.
ScriptedReply envelope(const QString& id, int delayMs = 0)
{
    ScriptedReply reply;
    reply.body = QStringLiteral(R"({"errorcode":0,"datastr":"%1"})").arg(id).toUtf8();
    reply.delayMs = delayMs;
    return reply;
}

// A read of the action: the one builder that takes the action's name as it is.
ReadTask read(const QString& action, NetworkManager::SucceedCallback succeed, NetworkManager::FailedCallback failed = {})
{
    return NetworkManager::getRequestQueryCitiesWithUrlType(action, std::move(succeed), std::move(failed));
}

class RequestScopeTest : public ApiTestFixture
{
protected:
    // A task handle turns null once its request has ended, whether by reply, failure or
    // cancellation.
    static bool waitForEnd(const DataTask& task)
    {
        return waitUntil([&] { return task.isNull(); });
    }
    static QString url() { return NetworkManager::urlForAction(kAction); }

    QStringList heard;
};

} // namespace

// The 300 ms delay keeps the request in flight when the scope's block closes. The task then ends
// with neither callback run, and the server sees its connection close with no reply written.
TEST_F(RequestScopeTest, AGoneScopeCancelsItsTasksAndTellsNobody)
{
    server.setReply(kAction, envelope(QStringLiteral("late"), 300));
    DataTask task;
    {
        RequestScope scope;
        task = scope.keep(read(kAction, scope.guard([this](const ApiReply& reply) { heard << reply.data().toString(); }),
            scope.guardFailure(RequestFailure::reporting([this](const HttpError&) { heard << QStringLiteral("failed"); }))));
        ASSERT_TRUE(server.waitForRequests(kAction, 1));
    }
    ASSERT_TRUE(waitForEnd(task));
    EXPECT_TRUE(heard.isEmpty());
    // Cancelled on the wire: the server never got to answer.
    const int connection = server.lastRequest(kAction).connection;
    ASSERT_TRUE(waitUntil([&] { return server.isConnectionClosed(connection); }));
    EXPECT_EQ(server.repliesWrittenOn(connection), 0);
}

// Both replies are answered at once. The finished hook starts a second request through a renewed
// ticket after the first reply has arrived but before it is delivered. The first ticket's guard
// then drops "old", so only "new" is heard.
TEST_F(RequestScopeTest, ARenewedSlotNeverDeliversTheReplyItHeldEvenWhenItWasAlreadyIn)
{
    server.enqueueReply(kAction, envelope(QStringLiteral("old")));
    server.enqueueReply(kAction, envelope(QStringLiteral("new")));
    RequestScope scope;
    DataTask later;
    const auto start = [&] {
        const RequestTicket ticket = scope.renew(QStringLiteral("list"));
        return ticket.keep(read(kAction, ticket.guard([this](const ApiReply& reply) { heard << reply.data().toString(); }),
            ticket.guardFailure({}, [this](const HttpError&) { heard << QStringLiteral("failed"); })));
    };
    // The user acts again in the moment between the first reply's arrival and its delivery.
    QNetworkAccessManager* network = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager();
    // The later.isNull() check makes the hook start only one request, because the second request's
    // arrival emits finished as well.
    const QMetaObject::Connection arrival = QObject::connect(network, &QNetworkAccessManager::finished, network, [&](QNetworkReply*) {
        if (later.isNull())
            later = start();
    });
    const DataTask first = start();
    ASSERT_TRUE(waitForEnd(first));
    QObject::disconnect(arrival);
    ASSERT_FALSE(later.isNull());
    ASSERT_TRUE(waitForEnd(later));
    EXPECT_EQ(heard, QStringList{ QStringLiteral("new") });
}

// The first reply is held for 2000 ms. Renewing the slot for the second request cancels the first
// without running its failure part, and once both have ended the slot no longer counts as running.
TEST_F(RequestScopeTest, ARenewedSlotCancelsTheTaskItHeldWithoutAWord)
{
    server.enqueueReply(kAction, envelope(QStringLiteral("old"), 2000));
    server.enqueueReply(kAction, envelope(QStringLiteral("new")));
    RequestScope scope;
    DataTask tasks[2];
    for (DataTask& task : tasks) {
        const RequestTicket ticket = scope.renew(QStringLiteral("list"));
        task = ticket.keep(read(kAction, ticket.guard([this](const ApiReply& reply) { heard << reply.data().toString(); }),
            ticket.guardFailure({}, [this](const HttpError&) { heard << QStringLiteral("failed"); })));
        // `&task - tasks` is the loop index, so the loop waits for 1 and then 2 requests before
        // sending the next.
        ASSERT_TRUE(server.waitForRequests(kAction, int(&task - tasks) + 1));
    }
    ASSERT_TRUE(waitForEnd(tasks[0]));
    ASSERT_TRUE(waitForEnd(tasks[1]));
    EXPECT_EQ(heard, QStringList{ QStringLiteral("new") });
    EXPECT_FALSE(scope.isRunning(QStringLiteral("list")));
}

// The 500 reply fails as Status and runs both parts. Cancelling the slow task through its own
// handle runs only the ending part, so ended goes from 1 to 2 while failures keeps its single
// entry. A later cancelAll runs neither part.
TEST_F(RequestScopeTest, FailuresOtherThanItsOwnCancellationsReachTheOwner)
{
    ScriptedReply broken;
    broken.status = 500;
    server.setReply(kAction, broken);
    server.setReply(QStringLiteral("QuerySlow"), envelope(QStringLiteral("slow"), 2000));
    RequestScope scope;
    QList<HttpError::Kind> failures;
    int ended = 0;
    const auto onFailure = scope.guardFailure([&] { ++ended; }, [&](const HttpError& error) { failures << error.kind; });
    const DataTask failing = scope.keep(read(kAction, scope.guard([](const ApiReply&) {}), onFailure));
    DataTask slow = scope.keep(read(QStringLiteral("QuerySlow"), scope.guard([](const ApiReply&) {}), onFailure));
    ASSERT_TRUE(waitForEnd(failing));
    // Only the slow request is still running once the failing one has ended.
    EXPECT_EQ(scope.runningCount(), 1);
    EXPECT_EQ(ended, 1);
    // Cancelled through its handle rather than the scope: what it began ends, but no word of it.
    slow.cancel();
    ASSERT_TRUE(waitForEnd(slow));
    EXPECT_EQ(failures, QList<HttpError::Kind>{ HttpError::Kind::Status });
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(scope.runningCount(), 0);

    // Whatever the scope cancels, it silences too.
    const DataTask another = scope.keep(read(QStringLiteral("QuerySlow"), scope.guard([](const ApiReply&) {}), onFailure));
    // Waiting for the second QuerySlow request puts it on the wire before cancelAll cancels it.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QuerySlow"), 2));
    scope.cancelAll();
    ASSERT_TRUE(waitForEnd(another));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(ended, 2);
}

// Neither handle is kept, yet both requests run to their reply and deliver it. The scope counts
// neither of them as running.
TEST_F(RequestScopeTest, ATaskNobodyKeepsRunsToItsEnd)
{
    server.setReply(kAction, envelope(QStringLiteral("kept by nobody"), 100));
    RequestScope scope;
    // Started through the scope's guard but never kept, its handle dropped at once.
    const QPointer<QNetworkAccessManager> network = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager();
    (void)read(kAction, scope.guard([this](const ApiReply& reply) { heard << reply.data().toString(); }));
    (void)read(kAction, [this](const ApiReply& reply) { heard << reply.data().toString(); });
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("kept by nobody"), QStringLiteral("kept by nobody") }));
    EXPECT_EQ(scope.runningCount(), 0);
}

// While the scope lives, a guarded callback passes its arguments on. After the scope is gone it
// does nothing, so the 1 is added but the later 10 is not.
TEST(RequestScopeGuardTest, AGuardedCallbackDoesNothingOnceTheScopeIsGone)
{
    int calls = 0;
    std::function<void(int)> callback;
    {
        RequestScope scope;
        callback = scope.guard([&calls](int step) { calls += step; });
        callback(1);
        EXPECT_EQ(calls, 1);
    }
    callback(10);
    EXPECT_EQ(calls, 1);
}
