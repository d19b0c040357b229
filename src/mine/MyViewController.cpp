/*
 * The user's own page. viewDidLoad builds a back button, a settings button in the bar and a
 * full-width profile row. Each viewWillAppear asks the server for the user's details. A successful
 * reply stores the three bound-account ids that are handed to settings, and passes the details on
 * to LoginInfo::loginSucceed. Each request is renewed under the "details" name, and its reply
 * comes back through that ticket's guard.
 */
#include "mine/MyViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/network/ApiReply.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Button.h"

#include <QJsonObject>
#include <QLabel>

namespace {

// A missing or null id is the empty text: "not bound".
QString idText(const QJsonObject& details, QLatin1StringView key)
{
    const QString text = JsonText::asSent(details, key);
    // A missing or null id becomes an empty but non-null text, so settings always receives a
    // string.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

} // namespace

MyViewController::MyViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("MyViewController"));
}

void MyViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("我的")));

    // Created without a parent; the navigation item takes it as the right bar button.
    m_settingsButton = new Button(QRectF(0, 0, 44, 44));
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_settingsButton->setTitle(QStringLiteral("设置"));
    m_settingsButton->setTitleFontSize(15);
    m_settingsButton->setTitleColor(Palette::kRowTitleText);
    m_settingsButton->onTouchUpInside(guardedCallback(this, [this](Button*) { openSettings(); }));
    navigationItem()->setRightBarButtonItem(m_settingsButton);

    // Full screen width, 8 points below the page's top.
    m_editButton = new Button(QRectF(0, 8, Screen::width(), 47), view());
    m_editButton->setObjectName(QStringLiteral("editButton"));
    m_editButton->setBackgroundColor(Palette::kPanelBackground);
    m_editButton->setTitle(QStringLiteral("个人资料"));
    m_editButton->setTitleFontSize(16);
    m_editButton->setTitleColor(Palette::kRowTitleText);
    m_editButton->onTouchUpInside(guardedCallback(this, [this](Button*) { editProfile(); }));
}

void MyViewController::editProfile()
{
    // Goes on only while LoginInfo::isNeedLogin returns true; otherwise the tap does nothing.
    if (!LoginInfo::isNeedLogin())
        return;
    Router::open(Route::to(Destination::ProfileEditor), navigationController());
}

// Passes the ids stored by the last details reply. Before the first reply they have not been set
// from the server.
void MyViewController::openSettings() { Router::open(Route::settings(m_weixinId, m_weiboId, m_qqId), navigationController()); }

// Runs on every appearance, so coming back from settings or the profile editor fetches the ids
// again.
void MyViewController::viewWillAppear(bool) { queryUserInfoDetails(); }

void MyViewController::queryUserInfoDetails()
{
    const QString session = LoginInfo::sharedInstance().session();
    // Without a session no request is sent, and a short hint shows instead.
    if (session.isEmpty()) {
        MyTools::showTextHUDInView(view(), QStringLiteral("请登录"));
        return;
    }
    const RequestTicket ticket = m_requests.renew(QStringLiteral("details"));
    ticket.keep(NetworkManager::getRequestQueryUserInfoDetailsWithSe(
        session, QLatin1String(""), QLatin1String(""), ticket.guard([this](const ApiReply& reply) { userInfoDetailsArrived(reply); })));
}

void MyViewController::userInfoDetailsArrived(const ApiReply& reply)
{
    // A failed reply, or data that is not an object, leaves the ids and the login untouched.
    if (!reply.isSuccess() || !reply.data().isObject())
        return;
    const QJsonObject details = reply.data().toObject();
    m_weixinId = idText(details, QLatin1StringView("weixinId"));
    m_weiboId = idText(details, QLatin1StringView("weiboId"));
    m_qqId = idText(details, QLatin1StringView("qqId"));
    // The same details also refresh the stored login.
    LoginInfo::loginSucceed(details);
}

void MyViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
