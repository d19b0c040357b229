#include "SweepScreens.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <memory>

#include "account/city/CityListViewController.h"
#include "account/edit/EditViewController.h"
#include "account/login/LoginView.h"
#include "account/login/LoginViewController.h"
#include "account/perfect/PerfectInfoView.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterView.h"
#include "account/register/RegisterViewController.h"
#include "account/security/BindingPhoneViewController.h"
#include "account/security/ModifyPswViewController.h"
#include "activities/records/ActDetailModel.h"
#include "content/news/records/NewsTypeModel.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"
#include "core/app/GuideView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "core/session/LoginInfo.h"
#include "discover/around/AroundVC.h"
#include "mine/chat/ChatToolbar.h"
#include "mine/chat/ChatView.h"
#include "mine/chat/FeedbackViewController.h"
#include "mine/messages/MessageViewController.h"
#include "mine/points/ScoreDetailVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/IndexPath.h"
#include "stars/detail/StarDetailViewController.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/Taps.h"
#include "trails/tips/BrokeNewsStarTraceVC.h"

namespace {

using Opener = SweepScreen::Opener;

Route routeTo(Destination destination, const QString& id = {}) { return Route::to(destination, id); }

Route presented(Route route)
{
    route.presentation = Route::Presentation::Presented;
    return route;
}

Route newsCategories()
{
    Route route = Route::to(Destination::NewsCategories);
    route.extras.records = QVariant::fromValue(QList<NewsTypeModel>{ NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "1" } }),
        NewsTypeModel::instanceFromDict(QJsonObject{ { "newsTypeId", "2" } }) });
    return route;
}

// An activity on sale for money: a join is then signed for payment.
ActDetailModel paidActivity()
{
    return ActDetailModel::instanceFromDict(
        QJsonObject{ { "actInfoId", "1" }, { "goodsNum", "10" }, { "goodsLimit", "2" }, { "isFee", "1" }, { "rmb", "1.00" }, { "point", "0" } });
}

// An activity on sale for points: the join spends them, and nothing is paid.
ActDetailModel pointsActivity()
{
    return ActDetailModel::instanceFromDict(
        QJsonObject{ { "actInfoId", "1" }, { "goodsNum", "10" }, { "goodsLimit", "2" }, { "isFee", "2" }, { "rmb", "0" }, { "point", "10" } });
}

// The balance the points join is checked against: enough for any number the form allows.
void pointsEnough(ViewController*) { LoginInfo::sharedInstance().setUserAllPoint(QStringLiteral("100000")); }

// A detail screen's toolbar: the content collected ("想追"), and a comment written in the box the
// toolbar brings up and sent.
QList<SweepTap> detailToolbarTaps()
{
    return { tapOn("collect", "想追"), after(tapOn("write", "写评论"), tapOn("send comment", "发送", typing("好看"))),
        sharedThrough(tapOn("share", "分享")) };
}

// The registration's form of the kind given (none: a registration), as its opener makes it; the
// phone binding's binds a first phone.
std::function<ViewController*()> registerForm(const QString& type, int bindingOrLogin)
{
    return [type, bindingOrLogin] {
        auto* screen = new RegisterViewController;
        screen->setType(type);
        screen->setBindingOrLogin(bindingOrLogin);
        return static_cast<ViewController*>(screen);
    };
}

// A code asked for the phone typed.
SweepTap codeAsked()
{
    return tapOn("code", "获取验证码", [](ViewController* screen) {
        if (auto* form = dynamic_cast<RegisterViewController*>(screen))
            form->registerView()->phoneTF()->setText(QStringLiteral("13900139000"));
    });
}

// A verification form (a phone bound, a password reset): a code asked for the phone typed, and the
// form sent with that code.
QList<SweepTap> verificationFormTaps()
{
    const SweepTap code = codeAsked();
    return { code, after(code, tapOn("send", "完成", [](ViewController* screen) {
        if (auto* form = dynamic_cast<RegisterViewController*>(screen)) {
            form->registerView()->captchaTF()->setText(QStringLiteral("1"));
            form->registerView()->pswTF()->setText(QStringLiteral("secret1"));
        }
    })) };
}

// A live room's poll chains: its posts and its comments.
QList<const char*> liveRoomPolls() { return { "QueryLiveImageTextListRefresh", "QueryLiveImageTextListPage", "QueryLiveCommentList" }; }

// The social login a bind starts, ended signed on without the account sheet.
void signedOnSocially(ViewController*)
{
    static_cast<LocalShareService*>(ShareService::shared())->setScriptedLoginOutcome(LocalShareService::LoginOutcome::Success);
}

// A chat's message typed into its input bar and sent.
SweepTap typedAndSent()
{
    return tapOn("send", "发送", [](ViewController* screen) {
        if (auto* chat = dynamic_cast<FeedbackViewController*>(screen))
            chat->chatView()->chatToolbar()->chatTextView()->setText(QStringLiteral("你好"));
    });
}

// A picture picked from the library on the sheet that a tap on `button` brings up, as a finger
// does: answers whether the form took it.
bool pickedFromLibrary(QWidget* button, QPoint inButton, const char* choice, const std::function<bool()>& taken)
{
    if (!button)
        return false;
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    PhotoPicker::setScriptedResultForTesting(picture);
    tapThroughWindow(button, inButton.isNull() ? button->rect().center() : inButton);
    const auto sheetShown = [] { return !DialogOverlay::shownDialogs().isEmpty() && DialogOverlay::shownDialogs().last()->isShown(); };
    if (!ManualClock::advanceUntil(sheetShown, 5000) || !tapOnSheet(choice, choice).perform(nullptr) || !ManualClock::advanceUntil(taken, 5000))
        return false;
    // The sheet slides away, and its cover with it, before the form can be tapped again.
    QWidget* window = button->window();
    return ManualClock::advanceUntil([window] { return window->findChildren<DialogOverlay*>().isEmpty(); }, 5000);
}

// The live room's post with a picture: the publish view's picture button, the library on its
// sheet, the picture cut by a double tap on the crop view, and the post's text typed.
void pictureForThePost(ViewController* screen)
{
    QWidget* window = screen->view()->window();
    const auto cropView = [window] { return window->findChild<QWidget*>(QStringLiteral("cropView")); };
    if (!pickedFromLibrary(window->findChild<QWidget*>(QStringLiteral("pictureBtn")), {}, "从相册选择", [&] { return cropView() != nullptr; }))
        return;
    // The sheet and the picker have gone by the time the finger comes.
    ManualClock::advance(600);
    const QPointer<QWidget> crop = cropView();
    tapThroughWindow(crop);
    tapThroughWindow(crop);
    static_cast<void>(ManualClock::advanceUntil([&] { return crop.isNull(); }, 2000));
    typing("开场了")(screen);
}

// The tip form's taps: a tip typed and committed, by POST, and one with a picture, which is
// uploaded first.
QList<SweepTap> tipFormTaps()
{
    const auto typed = typing("演唱会门口见到了");
    const auto withAPicture = [typed](ViewController* screen) {
        auto* form = dynamic_cast<BrokeNewsStarTraceVC*>(screen);
        if (!form)
            return;
        pickedFromLibrary(form->pictureInputBtn(), form->pictureInputBtn()->rect().center(), "从图库添加", [form] { return form->hasPicture(); });
        typed(screen);
    };
    return { sendingByPost(tapOn("send", "提交", typed)), sendingByPost(uploadingFirst(sendingSeveral(tapOn("send with a picture", "提交", withAPicture)))) };
}

// The profile editor's taps: the profile saved, by POST, and saved with a new avatar, which is
// uploaded first (the avatar strip's right end brings up the picture sheet).
QList<SweepTap> profileEditorTaps()
{
    const auto withAnAvatar = [](ViewController* screen) {
        auto* editor = dynamic_cast<EditViewController*>(screen);
        auto* strip = editor ? editor->view()->findChild<QWidget*>(QStringLiteral("avatarStrip")) : nullptr;
        if (strip)
            pickedFromLibrary(strip, QPoint(strip->width() - 40, strip->height() / 2), "从图库获取", [editor] { return editor->notOriginalImg(); });
    };
    return { sendingByPost(tapOn("save", "完成")), sendingByPost(uploadingFirst(sendingSeveral(tapOn("save with an avatar", "完成", withAnAvatar)))) };
}

// The row, pushed over the Discover tab's stack.
SweepScreen overDiscover(SweepScreen row)
{
    row.overDiscover = true;
    return row;
}

// The home's tabs, and the pulls of the lists they show: the news tab and its pull-down ask for
// its banner, channels and first page at once.
QList<SweepTap> homeTabTaps()
{
    const SweepTap news = tapOn("news tab", "星闻");
    const SweepTap activities = tapOn("activities tab", "活动");
    return { sendingSeveral(news), activities, sendingSeveral(after(news, pullTaps().at(0))), after(news, pullTaps().at(1)),
        after(activities, pullTaps().at(0)), after(activities, pullTaps().at(1)) };
}

// The rows whose first list in view takes fewer pulls than both: no list in view, a list whose
// footer never loads more (one shown whole), or no header to pull down.
QList<SweepScreen> withTheirPulls(QList<SweepScreen> rows)
{
    static const QMap<QString, SweepPulls> pulls{ { "apply form", SweepPulls::None }, { "launch", SweepPulls::Down },
        { "city picker", SweepPulls::None }, { "discover", SweepPulls::None }, { "feedback", SweepPulls::None },
        { "focus and fans", SweepPulls::None }, { "friend page", SweepPulls::None }, { "home, logged out", SweepPulls::None },
        { "login", SweepPulls::None }, { "map", SweepPulls::None }, { "media viewer", SweepPulls::None }, { "news channels", SweepPulls::None },
        { "order detail", SweepPulls::None }, { "own page", SweepPulls::None }, { "password change", SweepPulls::None },
        { "password reset form", SweepPulls::None }, { "logged-in password reset form", SweepPulls::None },
        { "apply form, paid with points", SweepPulls::None }, { "performers", SweepPulls::None }, { "phone binding form", SweepPulls::None },
        { "phone binding", SweepPulls::None }, { "phone change form", SweepPulls::None }, { "private chat", SweepPulls::None },
        { "profile completion", SweepPulls::None }, { "profile editor", SweepPulls::None }, { "registration", SweepPulls::None },
        { "search", SweepPulls::None }, { "settings", SweepPulls::None }, { "settings, accounts bound", SweepPulls::None },
        { "star directory", SweepPulls::None }, { "tasks", SweepPulls::None }, { "tip form", SweepPulls::None }, { "web page", SweepPulls::None },
        { "upcoming live room", SweepPulls::None }, { "followed stars", SweepPulls::Up }, { "points log", SweepPulls::Up },
        { "star guide", SweepPulls::Up }, { "live room", SweepPulls::Up }, { "ended live room", SweepPulls::Up }, { "home", SweepPulls::Down },
        { "itinerary", SweepPulls::Down } };
    for (SweepScreen& row : rows) {
        row.pulls = pulls.value(QString::fromUtf8(row.name), SweepPulls::DownAndUp);
        // A room that has not begun has no older posts: its footer ends as it is pulled.
        if (QString::fromUtf8(row.name) == QLatin1String("upcoming live room"))
            row.pullsEndingAtOnce = SweepPulls::Up;
        // The home's pull-down asks for its banner, cards and list at once; the launch shows the
        // home in its first tab.
        row.pullDownSendsSeveral = QString::fromUtf8(row.name) == QLatin1String("home") || QString::fromUtf8(row.name) == QLatin1String("launch");
        // A room on air turns its next poll to the older posts.
        if (QString::fromUtf8(row.name) == QLatin1String("live room"))
            row.pullUpAsks = "QueryLiveImageTextListPage";
    }
    return rows;
}

// The row, whose screen opens on what its address loads.
SweepScreen loadingItsAddress(SweepScreen row)
{
    row.loadsItsAddress = true;
    return row;
}

// The row, opened with nobody logged in.
SweepScreen loggedOut(SweepScreen row)
{
    row.loggedOut = true;
    return row;
}

// The row, its screen presented by the one `make` pushed.
SweepScreen presentedBy(SweepScreen row, std::function<ViewController*(ViewController*)> presents)
{
    row.presentedBy = std::move(presents);
    return row;
}

// The phone binding's verification form, presented as a tap on its phone row does, for a user
// whose bound phone is `phone` (none: a first binding).
std::function<ViewController*(ViewController*)> phoneBindingPresented(const QString& phone)
{
    return [phone](ViewController* opener) {
        auto* binding = dynamic_cast<BindingPhoneViewController*>(opener);
        if (!binding)
            return static_cast<ViewController*>(nullptr);
        LoginInfo::sharedInstance().setUserPhone(phone);
        binding->instanceDataArr();
        binding->view();
        binding->didSelectRowAtIndexPath(binding->bindingPhoneTabView(), IndexPath(0, 0));
        return binding->presentedViewController();
    };
}

template<typename Screen>
ViewController* made()
{
    return new Screen;
}

QList<SweepScreen> makeRows()
{
    const auto fixed = [](Route route) { return [route](const QString&) { return route; }; };
    const auto none = [](const QString&) { return Route(); };
    return withTheirPulls({
        { "home", Destination::Home, Opener::TabRoot, fixed(routeTo(Destination::Home)), {}, nullptr, homeTabTaps() },
        loggedOut({ "home, logged out", Destination::Home, Opener::TabRoot, fixed(routeTo(Destination::Home)), {},
            "it opens on the followed stars' trails, which load for a user logged in: it sends when its other tabs are tapped",
            homeTabTaps() }),
        // The start-up: the launch advertisement and the version check, the tabs' own reads beside;
        // its list in view is the home's, in the first tab.
        { "launch", Destination::Home, Opener::Launched, none },
        { "search", Destination::Search, Opener::TabRoot, fixed(routeTo(Destination::Search)) },
        { "discover", Destination::Discover, Opener::TabRoot, fixed(routeTo(Destination::Discover)) },
        { "login", Destination::Login, Opener::Presented, fixed(presented(routeTo(Destination::Login))), {}, "a form: it sends when tapped",
            // Each login reads the user's details once answered.
            { sendingSeveral(tapOn("log in", "完成",
                  [](ViewController* screen) {
                      if (auto* login = dynamic_cast<LoginViewController*>(screen)) {
                          login->loginView()->phoneTF()->setText(QStringLiteral("13800138000"));
                          login->loginView()->pswTF()->setText(QStringLiteral("mirelo123"));
                      }
                  })),
                sendingSeveral(tapOnNamed("social login", "wechatBtn", signedOnSocially)) },
            "UserLoginByMD5" },
        { "activity", Destination::ActivityDetail, Opener::Pushed, fixed(Route::activityDetail("1")), {}, nullptr, detailToolbarTaps() },
        { "trail", Destination::TrailDetail, Opener::Pushed, fixed(Route::trailDetail("1")), {}, nullptr, detailToolbarTaps() },
        { "all trails", Destination::AllStarTrails, Opener::Pushed, fixed(Route::allStarTrails("25")), {}, nullptr,
            // The first entry of each list is the one chosen; the provinces start with 全部 and 热门,
            // and a province shows its own cities once their request ends.
            { after(tapOn("category filter", "分类"), tapOnRowHolding("a category", "PredicateCell", "predicateLab", 1)),
                after(tapOn("time filter", "时间"), tapOnRowHolding("a time", "PredicateCell", "predicateLab", 1)),
                after(tapOn("city filter", "城市"), showingAnotherList(tapOnRowHolding("a province", "CityPredicateCell", "cityPreLab", 2))) } },
        { "itinerary", Destination::StarItinerary, Opener::Pushed, fixed(Route::starItinerary("1", "甲", "")), {}, nullptr,
            { tapOnNamed("follow", "attentionBtn"), sharedThrough(tapOnNamed("share", "shareButton")),
                swipeOn("next month", "travelScrollView", Swipe::Left),
                // The strip's first entry is a blank end, its second the month shown already.
                tapOnRowHolding("a later month", "CalendarCollectionViewCell", "dateLab", 2) } },
        { "news", Destination::NewsDetail, Opener::Pushed, fixed(Route::newsDetail("1")), {}, nullptr, detailToolbarTaps() },
        { "news channel", Destination::NewsList, Opener::Pushed, fixed(Route::newsList("1", "娱乐")) },
        { "search results", Destination::SearchResults, Opener::Presented, fixed(Route::searchResults("演唱会", 1)), {}, nullptr,
            // Opened on the trails' kind.
            QList<SweepTap>{ tapOn("news kind", "星闻"), tapOn("activities kind", "活动") } + pullsAfter(tapOn("news kind", "星闻"))
                + pullsAfter(tapOn("activities kind", "活动")) },
        loadingItsAddress({ "web page", Destination::WebPage, Opener::Pushed,
            [](const QString& base) { return Route::webPage(base + QStringLiteral("page.html"), QStringLiteral("正文")); }, {},
            "loads the page at its address, not from the API server" }),
        // A room on air, its anchor's (every flag of the record reads true).
        { "live room", Destination::LiveRoom, Opener::Pushed, fixed(Route::liveRoom("1")), {}, nullptr,
            { tapOn("flower", "鸡腿"), after(tapOn("comment box", "发弹幕"), tapOn("send comment", "发送", typing("好看"))),
                after(tapOnNamed("publish view", "pushBtn"), tapOn("publish", "发布", typing("开场了"))),
                after(tapOnNamed("publish view", "pushBtn"), uploadingFirst(tapOn("publish with a picture", "发布", pictureForThePost))),
                sharedThrough(tapOnNamed("share", "liveShareBtn")),
                // The barrage is on as the room opens.
                after(tapOn("barrage off", "弹幕"), tapOn("barrage on", "弹幕")) },
            "QueryLiveDetail", nullptr, {}, {}, liveRoomPolls() },
        // A room that has not begun, not subscribed to.
        { "upcoming live room", Destination::LiveRoom, Opener::Pushed, fixed(Route::liveRoom("1")), {}, nullptr,
            { tapOnNamed("subscribe", "rssBtn") }, "QueryLiveDetail", nullptr, QJsonObject{ { "state", "0" }, { "isSubscibe", "0" } }, {},
            liveRoomPolls() },
        // A room that has ended: its posts are read page by page; its comments are polled still.
        { "ended live room", Destination::LiveRoom, Opener::Pushed, fixed(Route::liveRoom("1")), {}, nullptr, {}, "QueryLiveDetail", nullptr,
            QJsonObject{ { "state", "2" } }, {}, { "QueryLiveCommentList" } },
        overDiscover({ "live list", Destination::LiveList, Opener::Pushed, fixed(routeTo(Destination::LiveList)), {}, nullptr,
            { tapOnNamed("subscribe", "rssBtn") }, nullptr, nullptr, {},
            // A room that has not begun, first.
            { "QueryStarTrailLiveList", { QJsonObject{ { "state", "0" }, { "isSubscibe", "0" } } } } }),
        { "live chat list", Destination::LiveBarrage, Opener::Pushed, fixed(routeTo(Destination::LiveBarrage, "1")), {}, nullptr,
            { tapOn("send", "发送", typing("好看")) } },
        { "performers", Destination::Performers, Opener::Pushed,
            fixed(Route::performers({ StarModel::instanceFromDict(QJsonObject{ { "starInfoId", "1" }, { "starName", "甲" } }) })), {},
            "shows the stars it is given" },
        { "star media", Destination::StarMedia, Opener::Pushed, fixed(Route::starMedia("1", 1)) },
        { "media viewer", Destination::ImageDetail, Opener::Pushed,
            fixed(Route::imageDetail({ HighlightsModel::instanceFromDict(QJsonObject{ { "unionId", "1" } }) }, 0)), {},
            "shows the pictures it is given" },
        { "map", Destination::Map, Opener::Pushed, fixed(Route::map("地点", "地址", 39.9, 116.4)), {}, "shows the place it is given" },
        // The sign-in, a follow, a join and a claim read again what they changed once answered.
        { "own page", Destination::Mine, Opener::Pushed, fixed(routeTo(Destination::Mine)), {}, nullptr, { sendingSeveral(tapOn("sign in", "签到")) } },
        { "friend page", Destination::FriendPage, Opener::Pushed, fixed(Route::friendPage("2")), {}, nullptr,
            { sendingSeveral(tapOnNamed("follow", "followHimBtn")) } },
        // The join signed for the price confirmed: paid, the result is reported.
        { "apply form", Destination::InfoEdit, Opener::Pushed,
            fixed(Route::infoEdit(std::make_shared<ActDetailModel>(paidActivity()))), {}, nullptr,
            { sendingSeveral(tapOn("submit", "提交")), after(tapOn("submit", "提交"), tapOnSheet("pay", "支付")) }, "AlipaySign", nullptr,
            QJsonObject{ { "orderInfo", "out_trade_no=\"1\"&subject=\"活动\"&total_fee=\"1.00\"" }, { "orderNo", "1" } }, {}, {}, false, false,
            SweepPulls::DownAndUp, false, nullptr, { "姓名", "手机", "收货地址", "身份证号", "备注" } },
        { "apply form, paid with points", Destination::InfoEdit, Opener::Pushed,
            fixed(Route::infoEdit(std::make_shared<ActDetailModel>(pointsActivity()))), {}, nullptr, { tapOn("submit", "提交", pointsEnough) },
            nullptr, nullptr, {}, {}, {}, false, false, SweepPulls::DownAndUp, false, nullptr, { "姓名", "手机", "收货地址", "身份证号", "备注" } },
        { "tasks", Destination::TaskList, Opener::Pushed, fixed(routeTo(Destination::TaskList)), {}, nullptr,
            { sendingSeveral(tapOnNamed("sign in", "signInBtn")), sendingSeveral(tapOn("claim", "领取奖励")) }, nullptr, nullptr, {},
            // A daily task done and not yet claimed, and the day's sign-in not yet claimed.
            { "QueryPointTaskList",
                { QJsonObject{ { "type", "0" }, { "isGot", "0" }, { "doneTimes", "1" }, { "pointDailyTimes", "1" } },
                    QJsonObject{ { "type", "3" }, { "isGot", "0" } } } } },
        { "order detail", Destination::ActOrderDetail, Opener::Pushed, fixed(Route::actOrderDetail("1")) },
        overDiscover({ "tips list", Destination::TipsList, Opener::Pushed, fixed(routeTo(Destination::TipsList)) }),
        { "tip form", Destination::TipForm, Opener::Pushed, fixed(routeTo(Destination::TipForm)), {}, "a form: it sends when committed",
            tipFormTaps() },
        { "profile editor", Destination::ProfileEditor, Opener::Pushed, fixed(routeTo(Destination::ProfileEditor)), {},
            "a form of the stored profile: it sends when saved", profileEditorTaps() },
        { "settings", Destination::Settings, Opener::Pushed, fixed(Route::settings("", "", "")), {},
            "its rows are the device's: it sends when tapped", { tapOn("log out", "退出当前账号"), tapOnNamed("bind", "platformButton160129", signedOnSocially) } },
        { "settings, accounts bound", Destination::Settings, Opener::Pushed, fixed(Route::settings("wx-1", "wb-1", "qq-1")), {},
            "its rows are the device's: it sends when tapped", { tapOnNamed("unbind", "platformButton160129") } },
        { "feedback", Destination::Feedback, Opener::Pushed, fixed(Route::feedback(1)), {}, nullptr, { typedAndSent() } },
        { "private chat", Destination::Feedback, Opener::Pushed, fixed(Route::feedback(0, "2", "乙")), {}, nullptr, { typedAndSent() } },
        // Pushed on the login screen's own stack after a first login.
        { "star guide", Destination::StarGuide, Opener::Presented, fixed(presented(routeTo(Destination::StarGuide))), {}, nullptr,
            { after(tapOnNamed("pick a star", "headImg"), tapOn("follow", "立即追明星")) } },
        { "star directory", Destination::StarDirectory, Opener::Pushed, fixed(routeTo(Destination::StarDirectory)) },
        { "followed stars", Destination::FollowedStars, Opener::Pushed, fixed(routeTo(Destination::FollowedStars)), {}, nullptr,
            { tapOnNamed("follow", "stateBtn") } },
        overDiscover({ "comics", Destination::Comics, Opener::Pushed, fixed(routeTo(Destination::Comics)) }),
        { "star movie group", Destination::StarMovieGroup, Opener::Pushed, fixed(routeTo(Destination::StarMovieGroup, "2")) },
        { "focus and fans", Destination::FocusAndFans, Opener::Pushed, fixed(Route::focusAndFans(0, 1, "2")), {}, nullptr,
            { tapOnNamed("follow", "stateBtn") } },
        { "collected trails", Destination::MyStarTrace, Opener::Pushed, fixed(Route::myStarTrace(0)) },
        { "joined activities", Destination::MyActivity, Opener::Pushed, fixed(Route::myActivity(1, "2")) },
        { "news channels", Destination::NewsCategories, Opener::Pushed, fixed(newsCategories()), {}, "shows the channels it is given" },
        // Screens their openers push by hand; each loads from the server as it opens (the message
        // centre its three lists at once, so a tap on its tabs asks nothing).
        { "message centre", Destination::Mine, Opener::PushedByHand, none, made<MessageViewController>, nullptr,
            pullsAfter(tapOn("private messages", "私信")) + pullsAfter(tapOn("comments", "评论")) },
        { "points log", Destination::TaskList, Opener::PushedByHand, none, made<ScoreDetailVC> },
        { "city picker", Destination::ProfileEditor, Opener::PushedByHand, none,
            [] {
                auto* screen = new CityListViewController;
                screen->setUrlType(QStringLiteral("QueryCities"));
                return static_cast<ViewController*>(screen);
            } },
        // A star's page: no screen pushes it yet; it runs with the stars' area.
        { "star page", Destination::FollowedStars, Opener::PushedByHand, none,
            [] {
                auto* screen = new StarDetailViewController;
                screen->setConcernedStar(ConcernedStarModel::instanceFromDict(QJsonObject{ { "starInfoId", "1" } }));
                return static_cast<ViewController*>(screen);
            },
            nullptr,
            // A tab shows its own rows in the one list once its first page ends; the albums and
            // videos keep none, so that their list is only pulled down.
            QList<SweepTap>{ tapOnNamed("follow", "concernBtn"), showingAnotherList(tapOn("albums tab", "图库")),
                showingAnotherList(tapOn("videos tab", "视频")), showingAnotherList(tapOn("fans tab", "粉丝")),
                after(tapOn("fans tab", "粉丝"), tapOnNamedWithin("follow a fan", "concernBtn", "FansCell")),
                after(tapOn("albums tab", "图库"), pullTaps().at(0)), after(tapOn("videos tab", "视频"), pullTaps().at(0)) }
                + pullsAfter(tapOn("fans tab", "粉丝")),
            "QueryStarInfo" },
        // The account forms their screens push: registration from the login screen, the profile
        // completion after it, and phone binding and the password change from the settings.
        { "registration", Destination::Login, Opener::PushedByHand, none, registerForm({}, 1), "a form: it sends when tapped", { codeAsked() } },
        { "profile completion", Destination::Login, Opener::PushedByHand, none,
            [] {
                auto* screen = new PerfectInfoViewController;
                screen->setInfoDic({ { PerfectInfoViewController::kCaptchaKey, QStringLiteral("123456") },
                    { PerfectInfoViewController::kPhoneKey, QStringLiteral("13800138000") },
                    { PerfectInfoViewController::kPswKey, QStringLiteral("secret1") } });
                return static_cast<ViewController*>(screen);
            },
            "a form: it sends when tapped",
            { tapOn("send", "完成",
                [](ViewController* screen) {
                    if (auto* form = dynamic_cast<PerfectInfoViewController*>(screen))
                        form->perfectInfoView()->nickNameTF()->setText(QStringLiteral("阿青"));
                }) } },
        { "phone binding", Destination::Settings, Opener::PushedByHand, none, made<BindingPhoneViewController>,
            "its rows are the stored account's: it sends when tapped" },
        // The password reset the login screen pushes.
        { "password reset form", Destination::Login, Opener::PushedByHand, none, registerForm(RegisterViewController::kTypeForgetPwd, 1),
            "a form: it sends when tapped", verificationFormTaps(), nullptr, "UserSendCode" },
        // The verification form the phone binding presents for a first binding, and the same form
        // for a phone already bound: the change of the bound phone.
        presentedBy({ "phone binding form", Destination::Settings, Opener::PushedByHand, none, made<BindingPhoneViewController>,
                        "a form: it sends when tapped", verificationFormTaps(), nullptr, "UserSendCode" },
            phoneBindingPresented(QString())),
        presentedBy({ "phone change form", Destination::Settings, Opener::PushedByHand, none, made<BindingPhoneViewController>,
                        "a form: it sends when tapped", verificationFormTaps(), nullptr, "UserSendCode" },
            phoneBindingPresented(QStringLiteral("13800138000"))),
        // The password reset the password change presents for a user logged in.
        presentedBy({ "logged-in password reset form", Destination::Settings, Opener::PushedByHand, none, made<ModifyPswViewController>,
                        "a form: it sends when tapped", verificationFormTaps(), nullptr, "UserSendCode" },
            [](ViewController* opener) {
                auto* change = dynamic_cast<ModifyPswViewController*>(opener);
                if (!change)
                    return static_cast<ViewController*>(nullptr);
                change->forgetPswBtnClick();
                return change->presentedViewController();
            }),
        { "password change", Destination::Settings, Opener::PushedByHand, none, made<ModifyPswViewController>, "a form: it sends when tapped",
            { tapOn("send", "完成",
                [](ViewController* screen) {
                    auto* form = dynamic_cast<ModifyPswViewController*>(screen);
                    if (!form)
                        return;
                    form->oldPswTF()->setText(QStringLiteral("old-pass1"));
                    form->theNewPswTF()->setText(QStringLiteral("new-pass1"));
                }) } },
        overDiscover({ "merchandise", Destination::Discover, Opener::PushedByHand, none,
            [] {
                ViewController* screen = made<AroundVC>();
                screen->setHidesBottomBarWhenPushed(true);
                return screen;
            } }),
    });
}

} // namespace

const QList<SweepScreen>& sweepScreens()
{
    static const QList<SweepScreen> rows = makeRows();
    return rows;
}

bool asksNothingAsItOpens(const SweepScreen& row) { return row.sendsNothing && !row.loadsItsAddress; }

QStringList destinationsWithoutSweepRow()
{
    QStringList missing;
    for (Destination destination : allDestinations()) {
        if (!ScreenRegistry::hasFactory(destination))
            continue;
        const bool listed = std::any_of(
            sweepScreens().cbegin(), sweepScreens().cend(), [destination](const SweepScreen& row) { return row.destination == destination; });
        if (!listed)
            missing << destinationName(destination);
    }
    return missing;
}

QStringList unregisteredDestinations()
{
    QStringList names;
    for (Destination destination : allDestinations()) {
        if (!ScreenRegistry::hasFactory(destination))
            names << destinationName(destination);
    }
    return names;
}

namespace {

// The Discover tab, a stack of its own with a stand-in root, selected.
BaseNavigationController* showDiscoverTab(AppFrame& frame)
{
    auto* root = new ViewController;
    root->setObjectName(QStringLiteral("DiscoverRoot"));
    auto* discover = new BaseNavigationController(root);
    frame.tabs()->setViewControllers({ frame.stack(0), frame.stack(1), discover });
    frame.tabs()->setSelectedIndex(2);
    return discover;
}

} // namespace

ViewController* openAsItsOpenerDoes(const SweepScreen& row, AppFrame& frame, const QString& serverBase)
{
    if (row.opener == SweepScreen::Opener::Launched) {
        // A later run: the advertisement, not the guide, covers the first frame.
        UserDefaults::standard().setBool(true, GuideView::firstRunFlagKey());
        return frame.launch();
    }
    BaseNavigationController* stack = row.overDiscover ? showDiscoverTab(frame) : frame.stack(0);
    if (row.opener == SweepScreen::Opener::PushedByHand) {
        ViewController* screen = row.make();
        stack->pushViewController(screen, true);
        return row.presentedBy ? row.presentedBy(screen) : screen;
    }
    const Route route = row.route(serverBase);
    if (row.opener != SweepScreen::Opener::TabRoot)
        return Router::open(route);
    ViewController* root = ScreenRegistry::makeScreen(route);
    if (!root)
        return nullptr;
    frame.tabs()->setViewControllers({ frame.stack(0), frame.stack(1), new BaseNavigationController(root) });
    frame.tabs()->setSelectedIndex(2);
    return root;
}

void leaveAsItCame(const SweepScreen& row, AppFrame& frame, ViewController* screen)
{
    switch (row.opener) {
    case SweepScreen::Opener::TabRoot:
        frame.tabs()->setSelectedIndex(0);
        frame.tabs()->setViewControllers({ frame.stack(0), frame.stack(1) });
        break;
    case SweepScreen::Opener::Launched:
        frame.closeLaunch();
        break;
    case SweepScreen::Opener::Pushed:
    case SweepScreen::Opener::PushedByHand:
        // A screen presented from the one pushed leaves first, as its own back does.
        if (row.presentedBy && screen && screen->presentingViewController())
            screen->presentingViewController()->dismissViewController(true);
        if (!row.overDiscover) {
            frame.stack(0)->popToRootViewControllerAnimated(true);
            break;
        }
        // Back to Discover's root, then Home again without the Discover tab.
        if (auto* discover = qobject_cast<NavigationController*>(frame.tabs()->viewControllers().value(2)))
            discover->popToRootViewControllerAnimated(false);
        frame.tabs()->setSelectedIndex(0);
        frame.tabs()->setViewControllers({ frame.stack(0), frame.stack(1) });
        break;
    case SweepScreen::Opener::Presented:
        if (screen && screen->navigationController())
            screen->navigationController()->dismissViewController(true);
        break;
    }
}
