/*
 * Runs the settings page. A grouped table of two sections is built from m_dataArr and m_iconArr.
 * Its header holds the phone-binding row and three social-platform buttons, and its footer holds
 * the logout button. Row taps are dispatched by title to the notices, cache, about, review and
 * feedback destinations. A platform button's tag minus kFirstPlatformTag indexes platformInfo and
 * idOf and keys its request in m_sends. Binding runs the share service's login and then a bind
 * request. Unbinding asks first and then sends the same request with binding false. Logout clears
 * the login only if the session it was sent with is still current.
 */
#include "account/settings/SetViewController.h"

#include "account/security/BindingPhoneViewController.h"
#include "account/settings/AboutUsViewController.h"
#include "account/settings/NotificationSetVC.h"
#include "account/settings/SetViewCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/config/AppConfig.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/net/image/ImageCache.h"
#include "platform/services/ShareService.h"
#include "platform/services/SocialLoginResponse.h"
#include "platform/services/SystemApplication.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QDebug>
#include <QLabel>
#include <QUrlQuery>

namespace {

// The header holds both header rows plus the platform buttons, which are centred at y 120 and 50
// high, so they end at 145, inside 161.
constexpr double kHeadHeight = 161;
constexpr double kFootHeight = 98;
const QString kNotices = QStringLiteral("消息通知");
const QString kClean = QStringLiteral("清除缓存");
const QString kAbout = QStringLiteral("关于我们");
const QString kReview = QStringLiteral("给个好评");
const QString kFeedback = QStringLiteral("意见反馈");
// Toast shown when a bind or unbind request fails without a server answer.
const QString kNetworkFailure = QStringLiteral("网络异常");
// Apart from the platforms' keys, which are their indexes.
const QString kLogoutKey = QStringLiteral("logout");

// What tells the platforms apart, indexed by a button's tag minus the first tag.
struct PlatformInfo
{
    // Fields are read by index 0, 1, 2 through platformInfo. The order must match the button order
    // made in makeHeadView.
    QString name;     // in the unbind question
    QString shareKey; // the share service's platform
    QString type;     // sent as `type`
    QString image;    // the normal image; "_selected" after the stem for the selected one
};

// The index is clamped into 0..2: −1 yields WeChat's entry and 5 yields QQ's. Callers check the
// range themselves before relying on it.
const PlatformInfo& platformInfo(int index)
{
    static const PlatformInfo platforms[] = {
        { QStringLiteral("微信"), QStringLiteral("wxsession"), QStringLiteral("weixin"), QStringLiteral("iconfont-weixin") },
        { QStringLiteral("新浪微博"), QStringLiteral("sina"), QStringLiteral("sina"), QStringLiteral("iconfont-xinlangweibo") },
        { QStringLiteral("QQ"), QStringLiteral("qq"), QStringLiteral("qq"), QStringLiteral("iconfont-QQ") },
    };
    return platforms[qBound(0, index, 2)];
}

// A 16-point title label in the row-title colour, added to the given parent.
Label* rowTitle(const QRectF& frame, const QString& text, QWidget* parent)
{
    return makeLabel(parent, frame, { .fontSize = 16, .color = Palette::kRowTitleText, .text = text });
}

} // namespace

SetViewController::SetViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("SetViewController"));
}

// Detaches the table from this controller while the table still exists, so it stops calling back
// as data source or delegate.
SetViewController::~SetViewController()
{
    if (m_setTableView) {
        m_setTableView->setDataSource(nullptr);
        m_setTableView->setDelegate(nullptr);
    }
}

// Builds the App Store reviews link from the configured host, with the configured app id formatted
// into the query.
QUrl SetViewController::reviewURL()
{
    QUrl url;
    url.setScheme(QStringLiteral("itms-apps"));
    url.setHost(AppConfig::appStoreHost());
    url.setPath(QStringLiteral("/WebObjects/MZStore.woa/wa/viewContentsUserReviews"));
    url.setQuery(QStringLiteral("type=Purple+Software&id=%1").arg(AppConfig::appStoreId()));
    return url;
}

// loadData runs before makeTableView so the lists are filled when the table first asks for rows.
void SetViewController::viewDidLoad()
{
    loadNavigationBar();
    loadData();
    makeTableView();
}

void SetViewController::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kSettingsBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("设置")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

// Titles and icon names are parallel by section and row. The titles also drive
// didSelectRowAtIndexPath, so a renamed title must match its constant.
void SetViewController::loadData()
{
    m_dataArr = { { kNotices, kClean }, { kAbout, kReview, kFeedback } };
    m_iconArr = { { QStringLiteral("icon_set_message"), QStringLiteral("icon_set_clean") },
        { QStringLiteral("icon_set_aboutMe"), QStringLiteral("icon_set_goodOpinion"), QStringLiteral("icon_feedback") } };
}

// The table starts 8 points under the top and is 52 points shorter than the screen minus the
// status bar. Table separators are off because each cell draws its own line.
void SetViewController::makeTableView()
{
    const double w = Screen::width();
    const double applicationFrameHeight = Screen::height() - NavigationController::statusBarHeight;
    m_setTableView = new TableView(QRectF(0, 8, w, applicationFrameHeight - 52), TableView::Style::Grouped, view());
    m_setTableView->setObjectName(QStringLiteral("setTableView"));
    m_setTableView->setBackgroundColor(Palette::kSettingsBackground);
    m_setTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_setTableView->registerClass<SetViewCell>(QLatin1String(SetViewCell::kReuseIdentifier));
    m_setTableView->setTableHeaderView(makeHeadView());
    m_setTableView->setTableFooterView(makeFootView());
    m_setTableView->setDataSource(this);
    m_setTableView->setDelegate(this);
    m_setTableView->show();
}

// The phone row is a transparent 47-point button laid over the icon, title, state label and arrow,
// so a tap anywhere on the row opens the binding. The three platform buttons are centred at w/2 −
// 100, w/2 and w/2 + 100 on y 120. Each starts selected when its id is non-empty.
View* SetViewController::makeHeadView()
{
    const double w = Screen::width();
    auto* head = new View(QRectF(0, 0, w, kHeadHeight));
    head->setObjectName(QStringLiteral("setHeadView"));
    head->setBackgroundColor(Palette::kPanelBackground);

    auto* phoneIcon = new ImageView(QRectF(10, 12, 23, 23), head);
    phoneIcon->setImage(ImageLibrary::imageNamed(QStringLiteral("icon_linkToPhone")));
    rowTitle(QRectF(43, 15.5, 164, 16), QStringLiteral("绑定手机"), head);
    m_linkStateLabel = new Label(QRectF(w - 78, 15.5, 48, 16), head);
    m_linkStateLabel->setObjectName(QStringLiteral("linkStateLabel"));
    m_linkStateLabel->setFontSize(16);
    m_linkStateLabel->setTextColor(Palette::kSettingsHint);
    m_linkStateLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* arrow = new ImageView(QRectF(w - 20, 15.5, 10, 16), head);
    arrow->setImage(ImageLibrary::imageNamed(QStringLiteral("my_cell_arrow")));
    auto* phoneRow = new Button(QRectF(0, 0, w, 47), head);
    phoneRow->setObjectName(QStringLiteral("linkPhoneButton"));
    phoneRow->onTouchUpInside(guardedCallback(this, [this](Button*) { linkPhoneBtnClick(); }));
    auto* line = new View(QRectF(10, 47, w - 20, 0.5), head);
    line->setBackgroundColor(Palette::kSeparator);

    auto* accountIcon = new ImageView(QRectF(10, 59, 23, 23), head);
    accountIcon->setImage(ImageLibrary::imageNamed(QStringLiteral("icon_linkToAccount")));
    rowTitle(QRectF(43, 62.5, 164, 16), QStringLiteral("绑定社交账号"), head);
    // Cleared first so a rebuilt header does not leave stale buttons in the list that
    // platformButton indexes.
    m_platformButtons.clear();
    for (int i = 0; i < 3; ++i) {
        const PlatformInfo& platform = platformInfo(i);
        auto* button = new Button(QRectF(0, 0, 50, 50), head);
        button->setCenter(QPointF(w / 2 + 100 * (i - 1), 120));
        button->setTag(kFirstPlatformTag + i);
        button->setObjectName(QStringLiteral("platformButton%1").arg(kFirstPlatformTag + i));
        button->setImage(ImageLibrary::named(platform.image + QStringLiteral("_normal")));
        button->setImage(ImageLibrary::named(platform.image + QStringLiteral("_selected")), Button::Selected);
        button->setSelected(!idOf(i).isEmpty());
        button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { bindingOrCancel(tapped); }));
        m_platformButtons << button;
    }
    return head;
}

View* SetViewController::makeFootView()
{
    const double w = Screen::width();
    auto* foot = new View(QRectF(0, 0, w, kFootHeight));
    foot->setObjectName(QStringLiteral("setFootView"));
    m_exitButton = new Button(QRectF(10, 44, w - 20, 44), foot);
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    m_exitButton->setBackgroundImage(ImageLibrary::named(QStringLiteral("exit_btn")), Button::Normal, EdgeInsets(8, 8, 8, 8));
    m_exitButton->setTitle(QStringLiteral("退出当前账号"));
    m_exitButton->setTitleFontSize(18);
    m_exitButton->setTitleColor(Palette::kRowTitleText);
    m_exitButton->onTouchUpInside(guardedCallback(this, [this](Button*) { exitBtnClick(); }));
    return foot;
}

// Runs on every appearance, so the phone state reflects a binding made on the pushed page. An
// empty phone reads "未绑定".
void SetViewController::viewWillAppear(bool)
{
    if (m_linkStateLabel)
        m_linkStateLabel->setText(LoginInfo::sharedInstance().userPhone().isEmpty() ? QStringLiteral("未绑定") : QStringLiteral("已绑定"));
    // The cache row reads the size again.
    if (m_setTableView)
        m_setTableView->reloadData();
}

// Bounds-checked: null for a platform with no button in the list.
Button* SetViewController::platformButton(Platform platform) const
{
    const int index = int(platform);
    return index >= 0 && index < m_platformButtons.size() ? m_platformButtons.at(index) : nullptr;
}

// Any index other than WeChat or Weibo, out-of-range ones included, falls through to m_qqId. It
// returns a reference, so assigning to the result stores the id.
QString& SetViewController::idOf(int index)
{
    switch (index) {
    case WeChat:
        return m_weixinId;
    case Weibo:
        return m_weiboId;
    default:
        return m_qqId;
    }
}

void SetViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Shows the text in this page's view, so the notice goes away with the page.
void SetViewController::toast(const QString& text) { MyTools::showTextHUDInView(view(), text); }

// ---- Table -----------------------------------------------------------------------------------------

int SetViewController::numberOfSectionsInTableView(TableView*) { return int(m_dataArr.size()); }

// Unknown sections have no rows.
int SetViewController::numberOfRowsInSection(TableView*, int section)
{
    return section >= 0 && section < m_dataArr.size() ? int(m_dataArr.at(section).size()) : 0;
}

// The cell comes from the class registered in makeTableView. A null cell is returned unfilled.
TableViewCell* SetViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<SetViewCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(SetViewCell::kReuseIdentifier), indexPath));
    if (cell)
        cell->loadCellViewWithIconArr(m_iconArr, m_dataArr, indexPath.section, indexPath.row);
    return cell;
}

double SetViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return SetViewCell::kRowHeight; }

// Sections start 8 points apart. The footer height is a tenth of a point.
double SetViewController::heightForHeaderInSection(TableView*, int) { return 8; }

double SetViewController::heightForFooterInSection(TableView*, int) { return 0.1; }

// Deselects first so the highlight clears on every tap. Indexes outside the data are ignored.
// Dispatch matches titles rather than positions, so reordering loadData needs no change here.
void SetViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= m_dataArr.size() || indexPath.row < 0
        || indexPath.row >= m_dataArr.at(indexPath.section).size())
        return;
    const QString title = m_dataArr.at(indexPath.section).at(indexPath.row);
    if (title == kNotices)
        openNotificationSettings();
    else if (title == kClean)
        cleanDisk();
    else if (title == kAbout)
        openAboutPage();
    else if (title == kReview)
        openReviewPage();
    else if (title == kFeedback)
        openFeedback();
}

// ---- Destinations -----------------------------------------------------------------------------------

void SetViewController::linkPhoneBtnClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new BindingPhoneViewController, true);
}

// Systems before 8 get the in-app notice page. Later ones open the application's page in the
// system settings.
void SetViewController::openNotificationSettings()
{
    if (SystemVersion::current() < 8) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new NotificationSetVC, true);
        return;
    }
    if (SystemApplication* system = SystemApplication::shared())
        system->openURL(SystemApplication::openSettingsURL());
}

// Does nothing without a navigation controller. The about page is pushed with the bottom bar
// hidden.
void SetViewController::openAboutPage()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* about = new AboutUsViewController;
    about->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(about, true);
}

// Hands the review link to the system, when one is available.
void SetViewController::openReviewPage()
{
    if (SystemApplication* system = SystemApplication::shared())
        system->openURL(reviewURL());
}

void SetViewController::openFeedback() { Router::open(Route::feedback(1), navigationController()); }

// ---- Cache -----------------------------------------------------------------------------------------

void SetViewController::cleanDisk()
{
    // Only the confirm action clears the image cache's disk and then reloads the table, so the
    // cache row shows the new size. Cancel leaves both as they were.
    auto* alert = new AlertController(QStringLiteral("提示"), QStringLiteral("是否要清空缓存"), AlertController::Style::Alert, this);
    alert->addAction(AlertAction::actionWithTitle(QStringLiteral("取消"), AlertAction::Style::Cancel));
    alert->addAction(AlertAction::actionWithTitle(QStringLiteral("确定"), AlertAction::Style::Default, guardedCallback(this, [this] {
        ImageCache::shared()->clearDisk();
        if (m_setTableView)
            m_setTableView->reloadData();
    })));
    alert->presentFrom(this);
}

// ---- Social accounts --------------------------------------------------------------------------------

bool SetViewController::isPlatformBusy(int index) const
{
    // A platform is busy while any platform login runs (only one at a time across all three),
    // while its own unbind question is open, or while its request keyed by the index runs in
    // m_sends.
    return m_platformLoginRunning || m_asking.contains(index) || m_sends.isRunning(QString::number(index));
}

// Ignores tags outside 0..2 and busy platforms. An unselected button starts a bind; a selected one
// asks whether to unbind.
void SetViewController::bindingOrCancel(Button* button)
{
    const int index = button->tag() - kFirstPlatformTag;
    if (index < 0 || index > 2 || isPlatformBusy(index))
        return;
    if (!button->isSelected()) {
        thirdLogin(button);
        return;
    }
    // The id held at the moment of the tap is the one unbound.
    const QString uuid = idOf(index);
    // Held by QPointer, so a button destroyed while the question is open is seen as null in the
    // confirm action.
    const QPointer<Button> tapped(button);
    // Marks the question as open, so taps on this platform are ignored until the question is
    // answered or destroyed.
    m_asking.insert(index);
    auto* alert = new AlertController(
        QStringLiteral("提示"), QStringLiteral("你已绑定了%1，是否需要取消绑定").arg(platformInfo(index).name), AlertController::Style::Alert, this);
    alert->addAction(AlertAction::actionWithTitle(
        QStringLiteral("取消"), AlertAction::Style::Cancel, guardedCallback(this, [this, index] { m_asking.remove(index); })));
    alert->addAction(
        AlertAction::actionWithTitle(QStringLiteral("确定"), AlertAction::Style::Default, guardedCallback(this, [this, index, uuid, tapped] {
            m_asking.remove(index);
            if (tapped)
                userCancelBindingWithUuid(uuid, tapped);
        })));
    // However the question goes (answered, or never shown for want of a window), it is no longer
    // waited for.
    connect(alert, &QObject::destroyed, this, [this, index] { m_asking.remove(index); });
    alert->presentFrom(this);
}

// Returns without a share service or while another login runs. The platform key comes from the
// button's tag.
void SetViewController::thirdLogin(Button* button)
{
    ShareService* share = ShareService::shared();
    if (!share || m_platformLoginRunning)
        return;
    const int index = button->tag() - kFirstPlatformTag;
    const QString platform = platformInfo(index).shareKey;
    const QPointer<Button> tapped(button);
    // Set before the login starts so taps on every platform are ignored until the callback
    // arrives.
    m_platformLoginRunning = true;
    share->loginWithPlatform(platform, view(), guardedCallback(this, [this, tapped](const SocialLoginResponse& response) {
        // Cleared before anything else, so every outcome ends the busy state, including failure or
        // an empty answer.
        m_platformLoginRunning = false;
        // The account is the data's first entry; without it, or without its id, the bind ends
        // silently.
        const QVariantMap account = response.data.isEmpty() ? QVariantMap() : response.data.first().toMap();
        const QString usid = account.value(SocialLoginResponse::kUsidKey).toString();
        if (!response.isSuccess() || usid.isEmpty() || !tapped)
            return;
        userThirdBindWithUuid(usid, tapped);
    }));
}

// Binds the account id from the platform login. The reply goes to bindDidArrive together with the
// index, the id and a guarded pointer to the button.
void SetViewController::userThirdBindWithUuid(const QString& uuid, Button* button)
{
    const int index = button->tag() - kFirstPlatformTag;
    const QPointer<Button> tapped(button);
    sendBinding(index, uuid, true, [this, index, uuid, tapped](const ApiReply& reply) { bindDidArrive(reply, index, uuid, tapped); });
}

// Bind and unbind share this request and differ only in the binding flag. The key is the index as
// text ("0", "1", "2"), matching isPlatformBusy's check. A failure without a reply shows the
// network toast.
void SetViewController::sendBinding(int index, const QString& uuid, bool binding, SingleSend::Succeed answered)
{
    const QString session = LoginInfo::sharedInstance().session();
    const QString type = platformInfo(index).type;
    m_sends.send(QString::number(index), NetworkManager::getRequestUserThirdBindWithSe(session, uuid, type, binding), std::move(answered),
        RequestFailure::reporting([this](const HttpError&) { toast(kNetworkFailure); }));
}

// On success, selects the button if it still exists and stores the id, so a later tap offers to
// unbind that id. A refusal shows the server's message and changes nothing.
void SetViewController::bindDidArrive(const ApiReply& reply, int index, const QString& uuid, QPointer<Button> button)
{
    if (!reply.isSuccess()) {
        toast(reply.message());
        return;
    }
    if (button)
        button->setSelected(true);
    idOf(index) = uuid;
    toast(QStringLiteral("绑定成功"));
}

// Sends the unbind for the id captured when the question was asked, not the one held now.
void SetViewController::userCancelBindingWithUuid(const QString& uuid, Button* button)
{
    const int index = button->tag() - kFirstPlatformTag;
    const QPointer<Button> tapped(button);
    sendBinding(index, uuid, false, [this, index, tapped](const ApiReply& reply) { unbindDidArrive(reply, index, tapped); });
}

// A refusal keeps the button selected and the id held, so the user can ask again.
void SetViewController::unbindDidArrive(const ApiReply& reply, int index, QPointer<Button> button)
{
    if (!reply.isSuccess()) {
        toast(reply.message());
        return;
    }
    if (button)
        button->setSelected(false);
    // Not bound any more: a later tap binds again rather than unbinding the old id.
    idOf(index).clear();
    toast(QStringLiteral("已取消绑定"));
}

// ---- Logout ----------------------------------------------------------------------------------------

void SetViewController::exitBtnClick()
{
    // Only the confirm action sends the logout. Cancel does nothing.
    auto* alert = new AlertController(QStringLiteral("提示"), QStringLiteral("确定退出当前账号？"), AlertController::Style::Alert, this);
    alert->addAction(AlertAction::actionWithTitle(QStringLiteral("取消"), AlertAction::Style::Cancel));
    alert->addAction(
        AlertAction::actionWithTitle(QStringLiteral("确定"), AlertAction::Style::Default, guardedCallback(this, [this] { exitLoginRequest(); })));
    alert->presentFrom(this);
}

// The session is captured when the request is sent. On success, the notice goes to the main window
// when there is one, otherwise to this page. exitLogin then runs for that same session.
void SetViewController::exitLoginRequest()
{
    const QString session = LoginInfo::sharedInstance().session();
    m_sends.send(
        kLogoutKey, NetworkManager::getRequestUserLoginOutWithSe(session),
        [this, session](const ApiReply& reply) {
            if (!reply.isSuccess() || !LoginInfo::isCurrentSession(session))
                return;
            // The page goes with the logout: the notice outlives it in the window.
            MyTools::showTextHUDInView(
                MyTools::getMainWindow() ? static_cast<QWidget*>(MyTools::getMainWindow()) : view(), QStringLiteral("退出成功！"));
            exitLogin(session);
        },
        // A logout the server answered with an expired session is ended by the client, with its
        // own notice and login screen: only a failure that never reached the server logs out here.
        RequestFailure::reporting([this, session](const HttpError& error) {
            qWarning() << "the logout request failed:" << error;
            exitLogin(session);
        }));
}

// Clears the login, pops to the navigation root without animation, and only then calls
// LoginInfo::isNeedLogin.
void SetViewController::exitLogin(const QString& session)
{
    // A logout ends only the session it was asked in: one that began after it was sent stays.
    if (!LoginInfo::isCurrentSession(session))
        return;
    LoginInfo::exitLogin();
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(false);
    LoginInfo::isNeedLogin();
}
