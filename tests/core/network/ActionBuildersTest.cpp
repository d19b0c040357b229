// Every request builder of the API client against the scripted server: the action it reaches, its
// method, and exactly the keys and values the server receives, in the order they travel.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ApiTestFixture.h"
#include "support/ClientStart.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

using Params = QMap<QString, QString>;
using NM = NetworkManager;

// One builder call and what the server should receive: the name labels the test, and action is the
// path segment the request must hit.
struct BuilderRow
{
    const char* name;
    const char* action;
    // Compared byte for byte against the recorded method, so it must be upper case.
    QByteArray method;
    // Made by reads for calls that take success and failure callbacks, and by sends for calls that
    // take none; expectSent starts either kind and waits for its success.
    ClientStart start;
    // A QMap, so keys() comes back sorted by key text, and expectSent requires the keys to travel
    // in that order. For the login row that order is deviceToken, deviceType, password, phone.
    Params expected;      // "<form>" marks a password in the transfer form
    // Rows run logged out still expect se to travel, with an empty value.
    bool loggedIn = true; // as "SESS"; a caller's own `se` argument is always "S-arg"
};

// Compared by value in expectSent, so any expected value equal to this text is checked against the
// form pattern instead of taken literally.
const QString kForm = QStringLiteral("<form>");
// A text that only survives the trip when it is percent-encoded: a space, a plus, the separators
// of a query and of a form, a percent sign and characters outside ASCII.
const char* const kOdd = "周 杰+伦&a=1%/?#";

// A body reader that leaves every body to the client's own decoding.
NM::EnvelopeReader noReader()
{
    // Only the QueryAllStarList row uses this, since that builder takes a reader argument.
    return { [](const QByteArray&) { return std::optional<QJsonObject>(); } };
}

// The se value shows where each builder takes the session: S-arg is the argument passed in, SESS
// the session stored by logIn, and an empty string marks rows run logged out. Some arguments are
// not sent: UserPhoneBind drops its password and QueryAllStarList its session. A boolean or number
// argument picks the action for the highlights, trace, points, refresh, collected and user flags;
// for the trace flag, any value but 0 goes to QueryRecStarTrailList. Only login, register and
// password change expect kForm; UpdateUserPhone and ResetUserPassword send the password as typed.
const BuilderRow kRows[] = {
    // ---- The application and the account
    { "CheckAppVersion", "CheckAppVersion", "GET", reads([](auto s, auto f) { return NM::getRequestForCheckAppVersionWithAppVersion("ios2.0.0", "UUID", s, f); }),
        { { "appVersion", "ios2.0.0" }, { "device_Token", "UUID" } } },
    { "QueryRecToApp", "QueryRecToApp", "GET", reads([](auto s, auto f) { return NM::getRequestForRecommendPositionWithPositionID("0", s, f); }), { { "positionId", "0" } } },
    { "UserLoginByMD5", "UserLoginByMD5", "GET", sends([] { return NM::getRequestForLoginWithPhone("13800138000", "p+w"); }),
        { { "phone", "13800138000" }, { "password", kForm }, { "deviceType", "iOS" }, { "deviceToken", "unknown" } } },
    { "UserThirdLogin", "UserThirdLogin", "GET", sends([] { return NM::getRequestForThirdLoginWithDeviceToken("T", "iOS", "U", "1", "N", "H"); }),
        { { "deviceToken", "T" }, { "deviceType", "iOS" }, { "uuid", "U" }, { "type", "1" }, { "nickName", "N" }, { "headImg", "H" } } },
    { "UserRegistByMD5", "UserRegistByMD5", "GET",
        sends([] { return NM::getRequestForRegisterWithPhone("138", "pw", "1234", "N", "iOS", QString(), "AppStore", "H"); }),
        { { "phone", "138" }, { "password", kForm }, { "code", "1234" }, { "nickName", "N" }, { "deviceType", "iOS" }, { "deviceToken", "unknown" },
            { "channel", "AppStore" }, { "headImg", "H" } } },
    { "UserSendCode", "UserSendCode", "GET", sends([] { return NM::getRequestForCaptchaWithPhone("138", "0"); }),
        { { "phone", "138" }, { "type", "0" } } },
    { "QueryUserInfoDetails", "QueryUserInfoDetails", "GET", reads([](auto s, auto f) { return NM::getRequestQueryUserInfoDetailsWithSe("S-arg", "u9", "", s, f); }),
        { { "se", "S-arg" }, { "userId", "u9" }, { "userInfoId", "" } } },
    { "UserLoginOut", "UserLoginOut", "GET", sends([] { return NM::getRequestUserLoginOutWithSe("S-arg"); }), { { "se", "S-arg" } } },
    { "UserUpdateInfo", "UserUpdateInfo", "POST",
        sends([] { return NM::postRequestUserUpdateInfoWithhHeadImg("H", "S-arg", kOdd, "1", "杭州", "2000-01-01"); }),
        { { "headImg", "H" }, { "se", "S-arg" }, { "nickName", kOdd }, { "sex", "1" }, { "address", "杭州" }, { "borth", "2000-01-01" } } },
    { "QueryCities", "QueryCities", "GET", reads([](auto s, auto f) { return NM::getRequestQueryCitiesWithUrlType("QueryCities", s, f); }), {} },
    { "UserPhoneBind never sends the password", "UserPhoneBind", "GET",
        sends([] { return NM::getRequestUserBindingPhoneWithSe("S-arg", "138", "secret", "1234", "2"); }),
        { { "se", "S-arg" }, { "phone", "138" }, { "code", "1234" }, { "type", "2" } } },
    { "UpdateUserPhone", "UpdateUserPhone", "GET", sends([] { return NM::getRequestUpdateUserPhoneWithSe("S-arg", "138", "as typed", "1234"); }),
        { { "se", "S-arg" }, { "phone", "138" }, { "password", "as typed" }, { "code", "1234" } } },
    { "UpdateUserPasswordByMD5", "UpdateUserPasswordByMD5", "GET", sends([] { return NM::getRequestUpdateUserPasswordWithSe("S-arg", "old", "new"); }),
        { { "se", "S-arg" }, { "oldPassword", kForm }, { "password", kForm } } },
    { "ResetUserPassword", "ResetUserPassword", "GET", sends([] { return NM::getRequestResetUserPasswordWithCode("1234", "as typed", "138"); }),
        { { "code", "1234" }, { "password", "as typed" }, { "phone", "138" } } },
    { "UserThirdBind when binding", "UserThirdBind", "GET", sends([] { return NM::getRequestUserThirdBindWithSe("S-arg", "U", "1", true); }),
        { { "se", "S-arg" }, { "uuid", "U" }, { "type", "1" } } },
    { "UserUnThirdBind when cancelling", "UserUnThirdBind", "GET", sends([] { return NM::getRequestUserThirdBindWithSe("S-arg", "U", "1", false); }),
        { { "se", "S-arg" }, { "uuid", "U" }, { "type", "1" } } },

    // ---- Star trails, comments, collecting and sharing
    { "QueryStarTrailDateList", "QueryStarTrailDateList", "GET", reads([](auto s, auto f) { return NM::getRequestForStarTrailDateListWithSucceedCallback(s, f); }), {} },
    { "QueryStarTrailTypeList", "QueryStarTrailTypeList", "GET", reads([](auto s, auto f) { return NM::getRequestForStarTrailTypeListWithSucceedCallback(s, f); }), {} },
    { "QueryCityOfStarTrail", "QueryCityOfStarTrail", "GET", reads([](auto s, auto f) { return NM::getRequestForStarTrailCityListWithSucceedCallback(s, f); }), {} },
    { "QueryStarTrailHotCityList", "QueryStarTrailHotCityList", "GET", reads([](auto s, auto f) { return NM::getRequestForStarTrailHotCitySucceedCallback(s, f); }), {} },
    { "QueryProvinceLimitList", "QueryProvinceLimitList", "GET", reads([](auto s, auto f) { return NM::getRequestForProvinceListWithType("1", s, f); }), { { "type", "1" } } },
    { "QueryCityLimitList", "QueryCityLimitList", "GET", reads([](auto s, auto f) { return NM::getRequestForCityListWithType("1", "330000", s, f); }),
        { { "type", "1" }, { "provinceCode", "330000" } } },
    { "QueryStarTrailList", "QueryStarTrailList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForSatrTrailListWithTypeID("24", "3", "330100", "330000", "20", "10", s, f); }),
        { { "typeId", "24" }, { "dateId", "3" }, { "cityCode", "330100" }, { "provinceCode", "330000" }, { "startRow", "20" },
            { "pageSize", "10" } } },
    { "QueryStarTrailDetail", "QueryStarTrailDetail", "GET", reads([](auto s, auto f) { return NM::getRequestForStarTrailDetailWithStarTrailInfoID("77", "1", s, f); }),
        { { "starTrailInfoId", "77" }, { "isSeachIn", "1" }, { "se", "SESS" } } },
    { "QueryAcessStarInfos", "QueryAcessStarInfos", "GET", reads([](auto s, auto f) { return NM::getRequestForPerformerWithUnionID("77", "0", s, f); }),
        { { "unionId", "77" }, { "type", "0" } } },
    { "QueryStarTrailChannelList", "QueryStarTrailChannelList", "GET", reads([](auto s, auto f) { return NM::getRequestForStarTrailJoinWayWithStarTrailInfoID("77", s, f); }),
        { { "starTrailInfoId", "77" } } },
    { "QueryStarTrailOfNewsById", "QueryStarTrailOfNewsById", "GET",
        reads([](auto s, auto f) { return NM::getRequestForStarTrailRelatedNewsListWithStarTrailID("77", "0", "3", s, f); }),
        { { "starTrailId", "77" }, { "startRow", "0" }, { "pageSize", "3" } } },
    { "QueryRecStarTrailList of a trail", "QueryRecStarTrailList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForRecommendStarTrailListWithStarTrailID("77", s, f); }), { { "starTrailId", "77" } } },
    { "QueryActMultimediaList by the highlights flag 0", "QueryActMultimediaList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForHighlightsWithID("9", 0, "0", "20", s, f); }), { { "actId", "9" }, { "startRow", "0" }, { "pageSize", "20" } } },
    { "QueryStarTrailMultimediaList by the highlights flag 1", "QueryStarTrailMultimediaList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForHighlightsWithID("77", 1, "0", "20", s, f); }),
        { { "starTrailInfo", "77" }, { "startRow", "0" }, { "pageSize", "20" } } },
    { "QueryActByStarTrailId", "QueryActByStarTrailId", "GET", reads([](auto s, auto f) { return NM::getRequestForRecommendActivityWithStarTrailID("77", s, f); }),
        { { "starTrailId", "77" } } },
    { "QueryStarJourney", "QueryStarJourney", "GET",
        reads([](auto s, auto f) { return NM::getRequestForStarTravelListWithPage("0", "10", "5", "2026-12-12 10:00:00", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" }, { "holdTime", "2026-12-12 10:00:00" } } },
    { "QueryStarJourneyCalendar", "QueryStarJourneyCalendar", "GET",
        reads([](auto s, auto f) { return NM::getRequestForStarTravelCalendarListWithPage("0", "10", "5", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryIsFocusedStar", "QueryIsFocusedStar", "GET", reads([](auto s, auto f) { return NM::getRequestForStarIsFocusedWithID("5", s, f); }),
        { { "starInfoId", "5" }, { "se", "SESS" } } },
    { "PayOrCancelAttentionStar of the itinerary", "PayOrCancelAttentionStar", "GET",
        sends([] { return NM::getRequestPayOrCancelAttentionStarWithUserId("u1", "S-arg", "5"); }),
        { { "userId", "u1" }, { "se", "S-arg" }, { "starInfoId", "5" } } },
    { "AddStarTrail", "AddStarTrail", "POST",
        sends([] { return NM::postRequestBrokeNewsStarTrailWithContent("在机场", "首都机场", "116.6", "40.08", "北京", "朝阳", "/i.png", "2026-12-12 10:00"); }),
        { { "content", "在机场" }, { "address", "首都机场" }, { "longitude", "116.6" }, { "latitude", "40.08" }, { "province", "北京" },
            { "town", "朝阳" }, { "imgUrl", "/i.png" }, { "holdTime", "2026-12-12 10:00" } } },
    { "QueryUserAddStarTrailList", "QueryUserAddStarTrailList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForUserAddStarTrailListWithWithPage("0", "10", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "QueryUserQueByActId", "QueryUserQueByActId", "GET", reads([](auto s, auto f) { return NM::getRequestForCommentListWithPage("0", "10", "77", "1", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "actId", "77" }, { "type", "1" } } },
    { "InsertUserQueNew", "InsertUserQueNew", "GET", sends([] { return NM::getRequestForPublishCommentWithContent(kOdd, "S-arg", "1", "77", ""); }),
        { { "content", kOdd }, { "se", "S-arg" }, { "type", "1" }, { "actId", "77" }, { "userQueAnswerId", "" } } },
    { "AddOrCancelCollect", "AddOrCancelCollect", "GET", sends([] { return NM::getRequestForCollectWithUserID("u1", "1", "77"); }),
        { { "userId", "u1" }, { "destType", "1" }, { "destId", "77" } } },
    { "UserShare", "UserShare", "GET", sends([] { return NM::getRequestForShareSucceedWithContentID("77", "1"); }),
        { { "contentId", "77" }, { "type", "1" }, { "se", "SESS" } } },
    { "UserShare while logged out", "UserShare", "GET", sends([] { return NM::getRequestForShareSucceedWithContentID("77", "1"); }),
        { { "contentId", "77" }, { "type", "1" }, { "se", "" } }, false },

    // ---- Home, search, news and discovery
    { "QueryNewsTypeList", "QueryNewsTypeList", "GET", reads([](auto s, auto f) { return NM::getRequestForNewsTypeWithSucceedCallback(s, f); }), {} },
    { "QueryAllNewsList", "QueryAllNewsList", "GET", reads([](auto s, auto f) { return NM::getRequestForNewsListWithPage("0", "10", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryLatestStarJourneyByUser", "QueryLatestStarJourneyByUser", "GET", reads([](auto s, auto f) { return NM::getRequestForLatelySatrTrailWithSession("S-arg", s, f); }),
        { { "se", "S-arg" } } },
    { "QueryTodayRecStarTrailList", "QueryTodayRecStarTrailList", "GET", reads([](auto s, auto f) { return NM::getRequestForTodaySatrTrailWithPage("10", "5", s, f); }),
        { { "startRow", "10" }, { "pageSize", "5" } } },
    { "QueryHeatStarTrailList", "QueryHeatStarTrailList", "GET", reads([](auto s, auto f) { return NM::getRequestForHotSatrTrailWithPage("0", "4", s, f); }),
        { { "startRow", "0" }, { "pageSize", "4" } } },
    { "QueryActList", "QueryActList", "GET", reads([](auto s, auto f) { return NM::getRequestForActivityListWithPage("20", "10", s, f); }),
        { { "startRow", "20" }, { "pageSize", "10" } } },
    { "QueryHeatSearchKeyWords", "QueryHeatSearchKeyWords", "GET", reads([](auto s, auto f) { return NM::getRequestForHotKeywordListWithPage("0", "12", s, f); }),
        { { "startRow", "0" }, { "pageSize", "12" } } },
    { "QueryHotSearchStarTrailList", "QueryHotSearchStarTrailList", "GET", reads([](auto s, auto f) { return NM::getRequestForHotSearchSatrTrailWithPage("0", "3", s, f); }),
        { { "startRow", "0" }, { "pageSize", "3" } } },
    { "SearchStarTrailByKeyword", "SearchStarTrailByKeyword", "GET", reads([](auto s, auto f) { return NM::getRequestForSatrTrailListWithKeyWord(kOdd, "0", "10", s, f); }),
        { { "keyword", kOdd }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "SearchNewsByKeyword", "SearchNewsByKeyword", "GET", reads([](auto s, auto f) { return NM::getRequestForNewsListWithKeyWord("周杰伦", "10", "5", s, f); }),
        { { "keyword", "周杰伦" }, { "startRow", "10" }, { "pageSize", "5" } } },
    { "SearchActByKeyword", "SearchActByKeyword", "GET", reads([](auto s, auto f) { return NM::getRequestForActivityListWithKeyWord("a b", "0", "10", s, f); }),
        { { "keyword", "a b" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryNewsDetail", "QueryNewsDetail", "GET", reads([](auto s, auto f) { return NM::getRequestForNewsDetailWithNewsInfoID("301", s, f); }),
        { { "newsInfoId", "301" }, { "se", "SESS" } } },
    { "QueryNewsDetail while logged out", "QueryNewsDetail", "GET", reads([](auto s, auto f) { return NM::getRequestForNewsDetailWithNewsInfoID("301", s, f); }),
        { { "newsInfoId", "301" }, { "se", "" } }, false },
    { "QueryNewsListByType", "QueryNewsListByType", "GET", reads([](auto s, auto f) { return NM::getRequestFindApiWithSe("S-arg", "0", "10", "4", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "newsTypeId", "4" } } },
    { "QueryHobbyList", "QueryHobbyList", "GET", reads([](auto s, auto f) { return NM::getRequestStarAroundWithSe("S-arg", "0", "10", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryAnLiStarTrail", "QueryAnLiStarTrail", "GET", reads([](auto s, auto f) { return NM::getRequestQueryAnLiStarTrailWithSe("S-arg", s, f); }), { { "se", "S-arg" } } },
    { "QueryNearAct", "QueryNearAct", "GET",
        reads([](auto s, auto f) { return NM::getRequestForNearActivityListWithSession("S-arg", "1", "120.15", "30.28", "甲", "2", "0", "10", s, f); }),
        { { "se", "S-arg" }, { "queryType", "1" }, { "longitude", "120.15" }, { "latitude", "30.28" }, { "starName", "甲" }, { "searchType", "2" },
            { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryTodayStarTrailList by the trace flag 0", "QueryTodayStarTrailList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForTraceListWithPage("0", "10", "u1", "杭州", 0, s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "city", "杭州" } } },
    { "QueryRecStarTrailList by the trace flag 1", "QueryRecStarTrailList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForTraceListWithPage("0", "10", "u1", "杭州", 1, s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "city", "杭州" } } },
    { "QueryRecStarTrailList by any trace flag but 0", "QueryRecStarTrailList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForTraceListWithPage("0", "10", "u1", "", -3, s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "city", "" } } },
    { "QueryTopicInfo", "QueryTopicInfo", "GET", reads([](auto s, auto f) { return NM::getRequestForSubjectListUserID("u1", "3", "0", "10", s, f); }),
        { { "userId", "u1" }, { "topicTypeId", "3" }, { "startRow", "0" }, { "pageSize", "10" } } },

    // ---- Activities
    { "QueryActDetail", "QueryActDetail", "GET", reads([](auto s, auto f) { return NM::getRequestForActivityDetailWithSession("S-arg", "9", s, f); }),
        { { "se", "S-arg" }, { "actId", "9" } } },
    { "QueryActChannelList", "QueryActChannelList", "GET", reads([](auto s, auto f) { return NM::getRequestForActivityJoinWayWithActID("9", s, f); }), { { "actId", "9" } } },
    { "QueryActPrizeList", "QueryActPrizeList", "GET", reads([](auto s, auto f) { return NM::getRequestForActivityAwardsWithActID("9", s, f); }), { { "actId", "9" } } },
    { "JoinWriteInfo", "JoinWriteInfo", "GET", reads([](auto s, auto f) { return NM::getRequestForActJoinWriteInfoWithActID("9", s, f); }),
        { { "actInfoId", "9" }, { "se", "SESS" } } },
    { "JoinActByPoint by the points flag", "JoinActByPoint", "GET",
        sends([] { return NM::getRequestForJoinActWithActID("9", "2", "张三", "13800138000", "11010519491231002X", kOdd, "", "j7", true); }),
        { { "actId", "9" }, { "ticketCount", "2" }, { "realName", "张三" }, { "phone", "13800138000" }, { "cardId", "11010519491231002X" },
            { "address", kOdd }, { "memo", "" }, { "actJoinId", "j7" }, { "se", "SESS" } } },
    { "JoinAct without the points flag", "JoinAct", "GET",
        sends([] { return NM::getRequestForJoinActWithActID("9", "1", "张三", "138", "110", "杭州", "备注", "", false); }),
        { { "actId", "9" }, { "ticketCount", "1" }, { "realName", "张三" }, { "phone", "138" }, { "cardId", "110" }, { "address", "杭州" },
            { "memo", "备注" }, { "actJoinId", "" }, { "se", "SESS" } } },
    { "AlipaySign", "AlipaySign", "GET", sends([] { return NM::getRequestForOrderSignerWithTitle("门票", "两张", "0.01", "j7"); }),
        { { "title", "门票" }, { "content", "两张" }, { "price", "0.01" }, { "actJoinId", "j7" }, { "se", "SESS" } } },
    { "ActPayBack", "ActPayBack", "GET", sends([] { return NM::getRequestForActPayBackWithResponseCode("9000", "ORD-1"); }),
        { { "responseCode", "9000" }, { "orderNo", "ORD-1" }, { "se", "SESS" } } },
    { "QueryUserJoinActDetail", "QueryUserJoinActDetail", "GET", reads([](auto s, auto f) { return NM::getRequestForActOrderDetailWithActID("9", s, f); }),
        { { "actId", "9" }, { "se", "SESS" } } },
    { "QueryActMultimediaList of an activity", "QueryActMultimediaList", "GET",
        reads([](auto s, auto f) { return NM::getRequestForActivityHighlightsWithID("9", "40", "20", s, f); }),
        { { "actId", "9" }, { "startRow", "40" }, { "pageSize", "20" } } },

    // ---- Live rooms
    { "QueryStarTrailLiveList", "QueryStarTrailLiveList", "GET", reads([](auto s, auto f) { return NM::getRequestForLiveListWithPage("0", "10", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "AddLiveSubOrCancel", "AddLiveSubOrCancel", "GET", sends([] { return NM::getRequestForSubscibeLiveWithLiveID("L1"); }),
        { { "liveInfoId", "L1" }, { "se", "SESS" } } },
    { "QueryLiveDetail", "QueryLiveDetail", "GET", reads([](auto s, auto f) { return NM::getRequestForLiveDetailWithLiveID("L1", s, f); }),
        { { "liveInfoId", "L1" }, { "se", "SESS" } } },
    { "QueryLiveDetail while logged out", "QueryLiveDetail", "GET", reads([](auto s, auto f) { return NM::getRequestForLiveDetailWithLiveID("L1", s, f); }),
        { { "liveInfoId", "L1" }, { "se", "" } }, false },
    { "QueryLiveImageTextList", "QueryLiveImageTextList", "GET", reads([](auto s, auto f) { return NM::getRequestForImageTextListWithLiveID("L1", "0", "10", s, f); }),
        { { "liveInfoId", "L1" }, { "startRow", "0" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "QueryLiveImageTextListRefresh by the refresh flag", "QueryLiveImageTextListRefresh", "GET",
        reads([](auto s, auto f) { return NM::getRequestForLiveImageTextListWithImageTextID("it5", "L1", true, "10", s, f); }),
        { { "imageTextId", "it5" }, { "liveInfoId", "L1" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "QueryLiveImageTextListPage without the refresh flag", "QueryLiveImageTextListPage", "GET",
        reads([](auto s, auto f) { return NM::getRequestForLiveImageTextListWithImageTextID("it5", "L1", false, "10", s, f); }),
        { { "imageTextId", "it5" }, { "liveInfoId", "L1" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "AddLiveImageText", "AddLiveImageText", "GET",
        sends([] { return NM::getRequestForPushImageTextListWithLiveID("L1", kOdd, "http://m/p.png?x=1&y=2"); }),
        { { "liveInfoId", "L1" }, { "title", kOdd }, { "imgUrl", "http://m/p.png?x=1&y=2" }, { "se", "SESS" } } },
    { "QueryLiveCommentList", "QueryLiveCommentList", "GET", reads([](auto s, auto f) { return NM::getRequestForBarrageListWithLiveID("L1", "0", "50", s, f); }),
        { { "liveInfoId", "L1" }, { "startRow", "0" }, { "pageSize", "50" }, { "se", "SESS" } } },
    { "AddLiveComment", "AddLiveComment", "GET", sends([] { return NM::getRequestForSendBarrageWithLiveID("L1", kOdd, "u2", "c9"); }),
        { { "liveInfoId", "L1" }, { "content", kOdd }, { "reminderUserId", "u2" }, { "parentId", "c9" }, { "se", "SESS" } } },
    { "AddLiveFlower", "AddLiveFlower", "GET", sends([] { return NM::getRequestForSendFlowerWithLiveID("L1"); }),
        { { "liveInfoId", "L1" }, { "se", "SESS" } } },

    // ---- Stars and following
    { "QueryAllStarList never sends the session", "QueryAllStarList", "GET",
        reads([](auto s, auto f) { return NM::getRequestAllStarWithSe("S-arg", "0", "20", "周", "1", noReader(), s, f); }),
        { { "startRow", "0" }, { "pageSize", "20" }, { "keyword", "周" }, { "area", "1" } } },
    { "QueryGuideStarList", "QueryGuideStarList", "GET", reads([](auto s, auto f) { return NM::getRequestQueryStarGuideWithSe("S-arg", "30", "0", s, f); }),
        { { "se", "S-arg" }, { "pageSize", "30" }, { "startRow", "0" } } },
    { "BatchPayOrCancelAttentionStar", "BatchPayOrCancelAttentionStar", "GET",
        sends([] { return NM::getRequestBatchPayOrCancelAttentionStarWithSe("S-arg", "3,5,8"); }), { { "se", "S-arg" }, { "starInfoIds", "3,5,8" } } },
    { "QueryUserFocusStarList", "QueryUserFocusStarList", "GET",
        reads([](auto s, auto f) { return NM::getRequestQueryUserFocusStarListWithSe("S-arg", "0", "10", "u2", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "otherUserInfoId", "u2" } } },
    { "PayOrCancelAttentionUser by the user flag", "PayOrCancelAttentionUser", "GET",
        sends([] { return NM::getRequestPayOrCancelAttentionUserWithUserId("u2", "S-arg", true); }), { { "userId", "u2" }, { "se", "S-arg" } } },
    { "PayOrCancelAttentionStar without the user flag", "PayOrCancelAttentionStar", "GET",
        sends([] { return NM::getRequestPayOrCancelAttentionUserWithUserId("5", "S-arg", false); }), { { "starInfoId", "5" }, { "se", "S-arg" } } },

    // ---- A star's page and the star lists
    { "QueryStarInfo", "QueryStarInfo", "GET", reads([](auto s, auto f) { return NM::getRequestForStarDetailWithUserID("u1", "5", s, f); }),
        { { "userId", "u1" }, { "starInfoId", "5" } } },
    { "QueryStarNewsInfos", "QueryStarNewsInfos", "GET", reads([](auto s, auto f) { return NM::getRequestForStarNewsWithPage("0", "10", "5", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryStarAlbumList", "QueryStarAlbumList", "GET", reads([](auto s, auto f) { return NM::getRequestForStarAlbumWithPage("0", "10", "5", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryStarVedioCollections", "QueryStarVedioCollections", "GET", reads([](auto s, auto f) { return NM::getRequestForStarVideoWithPage("0", "10", "5", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryStarFans", "QueryStarFans", "GET", reads([](auto s, auto f) { return NM::getRequestForStarFansWithPage("0", "10", "u1", "5", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "starInfoId", "5" } } },
    { "QueryStarVedioList", "QueryStarVedioList", "GET", reads([](auto s, auto f) { return NM::getRequestForStarVideoListWithPage("0", "10", "5", "c3", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" }, { "collectionId", "c3" } } },
    { "QueryStarImgList", "QueryStarImgList", "GET", reads([](auto s, auto f) { return NM::getRequestForStarImageListWithPage("0", "10", "5", "a4", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" }, { "multimediaAlbumId", "a4" } } },
    { "QueryUserFocusStars", "QueryUserFocusStars", "GET", reads([](auto s, auto f) { return NM::getRequestForConcernedStarListWithPage("0", "10", "u1", s, f); }),
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryAllStarListByUserId", "QueryAllStarListByUserId", "GET", reads([](auto s, auto f) { return NM::getRequestQueryAllStarListWithUserId("u1", "20", "40", s, f); }),
        { { "userId", "u1" }, { "pageSize", "20" }, { "startRow", "40" } } },
    { "QueryStarList", "QueryStarList", "GET", reads([](auto s, auto f) { return NM::getRequestQueryStarListWithUserId("u1", "S-arg", "甲", "3,5", s, f); }),
        { { "userId", "u1" }, { "se", "S-arg" }, { "starName", "甲" }, { "starIds", "3,5" } } },

    // ---- Points, tasks, the message centre and feedback
    { "QueryPointTaskList", "QueryPointTaskList", "GET", reads([](auto s, auto f) { return NM::getRequestScoreForTaskWithSe("S-arg", s, f); }), { { "se", "S-arg" } } },
    { "AddPoint", "AddPoint", "GET", sends([] { return NM::getRequestGetAwardWithPointTypeId("2", "S-arg"); }),
        { { "pointTypeId", "2" }, { "se", "S-arg" } } },
    { "QueryUserPointLogList", "QueryUserPointLogList", "GET", reads([](auto s, auto f) { return NM::getRequestQueryUserPointLogListWithSe("S-arg", "0", "10", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryNoticeList", "QueryNoticeList", "GET", reads([](auto s, auto f) { return NM::getRequestQueryUserNotificationWithSe("S-arg", "0", "10", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryUserCommentList", "QueryUserCommentList", "GET", reads([](auto s, auto f) { return NM::getRequestQueryUserCommentListWithSe("S-arg", "10", "0", s, f); }),
        { { "se", "S-arg" }, { "pageSize", "10" }, { "startRow", "0" } } },
    { "QueryMessageList", "QueryMessageList", "GET", reads([](auto s, auto f) { return NM::getRequestQueryMyPrivateMessageWithSe("S-arg", s, f); }), { { "se", "S-arg" } } },
    { "QueryUserNoticeGroup", "QueryUserNoticeGroup", "GET",
        reads([](auto s, auto f) { return NM::getRequestQueryMyPrivateMessageDetailWithSe("S-arg", "0", "10", "u2", "1", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "sender", "u2" }, { "type", "1" } } },
    { "UserSendEmail", "UserSendEmail", "GET", sends([] { return NM::getRequestUserSendMessageWithUserId("u2", "S-arg", kOdd, "标题"); }),
        { { "userId", "u2" }, { "se", "S-arg" }, { "content", kOdd }, { "title", "标题" } } },
    { "QueryIdeaList", "QueryIdeaList", "GET", reads([](auto s, auto f) { return NM::getRequestQueryIdeaListWithSe("S-arg", "10", "0", s, f); }),
        { { "se", "S-arg" }, { "pageSize", "10" }, { "startRow", "0" } } },
    { "UserInsertIdea", "UserInsertIdea", "GET", sends([] { return NM::getRequestUserInsertIdeaWithSe("S-arg", kOdd); }),
        { { "se", "S-arg" }, { "content", kOdd } } },

    // ---- A user's lists and the postal address book
    { "QueryUserCollectStarTrail", "QueryUserCollectStarTrail", "GET",
        reads([](auto s, auto f) { return NM::getRequestQueryMyCollectStarTrailWithSe("S-arg", "0", "10", "u1", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryUserCollectAct by the collected flag", "QueryUserCollectAct", "GET",
        reads([](auto s, auto f) { return NM::getRequestQueryMyActivityWithSe("S-arg", true, "0", "10", "u1", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryUserJoinAct without the collected flag", "QueryUserJoinAct", "GET",
        reads([](auto s, auto f) { return NM::getRequestQueryMyActivityWithSe("S-arg", false, "0", "10", "u1", s, f); }),
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryUserAttentionList", "QueryUserAttentionList", "GET",
        reads([](auto s, auto f) { return NM::getRequestQueryUserAttentionListWithUserId("u1", "S-arg", "1", s, f); }),
        { { "userId", "u1" }, { "se", "S-arg" }, { "type", "1" } } },
    { "QueryUserAddress", "QueryUserAddress", "GET", reads([](auto s, auto f) { return NM::getRequestQueryUserAddressWithSe("S-arg", s, f); }), { { "se", "S-arg" } } },
    { "InsertUserAddress", "InsertUserAddress", "GET", sends([] { return NM::getRequestInsertUserAddressWithSe("S-arg", kOdd); }),
        { { "se", "S-arg" }, { "address", kOdd } } },
    { "UpdateUserAddress", "UpdateUserAddress", "GET",
        sends([] { return NM::getRequestUpdateUserAddressWithSe("S-arg", "ad1", "杭州 西湖", "310000"); }),
        { { "se", "S-arg" }, { "userAddressId", "ad1" }, { "address", "杭州 西湖" }, { "postCode", "310000" } } },
    { "UpdateUserAddressCommon", "UpdateUserAddressCommon", "GET", sends([] { return NM::getRequestSetDefaultAddressWithSe("S-arg", "ad1"); }),
        { { "se", "S-arg" }, { "userAddressId", "ad1" } } },
    { "DeleteUserAddress", "DeleteUserAddress", "GET", sends([] { return NM::getRequestDeleteUserAddressWithSe("S-arg", "ad1"); }),
        { { "se", "S-arg" }, { "userAddressId", "ad1" } } },
};

// A failing row names itself rather than dumping its bytes.
void PrintTo(const BuilderRow& row, std::ostream* os) { *os << row.name; }

// Adds to the scripted-server fixture the one check every row shares.
class ActionBuildersTest : public ApiTestFixture
{
protected:
    // Scripts the action's reply, clears the log, starts the row's request and waits for its
    // success callback. It then takes the single request recorded for the action and checks its
    // method, path, carrier, keys and values. An ASSERT here returns from this helper only, but
    // still fails the test.
    void expectSent(const BuilderRow& row)
    {
        const QString action = QString::fromLatin1(row.action);
        // Scripted before the request starts, so the reply is ready whenever it arrives.
        server.setEnvelope(action, 0);
        // Clears the log, so the count below sees only requests made by this row.
        server.clearRequests();
        bool answered = false;
        // Captures answered by reference; that is sound because the wait below finishes before
        // this function returns.
        const auto succeed = [&](const ApiReply&) { answered = true; };
        // Both live until expectSent returns, spanning the wait for the reply.
        RequestScope requests;
        SingleSend sends(requests);
        row.start.start(requests, sends, succeed);
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        // Exactly one request must reach the action; a builder that sent twice fails here.
        ASSERT_EQ(server.requestCount(action), 1);
        const RecordedRequest request = server.lastRequest(action);
        EXPECT_EQ(request.method, row.method);
        // The action fills the path: the UserShare rows, for instance, must hit
        // /mirelo-war-2.0.0/UserShare/index.do. Converting to std::string makes gtest print both
        // paths as text on failure.
        EXPECT_EQ(request.path.toStdString(), QStringLiteral("/mirelo-war-2.0.0/%1/index.do").arg(action).toStdString());
        // A GET carries its parameters in the query (none at all when it has none), a POST in a
        // form body.
        if (row.method == "GET") {
            EXPECT_TRUE(request.body.isEmpty());
            // An empty expected map means no query text at all, while a row with keys must send a
            // query even when every value is empty.
            EXPECT_EQ(request.rawQuery.isEmpty(), row.expected.isEmpty());
        } else {
            EXPECT_TRUE(request.rawQuery.isEmpty());
            // This is an exact match, so a content type with any parameter added after it fails.
            EXPECT_EQ(request.headers.value("content-type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
        }

        // Exactly the row's keys, each once, in ascending order of the key text.
        QStringList sentKeys;
        // orderedParams keeps the keys as they travelled, repeats included, so a key sent twice
        // shows up twice and breaks the comparison below.
        for (const auto& [key, value] : request.orderedParams)
            sentKeys << key;
        // The lists are joined into single strings, so a failure shows both in full;
        // expected.keys() is already sorted.
        EXPECT_EQ(sentKeys.join(QStringLiteral(", ")).toStdString(), row.expected.keys().join(QStringLiteral(", ")).toStdString());

        // Six digits or lower-case letters, then 32 lower-case hex digits: 38 characters in all,
        // with nothing before or after.
        const QRegularExpression transferForm(QStringLiteral("^[0-9a-z]{6}[0-9a-f]{32}$"));
        // params.value returns an empty string for a key never sent, but the key check above has
        // already ruled that out, so an expected empty value here means an empty value was sent.
        for (auto it = row.expected.cbegin(); it != row.expected.cend(); ++it) {
            const QString sent = request.params.value(it.key());
            // Only the shape is checked, not a particular text.
            if (it.value() == kForm)
                EXPECT_TRUE(transferForm.match(sent).hasMatch()) << it.key().toStdString() << "=" << sent.toStdString();
            else
                EXPECT_EQ(sent.toStdString(), it.value().toStdString()) << it.key().toStdString();
        }
    }
};

// Runs expectSent once for each row of kRows.
class EveryBuilderTest : public ActionBuildersTest, public testing::WithParamInterface<BuilderRow>
{
};

} // namespace

TEST_P(EveryBuilderTest, SendsItsActionWithExactlyItsKeysAndValues)
{
    // The rows that read the stored session expect SESS only because this runs before the request;
    // rows with loggedIn false skip it and expect an empty se.
    if (GetParam().loggedIn)
        logIn(QStringLiteral("SESS"));
    expectSent(GetParam());
}

// Each instance is named from its row's name, which is how rows sharing an action, such as the two
// UserShare rows, are told apart.
INSTANTIATE_TEST_SUITE_P(ApiActions, EveryBuilderTest, testing::ValuesIn(kRows), rowName<BuilderRow>);

// The table's login row expects unknown as the device token; storing one under PUSH_DEVICE_TOKEN
// first must make the builder send it instead, so the token is read when the request is built.
TEST_F(ActionBuildersTest, LoginSendsTheStoredDeviceToken)
{
    UserDefaults::standard().setString(QStringLiteral("a1b2c3"), QStringLiteral("PUSH_DEVICE_TOKEN"));
    // The same check as the table rows, on a row built in place; its name is not used for naming
    // here.
    expectSent({ "login", "UserLoginByMD5", "GET", sends([] { return NetworkManager::getRequestForLoginWithPhone("138", "pw"); }),
        { { "phone", "138" }, { "password", kForm }, { "deviceType", "iOS" }, { "deviceToken", "a1b2c3" } } });
}
