/*
 * Checks the demo server's HTTP surface as a whole. One test walks actionCases, a row for each
 * served action, through a single demo session and requires each reply to carry an errorcode, a
 * numeric errorid and a message, with data of the expected shape. It also requires the set of
 * actions covered to equal server->servedActions(). Further tests check that picture addresses
 * point back at this server and serve PNGs, that unsupported paths answer a refusal naming the
 * action only when ApiRouter::isActionName accepts it, that replies are plain text echoing no
 * markup, that malformed raw requests leave the server answering, and that bad paging values and
 * the activities' join states come back as expected.
 */
#include "DemoServerTest.h"

#include "demo/content/ChinaTime.h"
#include "demo/server/ApiRouter.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTcpSocket>

#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

// The shape a successful reply's data must have: an object, an array, or a non-empty string.
enum class Payload { Object, List, Text };

// One request to the server and what its reply must show.
struct ActionCase
{
    const char* action;
    DemoServerTest::Params params; // "{se}" stands for the demo account's session token
    // 0 for success; rows with 2 expect a refusal and skip the payload check.
    int errorcode = 0;
    Payload payload = Payload::Object;
    // For List rows, the fewest items the array may hold.
    int minItems = 0; // for lists
    // Sends the row by post instead of get.
    bool post = false;
};

// Placeholder replaced by the real session token in every parameter value before a row is sent.
const QString kSe = QStringLiteral("{se}");

// Every served action once, in an order that keeps the demo session alive to the end.
QList<ActionCase> actionCases(const QString& transfer)
{
    // The current month by ChinaTime, in the yyyy-MM form sent as QueryStarJourney's holdTime.
    const QString month = ChinaTime::today().toString(QStringLiteral("yyyy-MM"));
    // Seven characters, so it can never equal a six-character code; every row sending it expects
    // 2.
    const QString wrongCode = QStringLiteral("000000x");
    // The password update sends the same password as old and new, the reset with a bad code is
    // refused, and the bind is undone by the unbind, so the account is unchanged when it logs out.
    // UserLoginOut comes last but one, followed by a second QueryCities that sends no session and
    // asks for at least 30 cities.
    return {
        { "CheckAppVersion", { { "appVersion", "ios2.0.0" }, { "device_Token", "uuid" } } },
        { "QueryRecToApp", { { "positionId", "0" } } },
        { "UserSendCode", { { "phone", "13900000001" }, { "type", "0" } }, 0, Payload::Text },
        { "UserLoginByMD5", { { "phone", "13800138000" }, { "password", transfer }, { "deviceType", "iOS" }, { "deviceToken", "unknown" } } },
        { "UserRegistByMD5",
            { { "phone", "13900000002" }, { "password", transfer }, { "code", wrongCode }, { "nickName", "小星" }, { "headImg", "" } }, 2 },
        { "UserThirdLogin", { { "uuid", "wx-1" }, { "type", "weixin" }, { "nickName", "微信用户" }, { "headImg", "" }, { "deviceType", "ios" } } },
        { "QueryUserInfoDetails", { { "se", kSe }, { "userId", "" }, { "userInfoId", "" } } },
        { "UserUpdateInfo",
            { { "se", kSe }, { "nickName", "星踪体验官" }, { "sex", "1" }, { "headImg", "" }, { "address", "北京市" }, { "borth", "1998-06-18" } }, 0,
            Payload::Object, 0, true },
        { "UpdateUserPasswordByMD5", { { "se", kSe }, { "oldPassword", transfer }, { "password", transfer } } },
        { "ResetUserPassword", { { "code", wrongCode }, { "password", "mirelo123" }, { "phone", "13800138000" } }, 2 },
        { "UserPhoneBind", { { "se", kSe }, { "phone", "13900000003" }, { "code", wrongCode }, { "type", "1" } }, 2 },
        { "UpdateUserPhone", { { "se", kSe }, { "phone", "13900000003" }, { "password", "mirelo123" }, { "code", wrongCode } }, 2 },
        { "UserThirdBind", { { "se", kSe }, { "uuid", "qq-1" }, { "type", "qq" } } },
        { "UserUnThirdBind", { { "se", kSe }, { "uuid", "qq-1" }, { "type", "qq" } } },
        { "QueryCities", {}, 0, Payload::List, 20 },
        { "QueryStarTrailDateList", {}, 0, Payload::List, 5 },
        { "QueryStarTrailTypeList", {}, 0, Payload::List, 5 },
        { "QueryProvinceLimitList", { { "type", "1" } }, 0, Payload::List, 7 },
        { "QueryCityLimitList", { { "type", "1" }, { "provinceCode", "440000" } }, 0, Payload::List, 1 },
        { "QueryStarTrailHotCityList", {}, 0, Payload::List, 6 },
        { "QueryStarTrailList",
            { { "typeId", "" }, { "dateId", "" }, { "cityCode", "" }, { "provinceCode", "" }, { "startRow", "0" }, { "pageSize", "10" } }, 0,
            Payload::List, 10 },
        { "QueryTodayRecStarTrailList", { { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 1 },
        { "QueryHeatStarTrailList", { { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 10 },
        { "QueryHotSearchStarTrailList", { { "startRow", "0" }, { "pageSize", "2" } }, 0, Payload::List, 2 },
        { "QueryLatestStarJourneyByUser", { { "se", kSe } } },
        { "QueryStarTrailDetail", { { "starTrailInfoId", "2001" }, { "isSeachIn", "0" }, { "se", kSe } } },
        { "QueryAcessStarInfos", { { "unionId", "2049" }, { "type", "0" } }, 0, Payload::List, 2 },
        { "QueryStarTrailChannelList", { { "starTrailInfoId", "2001" } }, 0, Payload::List, 1 },
        { "QueryStarTrailOfNewsById", { { "starTrailId", "2001" }, { "startRow", "0" }, { "pageSize", "2" } }, 0, Payload::List, 1 },
        { "QueryRecStarTrailList", { { "starTrailId", "2001" } } },
        { "QueryActByStarTrailId", { { "starTrailId", "2001" } } },
        { "QueryStarTrailMultimediaList", { { "starTrailInfo", "2033" }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 1 },
        { "QueryActMultimediaList", { { "actId", "3001" }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 1 },
        { "QueryActChannelList", { { "actId", "3005" } }, 0, Payload::List, 2 },
        { "QueryActDetail", { { "se", kSe }, { "actId", "3005" } } },
        { "QueryActPrizeList", { { "actId", "3001" } }, 0, Payload::List, 2 },
        { "QueryStarJourneyCalendar", { { "startRow", "0" }, { "pageSize", "10000" }, { "starInfoId", "101" } }, 0, Payload::List, 1 },
        { "QueryStarJourney", { { "startRow", "0" }, { "pageSize", "1000" }, { "starInfoId", "101" }, { "holdTime", month } }, 0, Payload::List, 1 },
        { "QueryIsFocusedStar", { { "starInfoId", "101" }, { "se", kSe } } },
        { "QueryGuideStarList", { { "se", kSe }, { "pageSize", "30" }, { "startRow", "0" } }, 0, Payload::List, 25 },
        { "QueryUserFocusStarList", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "40" }, { "otherUserInfoId", "" } }, 0, Payload::List, 3 },
        { "QueryAllStarList", { { "startRow", "0" }, { "pageSize", "3000" }, { "keyword", "" }, { "area", "" } }, 0, Payload::List, 3000 },
        { "QueryStarInfo", { { "userId", "10001" }, { "starInfoId", "101" } } },
        { "QueryStarNewsInfos", { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "101" } }, 0, Payload::List, 10 },
        { "QueryStarAlbumList", { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "101" } }, 0, Payload::List, 3 },
        { "QueryStarVedioCollections", { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "20001" } }, 0, Payload::List, 3 },
        { "QueryStarFans", { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "10001" }, { "starInfoId", "101" } }, 0, Payload::List, 1 },
        { "PayOrCancelAttentionStar", { { "userId", "10001" }, { "se", kSe }, { "starInfoId", "102" } } },
        { "BatchPayOrCancelAttentionStar", { { "se", kSe }, { "starInfoIds", "103,104" } } },
        { "PayOrCancelAttentionUser", { { "userId", "10004" }, { "se", kSe } } },
        { "AddStarTrail",
            { { "se", kSe }, { "content", "看到剧组在搭景" }, { "address", "横店" }, { "longitude", "120.32" }, { "latitude", "29.15" },
                { "province", "浙江省" }, { "town", "金华市" }, { "imgUrl", "" }, { "holdTime", "2020-01-01" } },
            0, Payload::Object, 0, true },
        { "QueryUserAddStarTrailList", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 3 },
        { "QueryUserQueByActId", { { "startRow", "0" }, { "pageSize", "10" }, { "actId", "2001" }, { "type", "1" } }, 0, Payload::List, 0 },
        { "InsertUserQueNew", { { "content", "一定去！" }, { "se", kSe }, { "type", "1" }, { "actId", "2001" }, { "userQueAnswerId", "" } } },
        { "AddOrCancelCollect", { { "userId", "10001" }, { "destType", "1" }, { "destId", "2001" } } },
        { "UserShare", { { "contentId", "2001" }, { "type", "1" }, { "se", kSe } } },
        { "QueryHeatSearchKeyWords", { { "startRow", "0" }, { "pageSize", "20" } }, 0, Payload::List, 10 },
        { "SearchStarTrailByKeyword", { { "keyword", "林知夏" }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 1 },
        { "SearchNewsByKeyword", { { "keyword", "林知夏" }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 1 },
        { "SearchActByKeyword", { { "keyword", "苏亦辰" }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 1 },
        { "QueryNewsTypeList", {}, 0, Payload::List, 4 },
        { "QueryAllNewsList", { { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 10 },
        { "QueryNewsListByType", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "10" }, { "newsTypeId", "1" } }, 0, Payload::List, 1 },
        { "QueryNewsDetail", { { "se", kSe }, { "newsInfoId", "5003" } } },
        { "QueryActList", { { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 5 },
        { "QueryUserCollectAct", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 2 },
        { "QueryUserJoinAct", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "" } }, 0, Payload::List, 1 },
        { "QueryUserAttentionList", { { "se", kSe }, { "userId", "10004" }, { "type", "0" } }, 0, Payload::List, 2 },
        { "QueryUserCollectStarTrail", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "" } }, 0, Payload::List, 3 },
        { "QueryStarTrailLiveList", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "10" } }, 0, Payload::List, 4 },
        { "AddLiveSubOrCancel", { { "liveInfoId", "4006" }, { "se", kSe } } },
        { "QueryLiveDetail", { { "liveInfoId", "4004" }, { "se", kSe } } },
        { "QueryLiveImageTextListRefresh", { { "liveInfoId", "4004" }, { "imageTextId", "0" }, { "pageSize", "10" }, { "se", kSe } }, 0,
            Payload::List, 3 },
        { "QueryLiveImageTextListPage", { { "liveInfoId", "4004" }, { "imageTextId", "3" }, { "pageSize", "10" }, { "se", kSe } }, 0, Payload::List,
            2 },
        { "QueryLiveImageTextList", { { "liveInfoId", "4001" }, { "startRow", "0" }, { "pageSize", "10" }, { "se", kSe } }, 0, Payload::List, 10 },
        { "QueryLiveCommentList", { { "liveInfoId", "4001" }, { "startRow", "0" }, { "pageSize", "100" }, { "se", kSe } }, 0, Payload::List, 12 },
        { "AddLiveComment", { { "liveInfoId", "4001" }, { "content", "加油" }, { "reminderUserId", "" }, { "parentId", "" }, { "se", kSe } } },
        { "AddLiveFlower", { { "liveInfoId", "4001" }, { "se", kSe } } },
        { "AddLiveImageText", { { "liveInfoId", "4005" }, { "title", "开场" }, { "imgUrl", "" }, { "se", kSe } } },
        { "JoinWriteInfo", { { "se", kSe }, { "actInfoId", "3002" } } },
        { "JoinAct", { { "se", kSe }, { "actId", "3001" }, { "ticketCount", "1" }, { "realName", "甲" }, { "phone", "13800138000" }, { "cardId", "" },
                         { "address", "" }, { "memo", "" }, { "actJoinId", "(null)" } } },
        { "JoinActByPoint", { { "se", kSe }, { "actId", "3003" }, { "ticketCount", "1" }, { "realName", "甲" }, { "phone", "13800138000" },
                                { "cardId", "" }, { "address", "" }, { "memo", "" }, { "actJoinId", "(null)" } } },
        { "AlipaySign", { { "se", kSe }, { "title", "入场券" }, { "content", "" }, { "price", "0.01" }, { "actJoinId", "J-UNKNOWN" } }, 2 },
        { "ActPayBack", { { "se", kSe }, { "responseCode", "9000" }, { "orderNo", "MO-UNKNOWN" } }, 2 },
        { "QueryUserJoinActDetail", { { "se", kSe }, { "actId", "3001" } } },
        { "QueryAnLiStarTrail", { { "se", kSe } }, 0, Payload::Object },
        { "QueryHobbyList", { { "startRow", "0" }, { "pageSize", "20" } }, 0, Payload::List, 20 },
        { "AddPoint", { { "pointTypeId", "1" }, { "se", kSe } } },
        { "QueryPointTaskList", { { "se", kSe } }, 0, Payload::List, 6 },
        { "QueryUserPointLogList", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "40" } }, 0, Payload::List, 7 },
        { "QueryNoticeList", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "30" } }, 0, Payload::List, 0 },
        { "QueryUserCommentList", { { "se", kSe }, { "pageSize", "30" }, { "startRow", "0" } }, 0, Payload::List, 0 },
        { "UserSendEmail", { { "userId", "10002" }, { "se", kSe }, { "content", "你好" }, { "title", "我" } } },
        { "QueryMessageList", { { "se", kSe } }, 0, Payload::List, 1 },
        { "QueryUserNoticeGroup", { { "se", kSe }, { "startRow", "0" }, { "pageSize", "1000" }, { "sender", "10002" }, { "type", "3" } }, 0,
            Payload::List, 2 },
        { "UserInsertIdea", { { "se", kSe }, { "content", "闪退了" } } },
        { "QueryIdeaList", { { "se", kSe }, { "pageSize", "1000" }, { "startRow", "0" } }, 0, Payload::List, 2 },
        { "UserLoginOut", { { "se", kSe } } },
        { "QueryCities", {}, 0, Payload::List, 30 },
    };
}

TEST_F(DemoServerTest, EveryServedActionAnswersWithTheEnvelopeTheApplicationAccepts)
{
    // One login for the whole walk; every "{se}" in the rows becomes this token.
    const QString session = logInDemoAccount();
    const QList<ActionCase> cases = actionCases(transferForm(kDemoPassword));

    // Names of the actions sent; QueryCities appears twice but counts once.
    QSet<QString> covered;
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.action);
        covered.insert(QString::fromLatin1(c.action));
        Params params = c.params;
        for (QString& value : params)
            value.replace(kSe, session);
        const Reply reply = c.post ? post(QString::fromLatin1(c.action), params) : get(QString::fromLatin1(c.action), params);

        // A request with no answer stops the walk, since the rows after it would tell nothing.
        ASSERT_TRUE(reply.answered) << reply.error.description.toStdString();
        EXPECT_EQ(reply.errorcode(), c.errorcode) << reply.message().toStdString();
        // A numeric errorid and a non-empty message are needed on success and refusal alike.
        EXPECT_TRUE(reply.json.value(QStringLiteral("errorid")).isDouble());
        EXPECT_FALSE(reply.message().isEmpty());
        // Refused rows check the envelope only.
        if (c.errorcode != 0)
            continue;
        switch (c.payload) {
        case Payload::Object:
            EXPECT_TRUE(reply.datastr().isObject());
            break;
        case Payload::Text:
            EXPECT_FALSE(reply.datastr().toString().isEmpty());
            break;
        case Payload::List:
            // ASSERT, so toArray below is never reached for a non-array.
            ASSERT_TRUE(reply.datastr().isArray());
            EXPECT_GE(reply.datastr().toArray().size(), c.minItems);
            break;
        }
    }
    // A served action without a row here would go untested.
    const QStringList served = server->servedActions();
    const QSet<QString> servedSet(served.cbegin(), served.cend());
    EXPECT_EQ(covered, servedSet) << QStringList((servedSet - covered).values()).join(QLatin1Char(',')).toStdString() << " / "
                                  << QStringList((covered - servedSet).values()).join(QLatin1Char(',')).toStdString();
}

struct PictureKeyCase
{
    const char* name;
    const char* key;
};

class DemoPictureAddressTest : public DemoServerTest, public ::testing::WithParamInterface<PictureKeyCase>
{
};

TEST_P(DemoPictureAddressTest, PicturesInRepliesPointBackAtThisServer)
{
    // Asks for one trail and reads the picture address under the row's key from the first item.
    const Reply reply = get(QStringLiteral("QueryStarTrailList"),
        { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("1") } });
    const QJsonObject trail = reply.datastr().toArray().first().toObject();
    const QString address = trail.value(QLatin1String(GetParam().key)).toString();
    // The address must start with this server's base URL, so the fetch below reaches the same
    // server.
    ASSERT_TRUE(address.startsWith(server->baseUrl())) << address.toStdString();
    const Fetched picture = fetch(address);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    // The body must decode as an image, not just be labelled PNG.
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());
}

INSTANTIATE_TEST_SUITE_P(TrailRow, DemoPictureAddressTest,
    ::testing::Values(PictureKeyCase{ "trail picture", "img" }, PictureKeyCase{ "star head", "headImg" }), RowNamed());

struct UnsupportedCase
{
    const char* name;
    const char* path;
    const char* messagePart;
};

class DemoUnsupportedActionTest : public DemoServerTest, public ::testing::WithParamInterface<UnsupportedCase>
{
};

TEST_P(DemoUnsupportedActionTest, AnActionWithoutContentAnswersAFailureThatNamesIt)
{
    const UnsupportedCase& c = GetParam();
    // The session field holds no valid token, yet the answer must not be 1, so an unsupported path
    // is not answered as an ended session.
    const Reply reply = getUrl(server->baseUrl() + QLatin1String(c.path), { { QStringLiteral("se"), QStringLiteral("x") } });
    ASSERT_TRUE(reply.answered) << reply.error.description.toStdString();
    // Neither success nor the ended-session code 1.
    EXPECT_NE(reply.errorcode(), 0);
    EXPECT_NE(reply.errorcode(), 1);
    EXPECT_TRUE(reply.message().contains(QString::fromUtf8(c.messagePart))) << reply.message().toStdString();
}

// A known name without content and a misspelled name under another path are both named in the
// message; a hyphenated path part, or none at all, gets the bare message.
INSTANTIATE_TEST_SUITE_P(Paths, DemoUnsupportedActionTest,
    ::testing::Values(UnsupportedCase{ "known action without content", "mirelo-war-2.0.0/QueryStarVedioList/index.do", "暂不支持QueryStarVedioList" },
        UnsupportedCase{ "unknown action", "mirelo-war-2.0.0/no-such-action/index.do", "暂不支持" },
        UnsupportedCase{ "no action", "mirelo-war-2.0.0/index.do", "暂不支持" },
        UnsupportedCase{ "another application path", "elsewhere/QueryStarTrailDateLis/index.do", "暂不支持QueryStarTrailDateLis" }),
    RowNamed());

// Only a whole name is repeated as an action's: nothing may come before or after it, not even a
// final newline, which would carry the rest of the reply's message and of the log line onto a line
// of its own.
TEST(ApiRouterTest, OnlyAWholeNameIsAnActionsName)
{
    struct Case
    {
        const char* name;
        QString action;
        bool isName;
    };
    // A name has a letter first, then letters, digits or underscores, 64 characters at most; 65
    // characters, a newline or CR LF anywhere, a leading digit or underscore, a space, or nothing
    // is refused.
    const Case cases[] = {
        { "a name", QStringLiteral("QueryStarTrailList"), true },
        { "digits and an underscore", QStringLiteral("Foo_1"), true },
        { "64 characters", QStringLiteral("A") + QString(63, QLatin1Char('b')), true },
        { "65 characters", QStringLiteral("A") + QString(64, QLatin1Char('b')), false },
        { "a final newline", QStringLiteral("Foo\n"), false },
        { "a final CR LF", QStringLiteral("Foo\r\n"), false },
        { "a newline first", QStringLiteral("\nFoo"), false },
        { "a newline inside", QStringLiteral("Foo\nBar"), false },
        { "a digit first", QStringLiteral("1Foo"), false },
        { "an underscore first", QStringLiteral("_Foo"), false },
        { "a space", QStringLiteral("Foo Bar"), false },
        { "nothing", QString(), false },
    };
    // A router whose lookup finds content for no action, so every answer is the unsupported reply.
    const ApiRouter router([](const QString&) { return std::optional<QString>(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApiRouter::isActionName(c.action), c.isName);
        const QString message = router.answer(c.action, "GET", {}).value(QStringLiteral("message")).toString();
        // The message repeats the action only when it is a name, so "Foo\n" gets the bare message.
        EXPECT_EQ(message, c.isName ? QStringLiteral("暂不支持") + c.action : QStringLiteral("暂不支持"));
    }
}

// A link to the demo server, shown in a local browser, that puts markup in the action's place:
// the reply is text that no browser runs as a page of the server's origin, and it carries no part
// of the markup back. The API's and the upload's replies alike.
TEST_F(DemoServerTest, RepliesAreTextThatNoBrowserRunsAndEchoNoMarkup)
{
    struct Case
    {
        const char* name;
        const char* path;
        QByteArray method;
    };
    // Two paths put markup where the action goes, one is a served action, and one is the upload,
    // sent by POST.
    const Case cases[] = {
        { "markup as the action", "mirelo-war-2.0.0/%3Csvg%20onload=alert(document.cookie)%3E/index.do", "GET" },
        { "markup as a top-level action", "%3Cimg%20src=x%20onerror=alert(1)%3E/index.do", "GET" },
        { "a known action", "mirelo-war-2.0.0/CheckAppVersion/index.do?appVersion=ios2.0.0", "GET" },
        { "the upload", "media/upload.do", "POST" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns the raw status, headers and body rather than a parsed envelope.
        const Fetched reply = fetch(server->baseUrl() + QLatin1String(c.path), c.method);
        EXPECT_EQ(reply.status, 200);
        // Every reply is UTF-8 plain text with nosniff, so a browser neither renders it nor
        // guesses another type.
        EXPECT_EQ(reply.contentType, "text/plain; charset=utf-8");
        EXPECT_EQ(reply.contentTypeOptions, "nosniff");
        // The body holds no '<' and none of the markup's handler names, and is still a JSON
        // object.
        EXPECT_FALSE(reply.body.contains('<')) << reply.body.toStdString();
        EXPECT_FALSE(reply.body.contains("onload") || reply.body.contains("onerror")) << reply.body.toStdString();
        EXPECT_TRUE(QJsonDocument::fromJson(reply.body).isObject()) << reply.body.toStdString();
    }
}

struct MalformedCase
{
    const char* name;
    QByteArray bytes;
};

class DemoMalformedInputTest : public DemoServerTest, public ::testing::WithParamInterface<MalformedCase>
{
protected:
    // A normal request through the test's client; it must succeed while the raw socket is open and
    // after it is aborted.
    void expectTheServerAnswers()
    {
        const Reply later = get(QStringLiteral("CheckAppVersion"), { { QStringLiteral("appVersion"), QStringLiteral("ios2.0.0") } });
        EXPECT_EQ(later.errorcode(), 0);
    }
};

TEST_P(DemoMalformedInputTest, MalformedInputNeitherCrashesTheServerNorBreaksLaterRequests)
{
    QTcpSocket socket;
    // A raw socket to the server's port, so the bytes go out exactly as written rather than
    // through a client that would form a proper request.
    socket.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(GetParam().bytes);
    // Waits until the socket has handed every byte to the system before checking.
    ASSERT_TRUE(waitUntil([&] { return socket.bytesToWrite() == 0; }));
    // A request sent after the bytes: by its answer the server has had them, while the client
    // still holds its connection.
    expectTheServerAnswers();
    // Aborting the connection must not affect the server either.
    socket.abort();
    expectTheServerAnswers();
}

// Rows are raw bytes, an undecodable query, a body shorter than its Content-Length, a broken
// multipart upload whose folder climbs out with "..", a negative and a huge picture size with a
// markup host, and a negative Content-Length. The explicit length of 14 keeps the leading zero
// byte, which would otherwise end the literal.
INSTANTIATE_TEST_SUITE_P(Requests, DemoMalformedInputTest,
    ::testing::Values(MalformedCase{ "binary garbage", QByteArray("\x00\x01\x02garbage\r\n\r\n", 14) },
        MalformedCase{
            "undecodable query", "GET /mirelo-war-2.0.0/QueryStarTrailList/index.do?startRow=%zz&pageSize=%ff%fe HTTP/1.1\r\nHost: x\r\n\r\n" },
        MalformedCase{ "body shorter than announced", "POST /mirelo-war-2.0.0/AddStarTrail/index.do HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                                      "application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\nse=&con" },
        MalformedCase{ "broken upload escaping its folder",
            "POST /media/upload.do?suburl=../../etc&uploadid=A&token=8c3a1e70b5f92d46e0a7c3b19f58d264 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: multipart/form-data; boundary=zz\r\nContent-Length: 20\r\n\r\n--zz\r\nbroken-part\r\n" },
        MalformedCase{ "absurd picture size and hostile host", "GET /img/star/101.png?w=-5&h=999999999999 HTTP/1.1\r\nHost: \"><script>\r\n\r\n" },
        MalformedCase{ "negative length", "GET /mirelo-war-2.0.0/QueryStarTrailList/index.do HTTP/1.1\r\nContent-Length: -1\r\n\r\n" }),
    RowNamed());

TEST_F(DemoServerTest, OutOfRangeListValuesFallBackToTheDefaults)
{
    // Out-of-range and unreadable values fall back to the defaults instead of failing.
    const Reply odd = get(QStringLiteral("QueryStarTrailList"),
        { { QStringLiteral("startRow"), QStringLiteral("-7") }, { QStringLiteral("pageSize"), QStringLiteral("many") },
            { QStringLiteral("dateId"), QStringLiteral("999") } });
    // A negative startRow, a non-number pageSize and a dateId of 999 must not fail the request;
    // the reply is a success with an empty array.
    EXPECT_EQ(odd.errorcode(), 0);
    EXPECT_TRUE(odd.datastr().toArray().isEmpty());
}

} // namespace

TEST_F(DemoServerTest, TheActivitiesCoverEveryJoinState)
{
    const QString session = logInDemoAccount();
    // Per activity: the joinStatus and salesStatus its detail must report, and whether its
    // goodsNum is zero or below.
    const struct
    {
        const char* id;
        int joinStatus;
        int salesStatus;
        bool soldOut;
    } rows[] = { { "3001", 1, 0, false }, { "3003", 3, 0, false }, { "3006", 3, 1, false }, { "3008", 3, 0, true }, { "3009", 0, 0, false },
        { "3010", 2, 0, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const Reply reply = get(QStringLiteral("QueryActDetail"), { { "se", session }, { "actId", row.id } });
        ASSERT_EQ(reply.errorcode(), 0);
        const QJsonObject detail = reply.datastr().toObject();
        EXPECT_EQ(detail.value("joinStatus").toInt(), row.joinStatus);
        EXPECT_EQ(detail.value("salesStatus").toInt(), row.salesStatus);
        // Sold out means goodsNum at most zero; a missing goodsNum reads as 0 and so also counts
        // as sold out.
        EXPECT_EQ(detail.value("goodsNum").toInt() <= 0, row.soldOut);
    }
    // An id with no activity behind it gets some non-zero errorcode.
    EXPECT_NE(get(QStringLiteral("QueryActDetail"), { { "se", session }, { "actId", "9999" } }).errorcode(), 0);
}
