#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ApiTestFixture.h"

namespace {

using Params = QMap<QString, QString>;
using Send = std::function<void(NetworkManager::SucceedCallback)>;

struct BuilderCase
{
    const char* action;
    QByteArray method;
    Send send;
    Params expected; // "<form>" marks a password in the transfer form
};

const QString kForm = QStringLiteral("<form>");

class ActionBuildersTest : public ApiTestFixture
{
protected:
    void expectSent(const BuilderCase& c)
    {
        SCOPED_TRACE(c.action);
        const QString action = QString::fromLatin1(c.action);
        server.setEnvelope(action, 0);
        server.clearRequests();
        bool answered = false;
        c.send([&](const ApiReply&) { answered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        const RecordedRequest request = server.lastRequest(action);
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, QStringLiteral("/mirelo-war-2.0.0/%1/index.do").arg(action));
        EXPECT_EQ(request.params.keys(), c.expected.keys());
        const QRegularExpression transferForm(QStringLiteral("^[0-9a-z]{6}[0-9a-f]{32}$"));
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            const QString sent = request.params.value(it.key());
            if (it.value() == kForm)
                EXPECT_TRUE(transferForm.match(sent).hasMatch()) << it.key().toStdString() << "=" << sent.toStdString();
            else
                EXPECT_EQ(sent, it.value()) << it.key().toStdString();
        }
    }
};

}

TEST_F(ActionBuildersTest, ApplicationAndAccountActions)
{
    logIn(QStringLiteral("SESS"));
    using NM = NetworkManager;
    const BuilderCase cases[] = {
        { "CheckAppVersion", "GET", [](auto s) { NM::getRequestForCheckAppVersionWithAppVersion("ios2.0.0", "UUID", s); }, { { "appVersion", "ios2.0.0" }, { "device_Token", "UUID" } } },
        { "QueryRecToApp", "GET", [](auto s) { NM::getRequestForRecommendPositionWithPositionID("0", s); }, { { "positionId", "0" } } },
        { "UserLoginByMD5", "GET", [](auto s) { NM::getRequestForLoginWithPhone("13800138000", "p+w", s); },
            { { "phone", "13800138000" }, { "password", kForm }, { "deviceType", "iOS" }, { "deviceToken", "unknown" } } },
        { "UserThirdLogin", "GET", [](auto s) { NM::getRequestForThirdLoginWithDeviceToken("T", "iOS", "U", "1", "N", "H", s); },
            { { "deviceToken", "T" }, { "deviceType", "iOS" }, { "uuid", "U" }, { "type", "1" }, { "nickName", "N" }, { "headImg", "H" } } },
        { "UserRegistByMD5", "GET", [](auto s) { NM::getRequestForRegisterWithPhone("138", "pw", "1234", "N", "iOS", QString(), "AppStore", "H", s); },
            { { "phone", "138" }, { "password", kForm }, { "code", "1234" }, { "nickName", "N" }, { "deviceType", "iOS" }, { "deviceToken", "unknown" }, { "channel", "AppStore" }, { "headImg", "H" } } },
        { "UserSendCode", "GET", [](auto s) { NM::getRequestForCaptchaWithPhone("138", "0", s); }, { { "phone", "138" }, { "type", "0" } } },
        { "QueryUserInfoDetails", "GET", [](auto s) { NM::getRequestQueryUserInfoDetailsWithSe("S", "", "", s); }, { { "se", "S" }, { "userId", "" }, { "userInfoId", "" } } },
        { "UserLoginOut", "GET", [](auto s) { NM::getRequestUserLoginOutWithSe("S", s); }, { { "se", "S" } } },
        { "UserUpdateInfo", "POST", [](auto s) { NM::postRequestUserUpdateInfoWithhHeadImg("H", "S", "N", "1", "杭州", "2000-01-01", s); },
            { { "headImg", "H" }, { "se", "S" }, { "nickName", "N" }, { "sex", "1" }, { "address", "杭州" }, { "borth", "2000-01-01" } } },
        { "QueryCities", "GET", [](auto s) { NM::getRequestQueryCitiesWithUrlType("QueryCities", s); }, {} },
        { "UserPhoneBind", "GET", [](auto s) { NM::getRequestUserBindingPhoneWithSe("S", "138", "secret", "1234", "2", s); },
            { { "se", "S" }, { "phone", "138" }, { "code", "1234" }, { "type", "2" } } },
        { "UpdateUserPhone", "GET", [](auto s) { NM::getRequestUpdateUserPhoneWithSe("S", "138", "as typed", "1234", s); },
            { { "se", "S" }, { "phone", "138" }, { "password", "as typed" }, { "code", "1234" } } },
        { "UpdateUserPasswordByMD5", "GET", [](auto s) { NM::getRequestUpdateUserPasswordWithSe("S", "old", "new", s); },
            { { "se", "S" }, { "oldPassword", kForm }, { "password", kForm } } },
        { "ResetUserPassword", "GET", [](auto s) { NM::getRequestResetUserPasswordWithCode("1234", "as typed", "138", s); },
            { { "code", "1234" }, { "password", "as typed" }, { "phone", "138" } } },
        { "UserThirdBind", "GET", [](auto s) { NM::getRequestUserThirdBindWithSe("S", "U", "1", true, s); }, { { "se", "S" }, { "uuid", "U" }, { "type", "1" } } },
        { "UserUnThirdBind", "GET", [](auto s) { NM::getRequestUserThirdBindWithSe("S", "U", "1", false, s); }, { { "se", "S" }, { "uuid", "U" }, { "type", "1" } } },
    };
    for (const BuilderCase& c : cases)
        expectSent(c);
}

TEST_F(ActionBuildersTest, LoginSendsTheStoredDeviceToken)
{
    UserDefaults::standard().setString(QStringLiteral("a1b2c3"), QStringLiteral("PUSH_DEVICE_TOKEN"));
    expectSent({ "UserLoginByMD5", "GET", [](auto s) { NetworkManager::getRequestForLoginWithPhone("138", "pw", s); },
        { { "phone", "138" }, { "password", kForm }, { "deviceType", "iOS" }, { "deviceToken", "a1b2c3" } } });
}

TEST_F(ActionBuildersTest, StarTrailAndCommentActions)
{
    logIn(QStringLiteral("SESS"));
    using NM = NetworkManager;
    const BuilderCase cases[] = {
        { "QueryStarTrailDateList", "GET", [](auto s) { NM::getRequestForStarTrailDateListWithSucceedCallback(s); }, {} },
        { "QueryStarTrailTypeList", "GET", [](auto s) { NM::getRequestForStarTrailTypeListWithSucceedCallback(s); }, {} },
        { "QueryCityOfStarTrail", "GET", [](auto s) { NM::getRequestForStarTrailCityListWithSucceedCallback(s); }, {} },
        { "QueryStarTrailHotCityList", "GET", [](auto s) { NM::getRequestForStarTrailHotCitySucceedCallback(s); }, {} },
        { "QueryProvinceLimitList", "GET", [](auto s) { NM::getRequestForProvinceListWithType("1", s); }, { { "type", "1" } } },
        { "QueryCityLimitList", "GET", [](auto s) { NM::getRequestForCityListWithType("1", "330000", s); }, { { "type", "1" }, { "provinceCode", "330000" } } },
        { "QueryStarTrailList", "GET", [](auto s) { NM::getRequestForSatrTrailListWithTypeID("24", "3", "330100", "330000", "20", "10", s); },
            { { "typeId", "24" }, { "dateId", "3" }, { "cityCode", "330100" }, { "provinceCode", "330000" }, { "startRow", "20" }, { "pageSize", "10" } } },
        { "QueryStarTrailDetail", "GET", [](auto s) { NM::getRequestForStarTrailDetailWithStarTrailInfoID("77", "1", s); },
            { { "starTrailInfoId", "77" }, { "isSeachIn", "1" }, { "se", "SESS" } } },
        { "QueryAcessStarInfos", "GET", [](auto s) { NM::getRequestForPerformerWithUnionID("77", "0", s); }, { { "unionId", "77" }, { "type", "0" } } },
        { "QueryStarTrailChannelList", "GET", [](auto s) { NM::getRequestForStarTrailJoinWayWithStarTrailInfoID("77", s); }, { { "starTrailInfoId", "77" } } },
        { "QueryStarTrailOfNewsById", "GET", [](auto s) { NM::getRequestForStarTrailRelatedNewsListWithStarTrailID("77", "0", "3", s); },
            { { "starTrailId", "77" }, { "startRow", "0" }, { "pageSize", "3" } } },
        { "QueryRecStarTrailList", "GET", [](auto s) { NM::getRequestForRecommendStarTrailListWithStarTrailID("77", s); }, { { "starTrailId", "77" } } },
        { "QueryActMultimediaList", "GET", [](auto s) { NM::getRequestForHighlightsWithID("9", 0, "0", "20", s); }, { { "actId", "9" }, { "startRow", "0" }, { "pageSize", "20" } } },
        { "QueryStarTrailMultimediaList", "GET", [](auto s) { NM::getRequestForHighlightsWithID("77", 1, "0", "20", s); },
            { { "starTrailInfo", "77" }, { "startRow", "0" }, { "pageSize", "20" } } },
        { "QueryActByStarTrailId", "GET", [](auto s) { NM::getRequestForRecommendActivityWithStarTrailID("77", s); }, { { "starTrailId", "77" } } },
        { "QueryStarJourney", "GET", [](auto s) { NM::getRequestForStarTravelListWithPage("0", "10", "5", "2026-12", s); },
            { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" }, { "holdTime", "2026-12" } } },
        { "QueryStarJourneyCalendar", "GET", [](auto s) { NM::getRequestForStarTravelCalendarListWithPage("0", "10", "5", s); },
            { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
        { "QueryIsFocusedStar", "GET", [](auto s) { NM::getRequestForStarIsFocusedWithID("5", s); }, { { "starInfoId", "5" }, { "se", "SESS" } } },
        { "PayOrCancelAttentionStar", "GET", [](auto s) { NM::getRequestPayOrCancelAttentionStarWithUserId("u1", "S", "5", s); },
            { { "userId", "u1" }, { "se", "S" }, { "starInfoId", "5" } } },
        { "AddStarTrail", "POST", [](auto s) { NM::postRequestBrokeNewsStarTrailWithContent("在机场", "首都机场", "116.6", "40.08", "北京", "北京", "/i.png", "2026-12-12 10:00", s); },
            { { "content", "在机场" }, { "address", "首都机场" }, { "longitude", "116.6" }, { "latitude", "40.08" }, { "province", "北京" }, { "town", "北京" }, { "imgUrl", "/i.png" }, { "holdTime", "2026-12-12 10:00" } } },
        { "QueryUserAddStarTrailList", "GET", [](auto s) { NM::getRequestForUserAddStarTrailListWithWithPage("0", "10", s); },
            { { "startRow", "0" }, { "pageSize", "10" }, { "se", "SESS" } } },
        { "QueryUserQueByActId", "GET", [](auto s) { NM::getRequestForCommentListWithPage("0", "10", "77", "1", s); },
            { { "startRow", "0" }, { "pageSize", "10" }, { "actId", "77" }, { "type", "1" } } },
        { "InsertUserQueNew", "GET", [](auto s) { NM::getRequestForPublishCommentWithContent("好", "S", "1", "77", "", s); },
            { { "content", "好" }, { "se", "S" }, { "type", "1" }, { "actId", "77" }, { "userQueAnswerId", "" } } },
        { "AddOrCancelCollect", "GET", [](auto s) { NM::getRequestForCollectWithUserID("u1", "1", "77", s); }, { { "userId", "u1" }, { "destType", "1" }, { "destId", "77" } } },
        { "UserShare", "GET", [](auto s) { NM::getRequestForShareSucceedWithContentID("77", "1", s); }, { { "contentId", "77" }, { "type", "1" }, { "se", "SESS" } } },
    };
    for (const BuilderCase& c : cases)
        expectSent(c);
}

TEST_F(ActionBuildersTest, BuildersThatAddTheSessionSendTheEmptyTextWhileLoggedOut)
{
    expectSent({ "UserShare", "GET", [](auto s) { NetworkManager::getRequestForShareSucceedWithContentID("77", "1", s); },
        { { "contentId", "77" }, { "type", "1" }, { "se", "" } } });
}
