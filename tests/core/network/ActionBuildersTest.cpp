// Every request builder of the API client against the scripted server: the action it reaches, its
// method, and exactly the keys and values the server receives, in the order they travel.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"

namespace {

using Params = QMap<QString, QString>;
using Send = std::function<void(NetworkManager::SucceedCallback)>;
using NM = NetworkManager;

struct BuilderRow
{
    const char* name;
    const char* action;
    QByteArray method;
    Send send;
    Params expected;      // "<form>" marks a password in the transfer form
    bool loggedIn = true; // as "SESS"; a caller's own `se` argument is always "S-arg"
};

const QString kForm = QStringLiteral("<form>");
// A text that only survives the trip when it is percent-encoded: a space, a plus, the separators
// of a query and of a form, a percent sign and characters outside ASCII.
const char* const kOdd = "周 杰+伦&a=1%/?#";

const BuilderRow kRows[] = {
    // ---- The application and the account
    { "CheckAppVersion", "CheckAppVersion", "GET", [](auto s) { NM::getRequestForCheckAppVersionWithAppVersion("ios2.0.0", "UUID", s); },
        { { "appVersion", "ios2.0.0" }, { "device_Token", "UUID" } } },
    { "QueryRecToApp", "QueryRecToApp", "GET", [](auto s) { NM::getRequestForRecommendPositionWithPositionID("0", s); }, { { "positionId", "0" } } },
    { "UserLoginByMD5", "UserLoginByMD5", "GET", [](auto s) { NM::getRequestForLoginWithPhone("13800138000", "p+w", s); },
        { { "phone", "13800138000" }, { "password", kForm }, { "deviceType", "iOS" }, { "deviceToken", "unknown" } } },
    { "UserThirdLogin", "UserThirdLogin", "GET", [](auto s) { NM::getRequestForThirdLoginWithDeviceToken("T", "iOS", "U", "1", "N", "H", s); },
        { { "deviceToken", "T" }, { "deviceType", "iOS" }, { "uuid", "U" }, { "type", "1" }, { "nickName", "N" }, { "headImg", "H" } } },
    { "UserRegistByMD5", "UserRegistByMD5", "GET",
        [](auto s) { NM::getRequestForRegisterWithPhone("138", "pw", "1234", "N", "iOS", QString(), "AppStore", "H", s); },
        { { "phone", "138" }, { "password", kForm }, { "code", "1234" }, { "nickName", "N" }, { "deviceType", "iOS" }, { "deviceToken", "unknown" },
            { "channel", "AppStore" }, { "headImg", "H" } } },
    { "UserSendCode", "UserSendCode", "GET", [](auto s) { NM::getRequestForCaptchaWithPhone("138", "0", s); },
        { { "phone", "138" }, { "type", "0" } } },
    { "QueryUserInfoDetails", "QueryUserInfoDetails", "GET", [](auto s) { NM::getRequestQueryUserInfoDetailsWithSe("S-arg", "u9", "", s); },
        { { "se", "S-arg" }, { "userId", "u9" }, { "userInfoId", "" } } },
    { "UserLoginOut", "UserLoginOut", "GET", [](auto s) { NM::getRequestUserLoginOutWithSe("S-arg", s); }, { { "se", "S-arg" } } },
    { "UserUpdateInfo", "UserUpdateInfo", "POST",
        [](auto s) { NM::postRequestUserUpdateInfoWithhHeadImg("H", "S-arg", kOdd, "1", "杭州", "2000-01-01", s); },
        { { "headImg", "H" }, { "se", "S-arg" }, { "nickName", kOdd }, { "sex", "1" }, { "address", "杭州" }, { "borth", "2000-01-01" } } },
    { "QueryCities", "QueryCities", "GET", [](auto s) { NM::getRequestQueryCitiesWithUrlType("QueryCities", s); }, {} },
    { "UserPhoneBind never sends the password", "UserPhoneBind", "GET",
        [](auto s) { NM::getRequestUserBindingPhoneWithSe("S-arg", "138", "secret", "1234", "2", s); },
        { { "se", "S-arg" }, { "phone", "138" }, { "code", "1234" }, { "type", "2" } } },
    { "UpdateUserPhone", "UpdateUserPhone", "GET", [](auto s) { NM::getRequestUpdateUserPhoneWithSe("S-arg", "138", "as typed", "1234", s); },
        { { "se", "S-arg" }, { "phone", "138" }, { "password", "as typed" }, { "code", "1234" } } },
    { "UpdateUserPasswordByMD5", "UpdateUserPasswordByMD5", "GET", [](auto s) { NM::getRequestUpdateUserPasswordWithSe("S-arg", "old", "new", s); },
        { { "se", "S-arg" }, { "oldPassword", kForm }, { "password", kForm } } },
    { "ResetUserPassword", "ResetUserPassword", "GET", [](auto s) { NM::getRequestResetUserPasswordWithCode("1234", "as typed", "138", s); },
        { { "code", "1234" }, { "password", "as typed" }, { "phone", "138" } } },
    { "UserThirdBind when binding", "UserThirdBind", "GET", [](auto s) { NM::getRequestUserThirdBindWithSe("S-arg", "U", "1", true, s); },
        { { "se", "S-arg" }, { "uuid", "U" }, { "type", "1" } } },
    { "UserUnThirdBind when cancelling", "UserUnThirdBind", "GET", [](auto s) { NM::getRequestUserThirdBindWithSe("S-arg", "U", "1", false, s); },
        { { "se", "S-arg" }, { "uuid", "U" }, { "type", "1" } } },

    // ---- Star trails, comments, collecting and sharing
    { "QueryStarTrailDateList", "QueryStarTrailDateList", "GET", [](auto s) { NM::getRequestForStarTrailDateListWithSucceedCallback(s); }, {} },
    { "QueryStarTrailTypeList", "QueryStarTrailTypeList", "GET", [](auto s) { NM::getRequestForStarTrailTypeListWithSucceedCallback(s); }, {} },
    { "QueryCityOfStarTrail", "QueryCityOfStarTrail", "GET", [](auto s) { NM::getRequestForStarTrailCityListWithSucceedCallback(s); }, {} },
    { "QueryStarTrailHotCityList", "QueryStarTrailHotCityList", "GET", [](auto s) { NM::getRequestForStarTrailHotCitySucceedCallback(s); }, {} },
    { "QueryProvinceLimitList", "QueryProvinceLimitList", "GET", [](auto s) { NM::getRequestForProvinceListWithType("1", s); }, { { "type", "1" } } },
    { "QueryCityLimitList", "QueryCityLimitList", "GET", [](auto s) { NM::getRequestForCityListWithType("1", "330000", s); },
        { { "type", "1" }, { "provinceCode", "330000" } } },
    { "QueryStarTrailList", "QueryStarTrailList", "GET",
        [](auto s) { NM::getRequestForSatrTrailListWithTypeID("24", "3", "330100", "330000", "20", "10", s); },
        { { "typeId", "24" }, { "dateId", "3" }, { "cityCode", "330100" }, { "provinceCode", "330000" }, { "startRow", "20" },
            { "pageSize", "10" } } },
    { "QueryStarTrailDetail", "QueryStarTrailDetail", "GET", [](auto s) { NM::getRequestForStarTrailDetailWithStarTrailInfoID("77", "1", s); },
        { { "starTrailInfoId", "77" }, { "isSeachIn", "1" }, { "se", "SESS" } } },
    { "QueryAcessStarInfos", "QueryAcessStarInfos", "GET", [](auto s) { NM::getRequestForPerformerWithUnionID("77", "0", s); },
        { { "unionId", "77" }, { "type", "0" } } },
    { "QueryStarTrailChannelList", "QueryStarTrailChannelList", "GET", [](auto s) { NM::getRequestForStarTrailJoinWayWithStarTrailInfoID("77", s); },
        { { "starTrailInfoId", "77" } } },
    { "QueryStarTrailOfNewsById", "QueryStarTrailOfNewsById", "GET",
        [](auto s) { NM::getRequestForStarTrailRelatedNewsListWithStarTrailID("77", "0", "3", s); },
        { { "starTrailId", "77" }, { "startRow", "0" }, { "pageSize", "3" } } },
    { "QueryRecStarTrailList of a trail", "QueryRecStarTrailList", "GET",
        [](auto s) { NM::getRequestForRecommendStarTrailListWithStarTrailID("77", s); }, { { "starTrailId", "77" } } },
    { "QueryActMultimediaList by the highlights flag 0", "QueryActMultimediaList", "GET",
        [](auto s) { NM::getRequestForHighlightsWithID("9", 0, "0", "20", s); }, { { "actId", "9" }, { "startRow", "0" }, { "pageSize", "20" } } },
    { "QueryStarTrailMultimediaList by the highlights flag 1", "QueryStarTrailMultimediaList", "GET",
        [](auto s) { NM::getRequestForHighlightsWithID("77", 1, "0", "20", s); },
        { { "starTrailInfo", "77" }, { "startRow", "0" }, { "pageSize", "20" } } },
    { "QueryActByStarTrailId", "QueryActByStarTrailId", "GET", [](auto s) { NM::getRequestForRecommendActivityWithStarTrailID("77", s); },
        { { "starTrailId", "77" } } },
    { "QueryStarJourney", "QueryStarJourney", "GET",
        [](auto s) { NM::getRequestForStarTravelListWithPage("0", "10", "5", "2026-12-12 10:00:00", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" }, { "holdTime", "2026-12-12 10:00:00" } } },
    { "QueryStarJourneyCalendar", "QueryStarJourneyCalendar", "GET",
        [](auto s) { NM::getRequestForStarTravelCalendarListWithPage("0", "10", "5", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryIsFocusedStar", "QueryIsFocusedStar", "GET", [](auto s) { NM::getRequestForStarIsFocusedWithID("5", s); },
        { { "starInfoId", "5" }, { "se", "SESS" } } },
    { "PayOrCancelAttentionStar of the itinerary", "PayOrCancelAttentionStar", "GET",
        [](auto s) { NM::getRequestPayOrCancelAttentionStarWithUserId("u1", "S-arg", "5", s); },
        { { "userId", "u1" }, { "se", "S-arg" }, { "starInfoId", "5" } } },
    { "AddStarTrail", "AddStarTrail", "POST",
        [](auto s) {
            NM::postRequestBrokeNewsStarTrailWithContent("在机场", "首都机场", "116.6", "40.08", "北京", "朝阳", "/i.png", "2026-12-12 10:00", s);
        },
        { { "content", "在机场" }, { "address", "首都机场" }, { "longitude", "116.6" }, { "latitude", "40.08" }, { "province", "北京" },
            { "town", "朝阳" }, { "imgUrl", "/i.png" }, { "holdTime", "2026-12-12 10:00" } } },
    { "QueryUserAddStarTrailList", "QueryUserAddStarTrailList", "GET",
        [](auto s) { NM::getRequestForUserAddStarTrailListWithWithPage("0", "10", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "QueryUserQueByActId", "QueryUserQueByActId", "GET", [](auto s) { NM::getRequestForCommentListWithPage("0", "10", "77", "1", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "actId", "77" }, { "type", "1" } } },
    { "InsertUserQueNew", "InsertUserQueNew", "GET", [](auto s) { NM::getRequestForPublishCommentWithContent(kOdd, "S-arg", "1", "77", "", s); },
        { { "content", kOdd }, { "se", "S-arg" }, { "type", "1" }, { "actId", "77" }, { "userQueAnswerId", "" } } },
    { "AddOrCancelCollect", "AddOrCancelCollect", "GET", [](auto s) { NM::getRequestForCollectWithUserID("u1", "1", "77", s); },
        { { "userId", "u1" }, { "destType", "1" }, { "destId", "77" } } },
    { "UserShare", "UserShare", "GET", [](auto s) { NM::getRequestForShareSucceedWithContentID("77", "1", s); },
        { { "contentId", "77" }, { "type", "1" }, { "se", "SESS" } } },
    { "UserShare while logged out", "UserShare", "GET", [](auto s) { NM::getRequestForShareSucceedWithContentID("77", "1", s); },
        { { "contentId", "77" }, { "type", "1" }, { "se", "" } }, false },

    // ---- Home, search, news and discovery
    { "QueryNewsTypeList", "QueryNewsTypeList", "GET", [](auto s) { NM::getRequestForNewsTypeWithSucceedCallback(s); }, {} },
    { "QueryAllNewsList", "QueryAllNewsList", "GET", [](auto s) { NM::getRequestForNewsListWithPage("0", "10", s); },
        { { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryLatestStarJourneyByUser", "QueryLatestStarJourneyByUser", "GET", [](auto s) { NM::getRequestForLatelySatrTrailWithSession("S-arg", s); },
        { { "se", "S-arg" } } },
    { "QueryTodayRecStarTrailList", "QueryTodayRecStarTrailList", "GET", [](auto s) { NM::getRequestForTodaySatrTrailWithPage("10", "5", s); },
        { { "startRow", "10" }, { "pageSize", "5" } } },
    { "QueryHeatStarTrailList", "QueryHeatStarTrailList", "GET", [](auto s) { NM::getRequestForHotSatrTrailWithPage("0", "4", s); },
        { { "startRow", "0" }, { "pageSize", "4" } } },
    { "QueryActList", "QueryActList", "GET", [](auto s) { NM::getRequestForActivityListWithPage("20", "10", s); },
        { { "startRow", "20" }, { "pageSize", "10" } } },
    { "QueryHeatSearchKeyWords", "QueryHeatSearchKeyWords", "GET", [](auto s) { NM::getRequestForHotKeywordListWithPage("0", "12", s); },
        { { "startRow", "0" }, { "pageSize", "12" } } },
    { "QueryHotSearchStarTrailList", "QueryHotSearchStarTrailList", "GET", [](auto s) { NM::getRequestForHotSearchSatrTrailWithPage("0", "3", s); },
        { { "startRow", "0" }, { "pageSize", "3" } } },
    { "SearchStarTrailByKeyword", "SearchStarTrailByKeyword", "GET", [](auto s) { NM::getRequestForSatrTrailListWithKeyWord(kOdd, "0", "10", s); },
        { { "keyword", kOdd }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "SearchNewsByKeyword", "SearchNewsByKeyword", "GET", [](auto s) { NM::getRequestForNewsListWithKeyWord("周杰伦", "10", "5", s); },
        { { "keyword", "周杰伦" }, { "startRow", "10" }, { "pageSize", "5" } } },
    { "SearchActByKeyword", "SearchActByKeyword", "GET", [](auto s) { NM::getRequestForActivityListWithKeyWord("a b", "0", "10", s); },
        { { "keyword", "a b" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryNewsDetail", "QueryNewsDetail", "GET", [](auto s) { NM::getRequestForNewsDetailWithNewsInfoID("301", s); },
        { { "newsInfoId", "301" }, { "se", "SESS" } } },
    { "QueryNewsDetail while logged out", "QueryNewsDetail", "GET", [](auto s) { NM::getRequestForNewsDetailWithNewsInfoID("301", s); },
        { { "newsInfoId", "301" }, { "se", "" } }, false },
    { "QueryNewsListByType", "QueryNewsListByType", "GET", [](auto s) { NM::getRequestFindApiWithSe("S-arg", "0", "10", "4", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "newsTypeId", "4" } } },
    { "QueryHobbyList", "QueryHobbyList", "GET", [](auto s) { NM::getRequestStarAroundWithSe("S-arg", "0", "10", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryAnLiStarTrail", "QueryAnLiStarTrail", "GET", [](auto s) { NM::getRequestQueryAnLiStarTrailWithSe("S-arg", s); }, { { "se", "S-arg" } } },
    { "QueryNearAct", "QueryNearAct", "GET",
        [](auto s) { NM::getRequestForNearActivityListWithSession("S-arg", "1", "120.15", "30.28", "甲", "2", "0", "10", s); },
        { { "se", "S-arg" }, { "queryType", "1" }, { "longitude", "120.15" }, { "latitude", "30.28" }, { "starName", "甲" }, { "searchType", "2" },
            { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryTodayStarTrailList by the trace flag 0", "QueryTodayStarTrailList", "GET",
        [](auto s) { NM::getRequestForTraceListWithPage("0", "10", "u1", "杭州", 0, s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "city", "杭州" } } },
    { "QueryRecStarTrailList by the trace flag 1", "QueryRecStarTrailList", "GET",
        [](auto s) { NM::getRequestForTraceListWithPage("0", "10", "u1", "杭州", 1, s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "city", "杭州" } } },
    { "QueryRecStarTrailList by any trace flag but 0", "QueryRecStarTrailList", "GET",
        [](auto s) { NM::getRequestForTraceListWithPage("0", "10", "u1", "", -3, s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "city", "" } } },
    { "QueryTopicInfo", "QueryTopicInfo", "GET", [](auto s) { NM::getRequestForSubjectListUserID("u1", "3", "0", "10", s); },
        { { "userId", "u1" }, { "topicTypeId", "3" }, { "startRow", "0" }, { "pageSize", "10" } } },

    // ---- Activities
    { "QueryActDetail", "QueryActDetail", "GET", [](auto s) { NM::getRequestForActivityDetailWithSession("S-arg", "9", s); },
        { { "se", "S-arg" }, { "actId", "9" } } },
    { "QueryActChannelList", "QueryActChannelList", "GET", [](auto s) { NM::getRequestForActivityJoinWayWithActID("9", s); }, { { "actId", "9" } } },
    { "QueryActPrizeList", "QueryActPrizeList", "GET", [](auto s) { NM::getRequestForActivityAwardsWithActID("9", s); }, { { "actId", "9" } } },
    { "JoinWriteInfo", "JoinWriteInfo", "GET", [](auto s) { NM::getRequestForActJoinWriteInfoWithActID("9", s); },
        { { "actInfoId", "9" }, { "se", "SESS" } } },
    { "JoinActByPoint by the points flag", "JoinActByPoint", "GET",
        [](auto s) { NM::getRequestForJoinActWithActID("9", "2", "张三", "13800138000", "11010519491231002X", kOdd, "", "j7", true, s); },
        { { "actId", "9" }, { "ticketCount", "2" }, { "realName", "张三" }, { "phone", "13800138000" }, { "cardId", "11010519491231002X" },
            { "address", kOdd }, { "memo", "" }, { "actJoinId", "j7" }, { "se", "SESS" } } },
    { "JoinAct without the points flag", "JoinAct", "GET",
        [](auto s) { NM::getRequestForJoinActWithActID("9", "1", "张三", "138", "110", "杭州", "备注", "", false, s); },
        { { "actId", "9" }, { "ticketCount", "1" }, { "realName", "张三" }, { "phone", "138" }, { "cardId", "110" }, { "address", "杭州" },
            { "memo", "备注" }, { "actJoinId", "" }, { "se", "SESS" } } },
    { "AlipaySign", "AlipaySign", "GET", [](auto s) { NM::getRequestForOrderSignerWithTitle("门票", "两张", "0.01", "j7", s); },
        { { "title", "门票" }, { "content", "两张" }, { "price", "0.01" }, { "actJoinId", "j7" }, { "se", "SESS" } } },
    { "ActPayBack", "ActPayBack", "GET", [](auto s) { NM::getRequestForActPayBackWithResponseCode("9000", "ORD-1", s); },
        { { "responseCode", "9000" }, { "orderNo", "ORD-1" }, { "se", "SESS" } } },
    { "QueryUserJoinActDetail", "QueryUserJoinActDetail", "GET", [](auto s) { NM::getRequestForActOrderDetailWithActID("9", s); },
        { { "actId", "9" }, { "se", "SESS" } } },
    { "QueryActMultimediaList of an activity", "QueryActMultimediaList", "GET",
        [](auto s) { NM::getRequestForActivityHighlightsWithID("9", "40", "20", s); },
        { { "actId", "9" }, { "startRow", "40" }, { "pageSize", "20" } } },

    // ---- Live rooms
    { "QueryStarTrailLiveList", "QueryStarTrailLiveList", "GET", [](auto s) { NM::getRequestForLiveListWithPage("0", "10", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "AddLiveSubOrCancel", "AddLiveSubOrCancel", "GET", [](auto s) { NM::getRequestForSubscibeLiveWithLiveID("L1", s); },
        { { "liveInfoId", "L1" }, { "se", "SESS" } } },
    { "QueryLiveDetail", "QueryLiveDetail", "GET", [](auto s) { NM::getRequestForLiveDetailWithLiveID("L1", s); },
        { { "liveInfoId", "L1" }, { "se", "SESS" } } },
    { "QueryLiveDetail while logged out", "QueryLiveDetail", "GET", [](auto s) { NM::getRequestForLiveDetailWithLiveID("L1", s); },
        { { "liveInfoId", "L1" }, { "se", "" } }, false },
    { "QueryLiveImageTextList", "QueryLiveImageTextList", "GET", [](auto s) { NM::getRequestForImageTextListWithLiveID("L1", "0", "10", s); },
        { { "liveInfoId", "L1" }, { "startRow", "0" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "QueryLiveImageTextListRefresh by the refresh flag", "QueryLiveImageTextListRefresh", "GET",
        [](auto s) { NM::getRequestForLiveImageTextListWithImageTextID("it5", "L1", true, "10", s); },
        { { "imageTextId", "it5" }, { "liveInfoId", "L1" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "QueryLiveImageTextListPage without the refresh flag", "QueryLiveImageTextListPage", "GET",
        [](auto s) { NM::getRequestForLiveImageTextListWithImageTextID("it5", "L1", false, "10", s); },
        { { "imageTextId", "it5" }, { "liveInfoId", "L1" }, { "pageSize", "10" }, { "se", "SESS" } } },
    { "AddLiveImageText", "AddLiveImageText", "GET",
        [](auto s) { NM::getRequestForPushImageTextListWithLiveID("L1", kOdd, "http://m/p.png?x=1&y=2", s); },
        { { "liveInfoId", "L1" }, { "title", kOdd }, { "imgUrl", "http://m/p.png?x=1&y=2" }, { "se", "SESS" } } },
    { "QueryLiveCommentList", "QueryLiveCommentList", "GET", [](auto s) { NM::getRequestForBarrageListWithLiveID("L1", "0", "50", s); },
        { { "liveInfoId", "L1" }, { "startRow", "0" }, { "pageSize", "50" }, { "se", "SESS" } } },
    { "AddLiveComment", "AddLiveComment", "GET", [](auto s) { NM::getRequestForSendBarrageWithLiveID("L1", kOdd, "u2", "c9", s); },
        { { "liveInfoId", "L1" }, { "content", kOdd }, { "reminderUserId", "u2" }, { "parentId", "c9" }, { "se", "SESS" } } },
    { "AddLiveFlower", "AddLiveFlower", "GET", [](auto s) { NM::getRequestForSendFlowerWithLiveID("L1", s); },
        { { "liveInfoId", "L1" }, { "se", "SESS" } } },

    // ---- Stars and following
    { "QueryAllStarList never sends the session", "QueryAllStarList", "GET",
        [](auto s) { NM::getRequestAllStarWithSe("S-arg", "0", "20", "周", "1", s); },
        { { "startRow", "0" }, { "pageSize", "20" }, { "keyword", "周" }, { "area", "1" } } },
    { "QueryGuideStarList", "QueryGuideStarList", "GET", [](auto s) { NM::getRequestQueryStarGuideWithSe("S-arg", "30", "0", s); },
        { { "se", "S-arg" }, { "pageSize", "30" }, { "startRow", "0" } } },
    { "BatchPayOrCancelAttentionStar", "BatchPayOrCancelAttentionStar", "GET",
        [](auto s) { NM::getRequestBatchPayOrCancelAttentionStarWithSe("S-arg", "3,5,8", s); }, { { "se", "S-arg" }, { "starInfoIds", "3,5,8" } } },
    { "QueryUserFocusStarList", "QueryUserFocusStarList", "GET",
        [](auto s) { NM::getRequestQueryUserFocusStarListWithSe("S-arg", "0", "10", "u2", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "otherUserInfoId", "u2" } } },
    { "PayOrCancelAttentionUser by the user flag", "PayOrCancelAttentionUser", "GET",
        [](auto s) { NM::getRequestPayOrCancelAttentionUserWithUserId("u2", "S-arg", true, s); }, { { "userId", "u2" }, { "se", "S-arg" } } },
    { "PayOrCancelAttentionStar without the user flag", "PayOrCancelAttentionStar", "GET",
        [](auto s) { NM::getRequestPayOrCancelAttentionUserWithUserId("5", "S-arg", false, s); }, { { "starInfoId", "5" }, { "se", "S-arg" } } },

    // ---- A star's page and the star lists
    { "QueryStarInfo", "QueryStarInfo", "GET", [](auto s) { NM::getRequestForStarDetailWithUserID("u1", "5", s); },
        { { "userId", "u1" }, { "starInfoId", "5" } } },
    { "QueryStarNewsInfos", "QueryStarNewsInfos", "GET", [](auto s) { NM::getRequestForStarNewsWithPage("0", "10", "5", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryStarAlbumList", "QueryStarAlbumList", "GET", [](auto s) { NM::getRequestForStarAlbumWithPage("0", "10", "5", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryStarVedioCollections", "QueryStarVedioCollections", "GET", [](auto s) { NM::getRequestForStarVideoWithPage("0", "10", "5", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" } } },
    { "QueryStarFans", "QueryStarFans", "GET", [](auto s) { NM::getRequestForStarFansWithPage("0", "10", "u1", "5", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" }, { "starInfoId", "5" } } },
    { "QueryStarVedioList", "QueryStarVedioList", "GET", [](auto s) { NM::getRequestForStarVideoListWithPage("0", "10", "5", "c3", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" }, { "collectionId", "c3" } } },
    { "QueryStarImgList", "QueryStarImgList", "GET", [](auto s) { NM::getRequestForStarImageListWithPage("0", "10", "5", "a4", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "starInfoId", "5" }, { "multimediaAlbumId", "a4" } } },
    { "QueryUserFocusStars", "QueryUserFocusStars", "GET", [](auto s) { NM::getRequestForConcernedStarListWithPage("0", "10", "u1", s); },
        { { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryAllStarListByUserId", "QueryAllStarListByUserId", "GET", [](auto s) { NM::getRequestQueryAllStarListWithUserId("u1", "20", "40", s); },
        { { "userId", "u1" }, { "pageSize", "20" }, { "startRow", "40" } } },
    { "QueryStarList", "QueryStarList", "GET", [](auto s) { NM::getRequestQueryStarListWithUserId("u1", "S-arg", "甲", "3,5", s); },
        { { "userId", "u1" }, { "se", "S-arg" }, { "starName", "甲" }, { "starIds", "3,5" } } },

    // ---- Points, tasks, the message centre and feedback
    { "QueryPointTaskList", "QueryPointTaskList", "GET", [](auto s) { NM::getRequestScoreForTaskWithSe("S-arg", s); }, { { "se", "S-arg" } } },
    { "AddPoint", "AddPoint", "GET", [](auto s) { NM::getRequestGetAwardWithPointTypeId("2", "S-arg", s); },
        { { "pointTypeId", "2" }, { "se", "S-arg" } } },
    { "QueryUserPointLogList", "QueryUserPointLogList", "GET", [](auto s) { NM::getRequestQueryUserPointLogListWithSe("S-arg", "0", "10", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryNoticeList", "QueryNoticeList", "GET", [](auto s) { NM::getRequestQueryUserNotificationWithSe("S-arg", "0", "10", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" } } },
    { "QueryUserCommentList", "QueryUserCommentList", "GET", [](auto s) { NM::getRequestQueryUserCommentListWithSe("S-arg", "10", "0", s); },
        { { "se", "S-arg" }, { "pageSize", "10" }, { "startRow", "0" } } },
    { "QueryMessageList", "QueryMessageList", "GET", [](auto s) { NM::getRequestQueryMyPrivateMessageWithSe("S-arg", s); }, { { "se", "S-arg" } } },
    { "QueryUserNoticeGroup", "QueryUserNoticeGroup", "GET",
        [](auto s) { NM::getRequestQueryMyPrivateMessageDetailWithSe("S-arg", "0", "10", "u2", "1", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "sender", "u2" }, { "type", "1" } } },
    { "UserSendEmail", "UserSendEmail", "GET", [](auto s) { NM::getRequestUserSendMessageWithUserId("u2", "S-arg", kOdd, "标题", s); },
        { { "userId", "u2" }, { "se", "S-arg" }, { "content", kOdd }, { "title", "标题" } } },
    { "QueryIdeaList", "QueryIdeaList", "GET", [](auto s) { NM::getRequestQueryIdeaListWithSe("S-arg", "10", "0", s); },
        { { "se", "S-arg" }, { "pageSize", "10" }, { "startRow", "0" } } },
    { "UserInsertIdea", "UserInsertIdea", "GET", [](auto s) { NM::getRequestUserInsertIdeaWithSe("S-arg", kOdd, s); },
        { { "se", "S-arg" }, { "content", kOdd } } },

    // ---- A user's lists and the postal address book
    { "QueryUserCollectStarTrail", "QueryUserCollectStarTrail", "GET",
        [](auto s) { NM::getRequestQueryMyCollectStarTrailWithSe("S-arg", "0", "10", "u1", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryUserCollectAct by the collected flag", "QueryUserCollectAct", "GET",
        [](auto s) { NM::getRequestQueryMyActivityWithSe("S-arg", true, "0", "10", "u1", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryUserJoinAct without the collected flag", "QueryUserJoinAct", "GET",
        [](auto s) { NM::getRequestQueryMyActivityWithSe("S-arg", false, "0", "10", "u1", s); },
        { { "se", "S-arg" }, { "startRow", "0" }, { "pageSize", "10" }, { "userId", "u1" } } },
    { "QueryUserAttentionList", "QueryUserAttentionList", "GET",
        [](auto s) { NM::getRequestQueryUserAttentionListWithUserId("u1", "S-arg", "1", s); },
        { { "userId", "u1" }, { "se", "S-arg" }, { "type", "1" } } },
    { "QueryUserAddress", "QueryUserAddress", "GET", [](auto s) { NM::getRequestQueryUserAddressWithSe("S-arg", s); }, { { "se", "S-arg" } } },
    { "InsertUserAddress", "InsertUserAddress", "GET", [](auto s) { NM::getRequestInsertUserAddressWithSe("S-arg", kOdd, s); },
        { { "se", "S-arg" }, { "address", kOdd } } },
    { "UpdateUserAddress", "UpdateUserAddress", "GET",
        [](auto s) { NM::getRequestUpdateUserAddressWithSe("S-arg", "ad1", "杭州 西湖", "310000", s); },
        { { "se", "S-arg" }, { "userAddressId", "ad1" }, { "address", "杭州 西湖" }, { "postCode", "310000" } } },
    { "UpdateUserAddressCommon", "UpdateUserAddressCommon", "GET", [](auto s) { NM::getRequestSetDefaultAddressWithSe("S-arg", "ad1", s); },
        { { "se", "S-arg" }, { "userAddressId", "ad1" } } },
    { "DeleteUserAddress", "DeleteUserAddress", "GET", [](auto s) { NM::getRequestDeleteUserAddressWithSe("S-arg", "ad1", s); },
        { { "se", "S-arg" }, { "userAddressId", "ad1" } } },
};

// A failing row names itself rather than dumping its bytes.
void PrintTo(const BuilderRow& row, std::ostream* os) { *os << row.name; }

class ActionBuildersTest : public ApiTestFixture
{
protected:
    void expectSent(const BuilderRow& row)
    {
        const QString action = QString::fromLatin1(row.action);
        server.setEnvelope(action, 0);
        server.clearRequests();
        bool answered = false;
        row.send([&](const ApiReply&) { answered = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        ASSERT_EQ(server.requestCount(action), 1);
        const RecordedRequest request = server.lastRequest(action);
        EXPECT_EQ(request.method, row.method);
        EXPECT_EQ(request.path.toStdString(), QStringLiteral("/mirelo-war-2.0.0/%1/index.do").arg(action).toStdString());
        // A GET carries its parameters in the query (none at all when it has none), a POST in a
        // form body.
        if (row.method == "GET") {
            EXPECT_TRUE(request.body.isEmpty());
            EXPECT_EQ(request.rawQuery.isEmpty(), row.expected.isEmpty());
        } else {
            EXPECT_TRUE(request.rawQuery.isEmpty());
            EXPECT_EQ(request.headers.value("content-type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
        }

        // Exactly the row's keys, each once, in ascending order of the key text.
        QStringList sentKeys;
        for (const auto& [key, value] : request.orderedParams)
            sentKeys << key;
        EXPECT_EQ(sentKeys.join(QStringLiteral(", ")).toStdString(), row.expected.keys().join(QStringLiteral(", ")).toStdString());

        const QRegularExpression transferForm(QStringLiteral("^[0-9a-z]{6}[0-9a-f]{32}$"));
        for (auto it = row.expected.cbegin(); it != row.expected.cend(); ++it) {
            const QString sent = request.params.value(it.key());
            if (it.value() == kForm)
                EXPECT_TRUE(transferForm.match(sent).hasMatch()) << it.key().toStdString() << "=" << sent.toStdString();
            else
                EXPECT_EQ(sent.toStdString(), it.value().toStdString()) << it.key().toStdString();
        }
    }
};

class EveryBuilderTest : public ActionBuildersTest, public testing::WithParamInterface<BuilderRow>
{
};

} // namespace

TEST_P(EveryBuilderTest, SendsItsActionWithExactlyItsKeysAndValues)
{
    if (GetParam().loggedIn)
        logIn(QStringLiteral("SESS"));
    expectSent(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ApiActions, EveryBuilderTest, testing::ValuesIn(kRows), rowName<BuilderRow>);

TEST_F(ActionBuildersTest, LoginSendsTheStoredDeviceToken)
{
    UserDefaults::standard().setString(QStringLiteral("a1b2c3"), QStringLiteral("PUSH_DEVICE_TOKEN"));
    expectSent({ "login", "UserLoginByMD5", "GET", [](auto s) { NetworkManager::getRequestForLoginWithPhone("138", "pw", s); },
        { { "phone", "138" }, { "password", kForm }, { "deviceType", "iOS" }, { "deviceToken", "a1b2c3" } } });
}
