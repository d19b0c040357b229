// What becomes of the requests asked in a session when it ends (a logout, another login): nothing
// of the replies of its reads reaches their owners, which end what they began; a read asked
// without a session is anybody's and is left alone; a send already asked reaches its owner, which
// judges it for the account it was sent for.
#include <gtest/gtest.h>

#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "core/session/LoginInfo.h"
#include "support/ApiTestFixture.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

constexpr const char* kFirstSession = "S-FIRST";
constexpr const char* kNextSession = "S-NEXT";

enum class Asked {
    // A read with the session's token.
    ReadOfTheSession,
    // A read that carries no token.
    SessionlessRead,
    // A read with a token that is not the session's when it is asked (a login's details are
    // asked with the token the login brought): its owner judges it.
    ReadOfAnotherToken,
    // Sends with the session's token, by GET and by POST.
    SendOfTheSession,
    PostOfTheSession,
};
enum class Meanwhile { Nothing, Logout, AnotherLogin };

struct EndRow
{
    const char* name;
    Asked asked;
    Meanwhile meanwhile;
    // Its owner hears of the reply (else it ends as cancelled, told nothing).
    bool delivered;
    // Its owner has ended before the server answers: a read of the session is cancelled as the
    // session ends. A send goes on, for what the user sent to reach the server and its answer to
    // reach the user.
    bool endsBeforeTheReply;
};

class SessionEndTest : public ApiTestFixture, public ::testing::WithParamInterface<EndRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        logIn(QString::fromLatin1(kFirstSession), QStringLiteral("u1"));
    }

    QString action() const
    {
        switch (GetParam().asked) {
        case Asked::ReadOfTheSession:
        case Asked::ReadOfAnotherToken:
            return QStringLiteral("QueryPointTaskList");
        case Asked::SessionlessRead:
            return QStringLiteral("QueryUserQueByActId");
        case Asked::SendOfTheSession:
            return QStringLiteral("UserInsertIdea");
        case Asked::PostOfTheSession:
            return QStringLiteral("UserUpdateInfo");
        }
        return {};
    }

    void ask()
    {
        const QString session = LoginInfo::sharedInstance().session();
        auto answered = [this](const ApiReply&) { ++delivered; };
        const RequestFailure failed([this] { ++ended; }, [this](const HttpError&) { ++reported; });
        switch (GetParam().asked) {
        case Asked::ReadOfTheSession:
            requests.keep(NetworkManager::getRequestScoreForTaskWithSe(session, answered, failed));
            break;
        case Asked::ReadOfAnotherToken:
            requests.keep(NetworkManager::getRequestScoreForTaskWithSe(QStringLiteral("S-GONE"), answered, failed));
            break;
        case Asked::SessionlessRead:
            requests.keep(NetworkManager::getRequestForCommentListWithPage(
                QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("1"), answered, failed));
            break;
        case Asked::SendOfTheSession:
            sends.send(QStringLiteral("send"), NetworkManager::getRequestUserInsertIdeaWithSe(session, QStringLiteral("idea")), answered, failed);
            break;
        case Asked::PostOfTheSession:
            sends.send(QStringLiteral("send"),
                NetworkManager::postRequestUserUpdateInfoWithhHeadImg(
                    QString(), session, QStringLiteral("阿青"), QStringLiteral("1"), QStringLiteral("北京"), QStringLiteral("2000-01-01")),
                answered, failed);
            break;
        }
    }

    void changeTheSession()
    {
        switch (GetParam().meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::Logout:
            LoginInfo::exitLogin();
            break;
        case Meanwhile::AnotherLogin:
            LoginInfo::exitLogin();
            logIn(QString::fromLatin1(kNextSession), QStringLiteral("u2"));
            break;
        }
    }

    ReplyGate gate;
    RequestScope requests;
    SingleSend sends{ requests };
    int delivered = 0;
    int ended = 0;
    int reported = 0;
};

} // namespace

TEST_P(SessionEndTest, NothingOfAnEndedSessionReachesItsOwnerWhichEndsWhatItBegan)
{
    const EndRow& row = GetParam();
    server.setReply(action(), ScriptedReply{ .body = R"({"errorcode":0,"datastr":{"nickName":"first"}})", .gate = &gate });
    ask();
    ASSERT_TRUE(server.waitForRequests(action(), 1));
    changeTheSession();

    if (row.endsBeforeTheReply) {
        ASSERT_TRUE(waitUntil([this] { return ended > 0; }));
    } else {
        ASSERT_TRUE(waitForQueuedCalls());
        EXPECT_EQ(ended, 0);
    }
    gate.open();
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(delivered, row.delivered ? 1 : 0);
    EXPECT_EQ(ended, row.delivered ? 0 : 1);
    EXPECT_EQ(reported, 0);
    // Whatever became of the request, the session is the one the change left.
    const QString left = row.meanwhile == Meanwhile::AnotherLogin ? QString::fromLatin1(kNextSession)
                         : row.meanwhile == Meanwhile::Logout     ? QString()
                                                                  : QString::fromLatin1(kFirstSession);
    EXPECT_EQ(LoginInfo::sharedInstance().session(), left);
}

INSTANTIATE_TEST_SUITE_P(Requests, SessionEndTest,
    ::testing::Values(EndRow{ "a read of the session, then a logout", Asked::ReadOfTheSession, Meanwhile::Logout, false, true },
        EndRow{ "a read of the session, then another login", Asked::ReadOfTheSession, Meanwhile::AnotherLogin, false, true },
        EndRow{ "a read of the session that goes on", Asked::ReadOfTheSession, Meanwhile::Nothing, true, false },
        EndRow{ "a sessionless read, then another login", Asked::SessionlessRead, Meanwhile::AnotherLogin, true, false },
        EndRow{ "a read asked with another token", Asked::ReadOfAnotherToken, Meanwhile::Nothing, true, false },
        EndRow{ "a send of the session, then another login", Asked::SendOfTheSession, Meanwhile::AnotherLogin, true, false },
        EndRow{ "a send of the session, then a logout", Asked::SendOfTheSession, Meanwhile::Logout, true, false },
        EndRow{ "a post of the session, then a logout", Asked::PostOfTheSession, Meanwhile::Logout, true, false },
        EndRow{ "a post of the session, then another login", Asked::PostOfTheSession, Meanwhile::AnotherLogin, true, false }),
    RowNamed());
