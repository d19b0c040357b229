/*
 * Shows another user's profile as a grouped table. Its header holds a background picture with a
 * back button, the avatar, the name, follow and message buttons, and a band of focus and fans
 * counts. Below it is one section of three rows leading to that user's stars, trace and
 * activities. The navigation bar is hidden while the page is shown. The profile is fetched on
 * every viewWillAppear through requestData; profileArrived stores m_hisModel, and reloadUI fills
 * the header from it. A follow tap goes through m_follow, whose turn reloads the profile, so the
 * button state and counts always come from the server. The HUD belongs to the toggle and is
 * dismissed only once m_follow is idle.
 */
#include "mine/friend/FriendViewController.h"

#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "mine/page/FocusFansBand.h"
#include "mine/page/MyCell.h"
#include "platform/foundation/AttributedString.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCellIdentifier = u"friendTableViewCell"_s;
const QString kProfileSlot = u"profile"_s;
const QString kPlaceholderHead = u"User_Head_Default"_s;
constexpr double kButtonWidth = 80.5;
constexpr double kButtonHeight = 30;

// The header picture's height for a screen of width w: the picture's own proportions.
double backgroundHeight(double w) { return w * 152.32266 / 239; }

// A missing count shows as none.
QString countText(const QString& count) { return count.isEmpty() ? u"0"_s : count; }

// Gives a header button its shared look: a white 15-point title and the normal-state background
// image, named so it can be found by object name.
Button* headerButton(const QRectF& frame, QWidget* parent, const QString& title, const char* name)
{
    auto* button = new Button(frame, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setTitle(title, Button::Normal);
    button->setTitleColor(Qt::white);
    button->setTitleFontSize(15);
    button->setBackgroundImage(ImageLibrary::named(u"followHim_btn_normal"_s), Button::Normal);
    return button;
}

} // namespace

FriendViewController::FriendViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(u"FriendViewController"_s);
}

FriendViewController::~FriendViewController()
{
    // The HUD is only ever shown for a follow toggle, so it needs dismissing only while one is
    // still pending.
    if (!m_follow.isIdle())
        MyTools::dismissHUDShownFor(this);
    if (m_friendTableView) {
        m_friendTableView->setDataSource(nullptr);
        m_friendTableView->setDelegate(nullptr);
    }
}

void FriendViewController::viewDidLoad() { loadUI(); }

void FriendViewController::viewWillAppear(bool animated)
{
    // The bar hidden here is shown again in viewWillDisappear. The profile is fetched anew each
    // time the page appears, so follow and count changes made on other screens show up on return.
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    requestData();
}

void FriendViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void FriendViewController::loadUI()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    // A single section of three rows; m_imageArr holds the icons by row and must stay as long as
    // that section.
    m_titleArr = { { u"TA的明星"_s, u"TA的星踪"_s, u"TA的活动"_s } };
    m_imageArr = { u"icon_hisStar"_s, u"my_trace"_s, u"my_activity"_s };

    auto* table = new TableView(QRectF(QPointF(0, 0), view()->size()), TableView::Style::Grouped, view());
    m_friendTableView = table;
    table->setObjectName(u"friendTableView"_s);
    table->setTableHeaderView(buildHeaderView());
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->registerClass<MyCell>(kCellIdentifier);
    table->setDataSource(this);
    table->setDelegate(this);
}

View* FriendViewController::buildHeaderView()
{
    const double w = Screen::width();
    const double b = backgroundHeight(w);
    // The picture starts 20 points above the header, under where the status bar would be.
    auto* header = new View(QRectF(0, -20, w, b + FocusFansBand::kHeight - 20));
    m_headerView = header;
    header->setObjectName(u"headerView"_s);

    // The picture lies 20 points above the header's top, so it spans -20 to b - 20. Interaction is
    // enabled on it because the back, follow and message buttons are its children.
    auto* background = new ImageView(QRectF(0, -20, w, b), header);
    background->setObjectName(u"headerBackground"_s);
    background->setImage(ImageLibrary::named(u"bj_geren"_s));
    background->setUserInteractionEnabled(true);

    m_backButton = new Button(QRectF(0, 20, 40, 40), background);
    m_backButton->setObjectName(u"viewBackBtn"_s);
    m_backButton->setImage(ImageLibrary::named(u"friendView_back"_s), Button::Normal);
    m_backButton->onTouchUpInside(guardedCallback(this, [this](Button*) { viewBackBtnClick(); }));

    // A 60-point square centred across the width and scaled down with the screen: on a 375-point
    // screen its top is about 49. A corner radius of half its side, with clipping, makes it a
    // circle.
    m_headImgView = new ImageView(QRectF((w - 60) / 2, w * 31.229334 / 239, 60, 60), background);
    m_headImgView->setObjectName(u"headImgView"_s);
    m_headImgView->setBackgroundColor(Palette::kPicturePlaceholder);
    m_headImgView->setBorderWidth(1);
    m_headImgView->setBorderColor(Qt::white);
    m_headImgView->setCornerRadius(30);
    m_headImgView->setClipsToBounds(true);
    m_headImgView->setImage(ImageLibrary::named(kPlaceholderHead));

    m_myName = makeLabel(background, QRectF(0, m_headImgView->bottom() + 10, w, 20),
        { .fontSize = 18, .bold = false, .color = Palette::kMineNameText, .alignment = Qt::AlignHCenter, .name = "myName", .text = {} });

    const double nameBottom = m_myName->bottom();
    // Centres the 30-point buttons in the gap between the name and the picture's bottom, then
    // raises them by 5. For example, b = 239 and nameBottom = 139 give (239 - 139 - 30) / 2 + 139
    // - 5 = 169.
    const double buttonY = (b - nameBottom - kButtonHeight) / 2 + nameBottom - 5;
    // Two 80.5-point buttons with a 21-point gap make 182 points in total. Starting at w / 2 - 91
    // centres the pair on the screen.
    m_followHimBtn = headerButton(QRectF(w / 2 - 91, buttonY, kButtonWidth, kButtonHeight), background, u"+粉TA"_s, "followHimBtn");
    // The selected state shows "已粉" on its own background; reloadUI selects it from the profile's
    // isFollowed.
    m_followHimBtn->setTitle(u"已粉"_s, Button::Selected);
    m_followHimBtn->setBackgroundImage(ImageLibrary::named(u"followHim_btn_bg"_s), Button::Selected);
    m_followHimBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { followHimBtnClick(); }));
    m_sendToHimBtn
        = headerButton(QRectF(m_followHimBtn->frame().right() + 21, buttonY, kButtonWidth, kButtonHeight), background, u"发私信"_s, "sendToHimBtn");
    m_sendToHimBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { sendToHimBtnClick(); }));

    // The band starts at b - 20, which is the picture's bottom edge in header coordinates.
    buildCountBand(header, b - 20);
    return header;
}

void FriendViewController::buildCountBand(View* header, double top)
{
    // The focus button carries kFocusTag; focusAndFansBtnClick tells the two buttons apart by that
    // tag.
    auto* band = new FocusFansBand(top, kFocusTag, guardedCallback(this, [this](Button* button) { focusAndFansBtnClick(button); }), header);
    m_focusLabel = band->focusLabel();
    m_fansLabel = band->fansLabel();
    m_focusButton = band->focusButton();
    m_fansButton = band->fansButton();
}

void FriendViewController::setLabelAttributeWithLab(Label* label, const QString& title, const QString& count)
{
    FocusFansBand::setCount(label, title, count);
}

void FriendViewController::reloadUI()
{
    // Before any profile has arrived, the header keeps its placeholder avatar, empty name and
    // unselected follow button.
    if (!m_hisModel)
        return;
    m_headImgView->setImageWithURL(m_hisModel->headImgUrl, ImageLibrary::imageNamed(kPlaceholderHead));
    m_myName->setText(m_hisModel->nickName);
    m_followHimBtn->setSelected(m_hisModel->isFollowed());
    setLabelAttributeWithLab(m_focusLabel, u"关注"_s, countText(m_hisModel->focusCount));
    setLabelAttributeWithLab(m_fansLabel, u"粉丝"_s, countText(m_hisModel->fansCount));
}

// ---- The profile --------------------------------------------------------------------------------

void FriendViewController::requestData()
{
    const RequestTicket profile = m_requests.renew(kProfileSlot);
    // The mark is taken before the request goes out and handed back to m_follow when this profile
    // arrives.
    const ServerToggle::Mark asked = m_follow.markReload();
    profile.keep(NetworkManager::getRequestQueryUserInfoDetailsWithSe(LoginInfo::sharedInstance().session(), m_userId,
        m_userInfoId.isNull() ? u""_s : m_userInfoId, profile.guard([this, asked](const ApiReply& reply) { profileArrived(reply, asked); }),
        profile.guardFailure([this] {
            // A failed profile load clears the spinner only if no follow toggle is still waiting
            // for it.
            if (m_follow.isIdle())
                MyTools::dismissHUDShownFor(this);
        })));
}

void FriendViewController::profileArrived(const ApiReply& reply, ServerToggle::Mark asked)
{
    // The spinner is the follow toggle's: it goes once no toggle waits any more.
    if (m_follow.isIdle())
        MyTools::dismissHUDShownFor(this);
    // A failed or non-object reply keeps the previous profile and header unchanged.
    if (!reply.isSuccess() || !reply.data().isObject())
        return;
    m_hisModel = HisInfoDetailModel::instanceFromDic(reply.data());
    m_follow.recordsReplaced(asked);
    reloadUI();
}

// ---- Actions ------------------------------------------------------------------------------------

void FriendViewController::viewBackBtnClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void FriendViewController::followHimBtnClick()
{
    // The page has a single toggle under the null key; taps while it runs are ignored.
    if (m_follow.isRunning(QString()))
        return;
    MyTools::showHUDInView(view(), this);
    // The button and the counts come from the profile loaded again, never from a local flip.
    m_follow.toggle(QString(), NetworkManager::getRequestPayOrCancelAttentionUserWithUserId(m_userId, LoginInfo::sharedInstance().session(), true),
        { .turn = [this](const QString&) { requestData(); },
            .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(this); },
            .failed = RequestFailure::ending([this] { MyTools::dismissHUDShownFor(this); }) });
}

void FriendViewController::sendToHimBtnClick()
{
    // Type 0 opens the private chat with this user. Before the profile arrives, the chat is given
    // a null name.
    Router::open(Route::feedback(0, m_userId, m_hisModel ? m_hisModel->nickName : QString()), navigationController());
}

void FriendViewController::focusAndFansBtnClick(Button* button)
{
    if (!LoginInfo::isNeedLogin())
        return;
    // The focus button opens the first list, index 0, and the fans button the second.
    Router::open(Route::focusAndFans(button->tag() == kFocusTag ? 0 : 1, 1, m_userId), navigationController());
}

// Prefers the id set by the opener and falls back to the loaded profile's. It stays empty until
// one of them is known.
QString FriendViewController::knownUserInfoId() const
{
    if (!m_userInfoId.isEmpty())
        return m_userInfoId;
    return m_hisModel ? m_hisModel->userInfoId : QString();
}

// ---- Rows ---------------------------------------------------------------------------------------

int FriendViewController::numberOfSectionsInTableView(TableView*) { return int(m_titleArr.size()); }

// value() returns an empty list for an unknown section, which gives 0 rows.
int FriendViewController::numberOfRowsInSection(TableView*, int section) { return int(m_titleArr.value(section).size()); }

TableViewCell* FriendViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MyCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    // value() yields an empty icon or title instead of failing on an index outside the arrays.
    if (cell)
        cell->refreshCellWithIconImg(
            m_imageArr.value(indexPath.row), m_titleArr.value(indexPath.section).value(indexPath.row), m_titleArr, indexPath, true);
    return cell;
}

double FriendViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return MyCell::kRowHeight; }

double FriendViewController::heightForHeaderInSection(TableView*, int) { return 10; }

double FriendViewController::heightForFooterInSection(TableView*, int) { return 0.00000001; }

void FriendViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    NavigationController* navigation = navigationController();
    // Only the row is checked, since the table has a single section.
    switch (indexPath.row) {
    case 0: {
        // Without his number the star list would name nobody, and an empty number means one's own
        // list: the row waits for the profile.
        const QString userInfoId = knownUserInfoId();
        if (!userInfoId.isEmpty())
            Router::open(Route::to(Destination::FollowedStars, userInfoId), navigation);
        break;
    }
    case 1:
        Router::open(Route::myStarTrace(1, m_userId), navigation);
        break;
    case 2:
        Router::open(Route::myActivity(1, m_userId), navigation);
        break;
    default:
        break;
    }
}
