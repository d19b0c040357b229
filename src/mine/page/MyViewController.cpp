/*
 * Runs the mine page: a header with head image, name, points, a sign-in button and the focus/fans
 * band, above a grouped table of menu rows. viewDidLoad fills two parallel arrays of titles and
 * icon names and builds the table that reads them. Every viewWillAppear asks the server for the
 * user's details; a reply still for the current session is saved into LoginInfo and then shown
 * through showDetails and reloadUI. Taps on the header, band and rows go on only when
 * LoginInfo::isNeedLogin() returns true, and then open other pages through Router or the
 * navigation controller.
 */
#include "mine/page/MyViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "mine/messages/MessageViewController.h"
#include "mine/page/FocusFansBand.h"
#include "mine/page/MyCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QJsonObject>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// Registered in viewDidLoad and used again for every dequeue in cellForRowAtIndexPath.
const QString kCellIdentifier = u"My_HomeTableViewCell"_s;
// 180 of background plus the 42-point FocusFansBand, which is placed at the background's bottom.
constexpr double kHeaderHeight = 222;
constexpr double kBackgroundHeight = 180;
constexpr QColor kPageBackground{ 245, 245, 245 };

// A missing or null id is the empty text: "not bound".
QString idText(const QJsonObject& details, QLatin1StringView key)
{
    const QString text = JsonText::asSent(details, key);
    return text.isNull() ? u""_s : text;
}

// Forwards to makeLabel for a non-bold, horizontally centred label with no text.
Label* centredLabel(const QRectF& frame, View* parent, qreal fontSize, const QColor& color, const char* name)
{
    return makeLabel(parent, frame, { .fontSize = fontSize, .bold = false, .color = color, .alignment = Qt::AlignHCenter, .name = name, .text = {} });
}

} // namespace

MyViewController::MyViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(u"MyViewController"_s);
}

// m_tableView is checked first; clearing both links keeps the table from calling back into this
// controller.
MyViewController::~MyViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// The menu arrays are filled before the table gets its data source, so its first queries already
// find them.
void MyViewController::viewDidLoad()
{
    view()->setBackgroundColor(kPageBackground);
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(u"我的"_s));
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    m_editButton = new Button(QRectF(0, 0, 30, 15));
    m_editButton->setObjectName(u"editButton"_s);
    m_editButton->setTitle(u"编辑"_s);
    m_editButton->setTitleFontSize(15);
    m_editButton->setTitleColor(Palette::kRowTitleText);
    m_editButton->onTouchUpInside(guardedCallback(this, [this](Button*) { editBarButtonClick(); }));
    navigationItem()->setRightBarButtonItem(m_editButton);

    // The two arrays share one shape: an index path picks a title from the first and its icon name
    // from the second.
    m_dataArray = { { u"消息"_s }, { u"星踪"_s, u"活动"_s, u"明星"_s }, { u"设置"_s } };
    m_imageArr = { { u"my_message"_s }, { u"my_trace"_s, u"my_activity"_s, u"my_star"_s }, { u"my_set"_s } };

    // 54 points shorter than the screen.
    auto* table = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - 54), TableView::Style::Grouped, view());
    m_tableView = table;
    table->setObjectName(u"mTableView"_s);
    table->setTableHeaderView(buildHeaderView());
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    // Registered before setDataSource so the first dequeue finds the cell class.
    table->registerClass<MyCell>(kCellIdentifier);
    table->setDataSource(this);
    table->setDelegate(this);
}

// The header is created without a parent; setTableHeaderView hands it to the table.
View* MyViewController::buildHeaderView()
{
    const double w = Screen::width();
    auto* header = new View(QRectF(0, 0, w, kHeaderHeight));
    header->setObjectName(u"headerView"_s);

    auto* background = new ImageView(QRectF(0, 0, w, kBackgroundHeight), header);
    background->setImage(ImageLibrary::named(u"my_head_bg"_s));
    background->setUserInteractionEnabled(true);
    background->setTag(kFocusTag);

    // Centred horizontally; a corner radius of half its 60-point side makes it round.
    m_headImgView = new ImageView(QRectF((w - 60) / 2, 12, 60, 60), header);
    m_headImgView->setObjectName(u"headImgView"_s);
    m_headImgView->setBackgroundColor(Palette::kPicturePlaceholder);
    m_headImgView->setBorderWidth(1);
    m_headImgView->setBorderColor(Qt::white);
    m_headImgView->setCornerRadius(30);
    m_headImgView->setClipsToBounds(true);
    m_headImgView->setImage(ImageLibrary::named(u"User_Head_Default"_s));
    m_headImgView->setUserInteractionEnabled(true);
    // Tapping the head image does what the edit button does.
    m_headImgView->addGestureRecognizer(new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { editBarButtonClick(); })));

    // The views stack downwards: image bottom at 72, name 79 to 97, points 105 to 117, sign-in
    // button 135 to 165, all inside the 180-point background.
    m_myName = centredLabel(QRectF(0, m_headImgView->bottom() + 7, w, 18), header, 18, Palette::kMineNameText, "myName");
    m_scoreLab = centredLabel(QRectF(0, m_myName->bottom() + 8, w, 12), header, 12, Palette::kTextOnPicture, "scoreLab");

    m_signInBtn = new Button(QRectF((w - 74) / 2, m_scoreLab->bottom() + 18, 74, 30), header);
    m_signInBtn->setObjectName(u"signInBtn"_s);
    // The same background serves both states; only the title changes when showDetails disables the
    // button.
    m_signInBtn->setBackgroundImage(ImageLibrary::named(u"my_signIn"_s), Button::Normal);
    m_signInBtn->setBackgroundImage(ImageLibrary::named(u"my_signIn"_s), Button::Disabled);
    m_signInBtn->setTitle(u"签到"_s, Button::Normal);
    m_signInBtn->setTitle(u"已签到"_s, Button::Disabled);
    m_signInBtn->setTitleColor(Palette::kTitleText);
    m_signInBtn->setTitleFontSize(15);
    m_signInBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { signInBtnClick(); }));

    buildCountBand(header, kBackgroundHeight);
    return header;
}

void MyViewController::buildCountBand(View* header, double top)
{
    // The focus half's button takes kFocusTag and the fans half's kFocusTag + 1;
    // focusAndFansBtnClick tells them apart by that tag.
    auto* band = new FocusFansBand(top, kFocusTag, guardedCallback(this, [this](Button* button) { focusAndFansBtnClick(button); }), header);
    m_focusLabel = band->focusLabel();
    m_fansLabel = band->fansLabel();
    m_focusButton = band->focusButton();
    m_fansButton = band->fansButton();
}

void MyViewController::setFocusAndFansLabelAttributeWithLab(Label* label, const QString& title, const QString& count)
{
    FocusFansBand::setCount(label, title, count);
}

// Reads the session, not the last reply, so it shows whatever LoginInfo holds; an empty count is
// shown as "0".
void MyViewController::reloadUI()
{
    const LoginInfo& session = LoginInfo::sharedInstance();
    m_headImgView->setImageWithURL(session.headImgUrl(), ImageLibrary::imageNamed(u"User_Head_Default"_s));
    m_myName->setText(session.nickName());
    const auto count = [](const QString& text) { return text.isEmpty() ? u"0"_s : text; };
    setFocusAndFansLabelAttributeWithLab(m_focusLabel, u"关注"_s, count(session.focusCount()));
    setFocusAndFansLabelAttributeWithLab(m_fansLabel, u"粉丝"_s, count(session.fansCount()));
}

// Runs on every appearance, so returning from another page shows fresh counts and points.
void MyViewController::viewWillAppear(bool) { requestData(); }

// Without a session no request is sent: any HUD shown for this page is dismissed and a login
// prompt is shown instead.
void MyViewController::requestData()
{
    const QString session = LoginInfo::sharedInstance().session();
    if (session.isEmpty()) {
        MyTools::dismissHUDShownFor(this);
        MyTools::showTextHUDInView(MyTools::getMainWindow(), u"请登录"_s);
        return;
    }
    // The session takes the details even when the reply comes after the page has gone: that is
    // how a profile saved elsewhere reaches it. Only the page's own part waits for the page. A
    // reply that comes after a logout or another login belongs to nobody and writes nothing.
    auto showOnPage = m_requests.guard([this](const QJsonObject& details) { showDetails(details); });
    (void)NetworkManager::getRequestQueryUserInfoDetailsWithSe(
        session, u""_s, u""_s,
        [showOnPage, session](const ApiReply& reply) {
            // `session` is the value captured when the request was sent; a failed reply,
            // non-object data or a changed session ends here.
            if (!reply.isSuccess() || !reply.data().isObject() || !LoginInfo::isCurrentSession(session))
                return;
            const QJsonObject details = reply.data().toObject();
            // Saved first so that reloadUI, reached through showDetails, reads the new values from
            // the session.
            LoginInfo::loginSucceed(details);
            showOnPage(details);
        },
        m_requests.guardFailure({}, [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), u"加载失败"_s); }));
}

void MyViewController::showDetails(const QJsonObject& details)
{
    // Kept for the settings route opened from the last section.
    m_weixinId = idText(details, "weixinId"_L1);
    m_weiboId = idText(details, "weiboId"_L1);
    m_qqId = idText(details, "qqId"_L1);
    // A missing total shows nothing rather than a placeholder word.
    const QString points = JsonText::asSent(details, "userAllPoint"_L1);
    m_scoreLab->setText(u"累计积分："_s + points);
    reloadUI();
    // Only the text "1" disables the button, which then shows "已签到".
    if (JsonText::describe(details, "isSignIn"_L1) == "1"_L1)
        m_signInBtn->setEnabled(false);
}

void MyViewController::signInBtnClick()
{
    const QString session = LoginInfo::sharedInstance().session();
    // The award request is sent under the key "signIn"; a failure shows "签到失败".
    m_sends.send(
        u"signIn"_s, NetworkManager::getRequestGetAwardWithPointTypeId(u"1"_s, session), [this](const ApiReply& reply) { signInArrived(reply); },
        RequestFailure::reporting([](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), u"签到失败"_s); }));
}

// The server's message is shown whatever the outcome; on success the details are fetched again to
// refresh points and the sign-in state.
void MyViewController::signInArrived(const ApiReply& reply)
{
    MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
    if (reply.isSuccess())
        requestData();
}

// Goes on only when LoginInfo::isNeedLogin() returns true.
void MyViewController::editBarButtonClick()
{
    if (!LoginInfo::isNeedLogin())
        return;
    Router::open(Route::to(Destination::ProfileEditor), navigationController());
}

void MyViewController::focusAndFansBtnClick(Button* button)
{
    if (!LoginInfo::isNeedLogin())
        return;
    // The focus button maps to 0 and the fans button to 1.
    Router::open(Route::focusAndFans(button->tag() == kFocusTag ? 0 : 1, 0), navigationController());
}

// Section 0 pushes the message centre, section 1 opens one of three lists by row, and any other
// section opens settings with the saved account ids.
void MyViewController::goNextViewControllerWithIndexPath(const IndexPath& indexPath)
{
    NavigationController* navigation = navigationController();
    if (indexPath.section == 0) {
        if (navigation)
            navigation->pushViewController(new MessageViewController, true);
        return;
    }
    if (indexPath.section == 1) {
        // In the same order as the section 1 titles in m_dataArray: 星踪, 活动, 明星.
        static const Route lists[] = { Route::myStarTrace(0), Route::myActivity(0), Route::to(Destination::FollowedStars) };
        // A row outside 0 to 2 opens nothing.
        if (indexPath.row >= 0 && indexPath.row < 3)
            Router::open(lists[indexPath.row], navigation);
        return;
    }
    Router::open(Route::settings(m_weixinId, m_weiboId, m_qqId), navigation);
}

void MyViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int MyViewController::numberOfSectionsInTableView(TableView*) { return int(m_dataArray.size()); }

// value() gives an empty list for a section out of range, so such a section has 0 rows.
int MyViewController::numberOfRowsInSection(TableView*, int section) { return int(m_dataArray.value(section).size()); }

TableViewCell* MyViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Cast to MyCell because that class is registered under this identifier; a null result is
    // returned as it is.
    auto* cell = static_cast<MyCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    if (cell) {
        // value() gives an empty text for a position missing from either array.
        cell->refreshCellWithIconImg(m_imageArr.value(indexPath.section).value(indexPath.row),
            m_dataArray.value(indexPath.section).value(indexPath.row), m_dataArray, indexPath, true);
    }
    return cell;
}

double MyViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return MyCell::kRowHeight; }

// A 10-point gap above each section.
double MyViewController::heightForHeaderInSection(TableView*, int) { return 10; }

// A near-zero footer height, so sections are separated only by their headers.
double MyViewController::heightForFooterInSection(TableView*, int) { return 0.00000001; }

void MyViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected before the login check, so it never stays highlighted even when
    // nothing opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (LoginInfo::isNeedLogin())
        goNextViewControllerWithIndexPath(indexPath);
}
