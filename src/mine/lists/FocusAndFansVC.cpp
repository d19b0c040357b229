/*
 * Shows one user's follows or fans and lets the logged-in user follow or unfollow each listed
 * user. Each appearance asks again for the whole list. The follow toggle is marked before the
 * request, and that mark goes back to it with the reply through recordsReplaced. The table is made
 * only when the first list lands. A row's follow button runs through the shared toggle, which
 * calls turnFollow once the server confirms. A row tap opens that user's page.
 */
#include "mine/lists/FocusAndFansVC.h"

#include "content/stars/cells/MyStarCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"

#include <QJsonArray>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every list request goes out under this one slot name of the request scope.
const QString kListSlot = u"list"_s;

} // namespace

FocusAndFansVC::FocusAndFansVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(u"FocusAndFansVC"_s);
}

FocusAndFansVC::~FocusAndFansVC()
{
    MyTools::dismissHUDShownFor(this);
    if (!m_follow.isIdle())
        MyTools::dismissHUDShownFor(this);
    // The table is held through a QPointer, so it is touched only while it exists; clearing its
    // data source and delegate stops it calling back into this controller as it goes away.
    if (m_fFTableView) {
        m_fFTableView->setDataSource(nullptr);
        m_fFTableView->setDelegate(nullptr);
    }
}

void FocusAndFansVC::viewDidLoad() { loadNavigationBar(); }

void FocusAndFansVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    requestData();
}

void FocusAndFansVC::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    // The two flags pick one of four titles: viewType 0 is the logged-in user's own lists, and
    // type 0 is follows. For example, viewType 1 with type 1 takes the last branch, his fans.
    const bool own = m_viewType == 0;
    const bool follows = m_type == 0;
    const QString title = own ? (follows ? u"我关注的"_s : u"我的粉丝"_s) : (follows ? u"TA关注的"_s : u"TA的粉丝"_s);
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(title));
}

void FocusAndFansVC::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- The list -----------------------------------------------------------------------------------

void FocusAndFansVC::requestData()
{
    // The spinner is tied to this controller and goes on arrival or when a failed request ends.
    MyTools::showHUDInView(view(), this);
    const LoginInfo& session = LoginInfo::sharedInstance();
    // Own lists ask with the session's user id, others with the id the opener set. The list flag
    // sent is "1" for fans and "0" for follows.
    const QString owner = m_viewType != 0 ? m_userId : session.userID();
    const RequestTicket list = m_requests.renew(kListSlot);
    // The mark is taken before the request leaves and rides with its reply.
    const ServerToggle::Mark asked = m_follow.markReload();
    list.keep(NetworkManager::getRequestQueryUserAttentionListWithUserId(owner, session.session(), m_type != 0 ? u"1"_s : u"0"_s,
        list.guard([this, asked](const ApiReply& reply) { listArrived(reply, asked); }),
        list.guardFailure(
            [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), u"加载失败"_s); }),
        NetworkManager::listOf<MyStarModel>()));
}

void FocusAndFansVC::listArrived(const ApiReply& reply, ServerToggle::Mark asked)
{
    MyTools::dismissHUDShownFor(this);
    // A reply without a list keeps the rows and table as they were.
    if (!reply.list())
        return;
    // The new records replace the rows wholesale, and the toggle is then told the records changed
    // under the mark taken at request time.
    m_dataArr = reply.records<MyStarModel>();
    m_follow.recordsReplaced(asked);
    // The first call creates the table; later calls only reload it.
    tableView()->reloadData();
}

TableView* FocusAndFansVC::tableView()
{
    // Made with the first list had: until then the screen shows only its background.
    if (m_fFTableView)
        return m_fFTableView;
    // The table fills the screen below the navigation bar.
    auto* table = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_fFTableView = table;
    table->setObjectName(u"fFTableView"_s);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::kFollowListBackground);
    table->registerClass<MyStarCell>(QLatin1String(kCellIdentifier));
    table->setDataSource(this);
    table->setDelegate(this);
    table->show();
    return table;
}

// ---- Following ----------------------------------------------------------------------------------

void FocusAndFansVC::stateBtnClick(Button*, const MyStarModel& model)
{
    const QString userId = model.userId;
    // A tap for a user whose toggle is still on the wire is ignored, so each user has at most one
    // follow request running.
    if (m_follow.isRunning(userId))
        return;
    MyTools::showHUDInView(view(), this);
    // The tapped button is not flipped: by the answer its row may show another user. The record
    // the request was made for turns, and its row with it where shown.
    m_follow.toggle(userId, NetworkManager::getRequestPayOrCancelAttentionUserWithUserId(userId, LoginInfo::sharedInstance().session(), true),
        { .turn = [this](const QString& id) { turnFollow(id); },
            .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(this); },
            .failed = RequestFailure::ending([this] { MyTools::dismissHUDShownFor(this); }) });
}

void FocusAndFansVC::turnFollow(const QString& userId)
{
    // Every record with that id turns, not only the first.
    for (qsizetype row = 0; row < m_dataArr.size(); ++row) {
        MyStarModel& user = m_dataArr[row];
        if (user.userId != userId)
            continue;
        // The flag is read the model's way and written back as text. For example, "1" becomes "0",
        // and any value read as false becomes "1".
        user.ifMyAttention = MyStarModel::followFlag(user.ifMyAttention) ? u"0"_s : u"1"_s;
        // Before the table exists there are no cells to redraw; the records still turn.
        if (!m_fFTableView)
            continue;
        // The list has one section, so a record's index is its row in section 0.
        if (auto* cell = qobject_cast<MyStarCell*>(m_fFTableView->cellForRowAtIndexPath(IndexPath(0, int(row)))))
            cell->refreshDataWithModel(user, true);
    }
}

// ---- Table --------------------------------------------------------------------------------------

int FocusAndFansVC::numberOfRowsInSection(TableView*, int) { return int(m_dataArr.size()); }

TableViewCell* FocusAndFansVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MyStarCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier), indexPath));
    // A row outside the records gets the dequeued cell back unfilled.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_dataArr.size())
        return cell;
    // The cell's delegate is set here so its follow button reaches stateBtnClick.
    cell->setDelegate(this);
    cell->refreshDataWithModel(m_dataArr.at(indexPath.row), true);
    return cell;
}

double FocusAndFansVC::heightForRowAtIndexPath(TableView*, const IndexPath&) { return MyStarCell::kRowHeight; }

void FocusAndFansVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected first, even when it lies outside the records.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_dataArr.size())
        return;
    const MyStarModel& user = m_dataArr.at(indexPath.row);
    // One's own row opens nothing: the ids compare as texts, whether the server sent a number or not.
    if (user.userId == LoginInfo::sharedInstance().userID())
        return;
    // Both ids go to the route, so the friend page has his public number before its own profile
    // loads.
    Router::open(Route::friendPage(user.userId, user.userInfoId), navigationController());
}
