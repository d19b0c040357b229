// The demo server keeps its accounts in a state file: a registered user, their points and their
// log outlive a restart, and a broken file is reported and left aside.
#include "DemoServerTest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/network/NetworkManager.h"
#include "demo/server/DemoLaunch.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The phone the state tests register. Where nothing is kept, its login afterwards must fail with
// errorcode 2.
const QString kNewPhone = u"13700002468"_s;
const QString kNewPassword = u"newpass1"_s;

DemoServerTest::Params loginParams(const QString& phone, const QString& password)
{
    return { { u"phone"_s, phone }, { u"password"_s, NetworkManager::passwordTransferForm(password) }, { u"deviceType"_s, u"iOS"_s },
        { u"deviceToken"_s, u"unknown"_s } };
}

// Adds up awardPoint over a points log; an entry without the field counts as 0.
int sumOf(const QJsonArray& log)
{
    int sum = 0;
    for (const QJsonValue& entry : log)
        sum += entry.toObject().value("awardPoint").toInt();
    return sum;
}

} // namespace

class DemoStateTest : public DemoServerTest
{
protected:
    // The file sits in a "demo" subfolder of a fresh temporary directory, which does not exist
    // yet. The base setup's server runs without the file, so tests call restart() to get one that
    // uses it.
    void SetUp() override
    {
        DemoServerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        options.stateFile = folder.filePath(u"demo/state.json"_s);
    }

    // The old server is destroyed before the new one loads, so the two never run side by side. The
    // new port differs, so the API address is set again.
    void restart()
    {
        server.reset();
        server = startServer(options);
        qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
    }

    // Registers the new phone and returns the session of its first login.
    QString registerNewUser() const
    {
        // The send-code answer carries the code in datastr, and registration sends it back.
        const QString code = get(u"UserSendCode"_s, { { "phone", kNewPhone }, { "type", "0" } }).datastr().toString();
        const Reply registered = get(u"UserRegistByMD5"_s,
            { { "phone", kNewPhone }, { "password", NetworkManager::passwordTransferForm(kNewPassword) }, { "code", code },
                { "nickName", "新来的星迷" }, { "deviceType", "iOS" }, { "deviceToken", "unknown" }, { "channel", "AppStore" }, { "headImg", "" } });
        EXPECT_EQ(registered.errorcode(), 0) << registered.message().toStdString();
        return logIn(kNewPhone, kNewPassword);
    }

    QString logIn(const QString& phone, const QString& password) const
    {
        const Reply login = get(u"UserLoginByMD5"_s, loginParams(phone, password));
        EXPECT_EQ(login.errorcode(), 0) << login.message().toStdString();
        return login.datastr().toObject().value("se").toString();
    }

    Reply pointsLog(const QString& session) const
    {
        // Reads up to 40 entries of the points log for the session.
        return get(u"QueryUserPointLogList"_s, { { "se", session }, { "startRow", "0" }, { "pageSize", "40" } });
    }

    QTemporaryDir folder;
    DemoOptions options;
};

TEST_F(DemoStateTest, ARegisteredUserAndTheirPointsOutliveARestart)
{
    // The first restart makes the server use the state file before anything is registered.
    restart();
    const QString session = registerNewUser();
    const Reply signIn = get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } });
    ASSERT_EQ(signIn.errorcode(), 0);
    EXPECT_EQ(signIn.message(), u"签到成功，积分+5"_s);

    restart();
    const Reply log = pointsLog(session);
    // After the restart, the one sign-in of 5 points is still the whole log and the whole total.
    ASSERT_EQ(log.datastr().toArray().size(), 1);
    EXPECT_EQ(log.json.value("userAllPoint").toInt(), 5);
    // Signed in today already: the day's sign-in is remembered too.
    EXPECT_NE(get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } }).errorcode(), 0);
    // The kept account still checks its password: a wrong one answers errorcode 2.
    EXPECT_EQ(get(u"UserLoginByMD5"_s, loginParams(kNewPhone, u"wrongpass"_s)).errorcode(), 2);
}

// The user of the demo stays logged in across its restarts; the file holds no token, and a
// session that ended stays ended.
TEST_F(DemoStateTest, ASessionOutlivesARestartUntilItEnds)
{
    restart();
    const QString session = registerNewUser();
    const QString other = logInDemoAccount();
    restart();
    // Both sessions still work after the restart, although the next checks show neither token in
    // the file.
    EXPECT_EQ(pointsLog(session).errorcode(), 0);
    EXPECT_EQ(pointsLog(other).errorcode(), 0);
    QFile file(options.stateFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    EXPECT_FALSE(kept.contains(session.toUtf8()));
    EXPECT_FALSE(kept.contains(other.toUtf8()));

    ASSERT_EQ(get(u"UserLoginOut"_s, { { "se", session } }).errorcode(), 0);
    restart();
    // After logout the ended session answers errorcode 1 even across a restart, while the other
    // session still answers 0.
    EXPECT_EQ(pointsLog(session).errorcode(), 1);
    EXPECT_EQ(pointsLog(other).errorcode(), 0);
    // The answer is ignored; the restart that follows shows the remaining session has ended too.
    postUrl(server->baseUrl() + u"admin/expire-sessions"_s);
    restart();
    EXPECT_EQ(pointsLog(other).errorcode(), 1);
}

TEST_F(DemoStateTest, WithoutAStateFileNothingIsKept)
{
    // An empty path turns keeping off: after a restart the registered phone is unknown again, and
    // no file is written.
    options.stateFile.clear();
    restart();
    registerNewUser();
    restart();
    EXPECT_EQ(get(u"UserLoginByMD5"_s, loginParams(kNewPhone, kNewPassword)).errorcode(), 2);
    EXPECT_FALSE(QFile::exists(folder.filePath(u"demo/state.json"_s)));
}

// The program's own start-up: the kept accounts are there again after a restart, and --fresh
// forgets them, the sample users staying.
TEST_F(DemoStateTest, TheStartUpKeepsTheAccountsAndFreshForgetsThem)
{
    restart();
    registerNewUser();
    // Starts the server as the program does, with --no-streams and any extra arguments, on the
    // same state file. A failed ASSERT inside the lambda leaves only the lambda.
    const auto launch = [&](const QStringList& extra) {
        server.reset();
        DemoLaunch::Started started = DemoLaunch::start(QStringList{ u"mirelo-demo-server"_s, u"--no-streams"_s } + extra, options.stateFile);
        ASSERT_NE(started.server, nullptr);
        EXPECT_EQ(started.exitCode, 0);
        server = std::move(started.server);
        qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
    };
    launch({});
    EXPECT_EQ(get(u"UserLoginByMD5"_s, loginParams(kNewPhone, kNewPassword)).errorcode(), 0);

    // --fresh removes the file and the registered account, while the sample account can still log
    // in.
    launch({ u"--fresh"_s });
    EXPECT_FALSE(QFile::exists(options.stateFile));
    EXPECT_EQ(get(u"UserLoginByMD5"_s, loginParams(kNewPhone, kNewPassword)).errorcode(), 2);
    EXPECT_FALSE(logInDemoAccount().isEmpty());
}

// Names a broken state-file case; the name becomes the test's suffix.
struct BrokenState
{
    const char* name;
    QByteArray bytes;
};

class DemoBrokenStateTest : public DemoStateTest, public ::testing::WithParamInterface<BrokenState>
{
};

TEST_P(DemoBrokenStateTest, IsReportedLeftAsideAndReplacedAtTheFirstChange)
{
    // The subfolder is made first because the temporary directory starts empty.
    QDir().mkpath(folder.filePath(u"demo"_s));
    QFile file(options.stateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    file.close();

    server.reset();
    server = std::make_unique<DemoServer>(options);
    // Loading still succeeds, with exactly one error that names the file's path.
    ASSERT_TRUE(server->load());
    ASSERT_EQ(server->loadErrors().size(), 1);
    EXPECT_TRUE(server->loadErrors().first().contains(options.stateFile));
    server->listen(QHostAddress::LocalHost, 0);
    qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());

    // The sample users are there, untouched by the broken file.
    const Reply demo = pointsLog(logInDemoAccount());
    // The sample account's log must still add up to its total.
    EXPECT_EQ(sumOf(demo.datastr().toArray()), demo.json.value("userAllPoint").toInt());
    registerNewUser();
    restart();
    // logIn expects errorcode 0, so the new account surviving a restart shows the broken file was
    // replaced by a good one.
    logIn(kNewPhone, kNewPassword);
}

// The cases cover cut-off JSON, a top-level array, an unknown version, a numeric userId, sessions
// given as an object, a session entry keyed by a token rather than a digest, and a user whose one
// 5-point entry does not add up to the 900 points recorded.
INSTANTIATE_TEST_SUITE_P(Files, DemoBrokenStateTest,
    ::testing::Values(BrokenState{ "cut_short", R"({"version":1,"users":[)" }, BrokenState{ "not_an_object", "[]" },
        BrokenState{ "other_version", R"({"version":7,"users":[]})" },
        BrokenState{ "user_without_id", R"({"version":1,"users":[{"userId":10009}]})" },
        BrokenState{ "sessions_not_a_list", R"({"version":1,"users":[],"sessions":{}})" },
        BrokenState{ "session_of_a_token_not_a_digest",
            R"({"version":1,"users":[],"sessions":[{"digest":"a1b2","userId":"10001","opened":"2026-01-01T10:00:00"}]})" },
        BrokenState{ "log_not_adding_up",
            R"({"version":1,"users":[{"userId":"10009","userInfoId":"","phone":"13700002468","passwordMd5":"","nickName":"","headImg":"",)"
            R"("sex":"0","borth":"","commonAddress":"","userSetCity":"","weixinId":"","weiboId":"","qqId":"","lastSignIn":"",)"
            R"("signInStreak":0,"claims":{},"userAllPoint":900,"pointLog":[{"when":"2026-01-01T10:00:00","name":"x","points":5}]}]})" }),
    [](const ::testing::TestParamInfo<BrokenState>& info) { return std::string(info.param.name); });

// This test never calls restart(), so it runs on the base setup's server, which has no state file.
TEST_F(DemoStateTest, ThePointsLogAddsUpToThePointsAndANewAccountStartsEmpty)
{
    const QString session = logInDemoAccount();
    const auto log = [&](const QString& se) { return get(u"QueryUserPointLogList"_s, { { "se", se }, { "startRow", "0" }, { "pageSize", "40" } }); };
    const Reply demo = log(session);
    ASSERT_FALSE(demo.datastr().toArray().isEmpty());
    EXPECT_EQ(sumOf(demo.datastr().toArray()), demo.json.value("userAllPoint").toInt());

    // What the points pay for is in the log as well.
    ASSERT_EQ(
        get(u"JoinActByPoint"_s, { { "se", session }, { "actId", "3003" }, { "ticketCount", "1" }, { "realName", "甲" }, { "phone", "13800138000" },
                                     { "cardId", "" }, { "address", "" }, { "memo", "" }, { "actJoinId", "(null)" } })
            .errorcode(),
        0);
    ASSERT_EQ(get(u"AddPoint"_s, { { "pointTypeId", "1" }, { "se", session } }).errorcode(), 0);
    // A task's reward: the day's login.
    ASSERT_EQ(get(u"AddPoint"_s, { { "pointTypeId", "2" }, { "se", session } }).errorcode(), 0);
    const Reply after = log(session);
    EXPECT_EQ(after.datastr().toArray().size(), demo.datastr().toArray().size() + 3);
    EXPECT_EQ(sumOf(after.datastr().toArray()), after.json.value("userAllPoint").toInt());

    // A new account's log is empty and its total is 0.
    const Reply fresh = log(registerNewUser());
    EXPECT_TRUE(fresh.datastr().toArray().isEmpty());
    EXPECT_EQ(fresh.json.value("userAllPoint").toInt(), 0);
}
