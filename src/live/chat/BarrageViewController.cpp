/*
 * Shows a live room's chat: a table of BarrageModel rows loaded a page at a time, a toolbar whose
 * text view sends a new comment, and a transparent mask button over the list while the keyboard is
 * up, which dismisses the keyboard on a tap. Every list load goes through the one "list" slot of
 * m_requests, and sends go through m_sends, which is built on that same scope. m_page is a row
 * offset, not a page number: a pull-down sets it to zero and the footer sets it to the count of
 * rows held. A confirmed send is prepended to the rows locally.
 */
#include "live/chat/BarrageViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/comments/CommentCell.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/network/SingleSend.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "live/chat/BarrageToolbar.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/widgets/Button.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLabel>

namespace {

// Every list load renews this one slot of m_requests, so each page's ticket is taken under the
// same name.
const QString kListSlot = QStringLiteral("list");

} // namespace

BarrageViewController::BarrageViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("BarrageViewController"));
}

BarrageViewController::~BarrageViewController()
{
    // Ends any HUD keyed to this controller, then detaches the table so a table still alive does
    // not call back into a controller being destroyed.
    MyTools::dismissHUDShownFor(this);
    if (m_barrageTabView) {
        m_barrageTabView->setDataSource(nullptr);
        m_barrageTabView->setDelegate(nullptr);
    }
}

void BarrageViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("弹幕")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    // The keyboard observers are registered before the mask exists; their handlers check
    // m_maskBtn, so an early notification does nothing.
    observeKeyboard();

    // The table is built first because the toolbar is placed at the table's bottom.
    buildTable();
    // The mask covers everything above the toolbar's resting height and stays hidden until the
    // keyboard shows.
    auto* mask = new Button(QRectF(0, 0, Screen::width(), Screen::height() - BarrageToolbar::kHeight), view());
    mask->setObjectName(QStringLiteral("maskBtn"));
    mask->setBackgroundColor(Qt::transparent);
    mask->setHidden(true);
    mask->onTouchUpInside(guardedCallback(this, [this](Button*) { maskBtnClick(); }));
    m_maskBtn = mask;
    buildToolbar();

    // The spinner is shown over the main window but keyed to this controller, so endLoadData and
    // the destructor can dismiss it.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getBarrageData();
}

void BarrageViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Popped (or cut from the stack): a page or a send still on its way ends here, and so does
    // the spinner it showed.
    const NavigationController* navigation = navigationController();
    // Presenting another screen, or still being on the stack under a pushed one, means this screen
    // comes back, so nothing is cancelled.
    if (presentedViewController() || (navigation && navigation->viewControllers().contains(this)))
        return;
    m_requests.cancelAll();
    MyTools::dismissHUDShownFor(this);
}

void BarrageViewController::buildTable()
{
    // The list leaves room for the navigation bar and the toolbar's resting height; for example,
    // 812 high with a 64 bar and a 50 toolbar gives 698.
    const double height = Screen::height() - NavigationController::barHeight - BarrageToolbar::kHeight;
    auto* table = new TableView(QRectF(0, 0, Screen::width(), height), TableView::Style::Plain, view());
    m_barrageTabView = table;
    table->setObjectName(QStringLiteral("barrageTabView"));
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setTableFooterView(new View);
    table->registerClass<CommentCell>(cellID());
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // A pull-down restarts from offset zero; the held rows are cleared only once a non-empty
        // first page arrives.
        m_page = 0;
        getBarrageData();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // Loading more asks from the number of rows held: with 20 rows, the next request starts at
        // 20 for 10 more.
        m_page = m_barrageAry.size();
        getBarrageData();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
}

void BarrageViewController::buildToolbar()
{
    // The toolbar is placed at the table's bottom with a zero size, and its bottom as built
    // becomes the resting position that the keyboard handler later overwrites.
    auto* bar = new BarrageToolbar(QRectF(0, m_barrageTabView->bottom(), 0, 0), view());
    bar->setOriginalBottom(bar->bottom());
    bar->sendBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { sendBtnClick(); }));
    m_barrageToolbar = bar;
    // The list ends where the bar begins, however high the bar grows.
    connect(bar, &View::frameChanged, this, [this] { toolbarHeightChanged(); });
}

void BarrageViewController::toolbarHeightChanged()
{
    // For example, on a screen 812 high with a 64 bar, a toolbar grown to 80 leaves a list 668
    // high.
    if (m_barrageTabView && m_barrageToolbar)
        m_barrageTabView->setHeight(Screen::height() - NavigationController::barHeight - m_barrageToolbar->frameHeight());
}

// ---- Paging -------------------------------------------------------------------------------------

void BarrageViewController::getBarrageData()
{
    // Each load takes a new ticket on the list slot; the reply and failure callbacks run through
    // that ticket's guards, and the offset and page size are sent as decimal text.
    const RequestTicket ticket = m_requests.renew(kListSlot);
    ticket.keep(NetworkManager::getRequestForBarrageListWithLiveID(m_liveID, QString::number(m_page), QString::number(kPageSize),
        ticket.guard([this](const ApiReply& reply) { barrageDataArrived(reply); }),
        ticket.guardFailure([this] { endLoadData(false); }, [this](const HttpError&) { barrageDataFailed(); }),
        NetworkManager::listOf<BarrageModel>()));
}

void BarrageViewController::barrageDataArrived(const ApiReply& reply)
{
    // Rows count only on success with a non-empty list, so an empty or refused first page leaves
    // the old rows showing.
    const std::optional<QJsonArray> rows = reply.isSuccess() ? reply.nonEmptyList() : std::nullopt;
    if (rows) {
        // A pull-down replaces the rows only when it brings some.
        if (m_page == 0)
            m_barrageAry.clear();
        m_barrageAry.append(reply.records<BarrageModel>());
    }
    // A refused page shows the placeholder over the rows it keeps and leaves paging open.
    showNoNetView(!reply.isSuccess());
    // Paging ends only when a successful reply has no list or fewer than ten entries: 7 rows end
    // it, 10 keep the footer open, and a refused reply never ends it.
    const std::optional<QJsonArray> page = reply.list();
    endLoadData(reply.isSuccess() && (!page || page->size() < kPageSize));
}

void BarrageViewController::barrageDataFailed()
{
    // The placeholder shows over the rows already held, together with the shared failure toast.
    showNoNetView(true);
    MyTools::showTextHUDInView(view(), failureText());
}

void BarrageViewController::endLoadData(bool noMoreData)
{
    // The HUD is dismissed before the table check, so the spinner ends even when the table is
    // gone.
    MyTools::dismissHUDShownFor(this);
    if (!m_barrageTabView)
        return;
    m_barrageTabView->reloadData();
    m_barrageTabView->refreshHeader()->endRefreshing();
    RefreshFooter* footer = m_barrageTabView->refreshFooter();
    // Plain endRefreshing runs first, so the footer leaves its loading state before it is marked
    // as having no more data.
    footer->endRefreshing();
    if (noMoreData)
        footer->endRefreshingWithNoMoreData();
}

void BarrageViewController::showNoNetView(bool show)
{
    // Records whether the placeholder existed before the call; setShown creates it on demand
    // through m_noNetView.
    const bool made = m_noNetView;
    NoNetworkView::setShown(m_noNetView, show, view(), this);
    // The placeholder is sized only when just created, so it takes the table's height at that
    // moment and is not resized if the toolbar grows later.
    if (!made && m_noNetView) {
        // Over the list only: the input bar stays within reach.
        m_noNetView->setFrame(QRectF(0, 0, Screen::width(), m_barrageTabView->frameHeight()));
    }
}

void BarrageViewController::reloadNetworkBtnClick()
{
    // A retry from the placeholder reloads from the current offset, behind the same spinner as the
    // first load.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getBarrageData();
}

// ---- Sending ------------------------------------------------------------------------------------

void BarrageViewController::sendBtnClick()
{
    if (!m_barrageToolbar)
        return;
    // Only an entirely empty text is refused, with a toast, and nothing is sent.
    if (m_barrageToolbar->chatTextView()->text().isEmpty()) {
        MyTools::showTextHUDInView(view(), emptyText());
        return;
    }
    sendBarrage();
}

void BarrageViewController::sendBarrage()
{
    // Sent as typed, blanks and all; a tap while it runs sends nothing more.
    const QString content = m_barrageToolbar->chatTextView()->text();
    // A send begins only when send answers true, and only then is the spinner shown; the failure
    // pair dismisses the spinner and shows the failure toast.
    const bool sent
        = m_sends.send(QStringLiteral("barrage"), NetworkManager::getRequestForSendBarrageWithLiveID(m_liveID, content, QString(), QString()),
            [this, content](const ApiReply& reply) { barrageSent(reply, content); },
            { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), failureText()); } });
    if (sent)
        MyTools::showHUDInView(MyTools::getMainWindow(), this);
}

void BarrageViewController::barrageSent(const ApiReply& reply, const QString& content)
{
    // The spinner ends on any reply; a refused one leaves the text and the list as they were, so
    // the same text can be sent again.
    MyTools::dismissHUDShownFor(this);
    if (!reply.isSuccess() || !m_barrageToolbar)
        return;
    MyTools::showTextHUDInView(view(), sentText());
    const LoginInfo& session = LoginInfo::sharedInstance();
    TextView* text = m_barrageToolbar->chatTextView();
    // A local record is built from the sent text and the logged-in user's id, name and picture;
    // the comment ids stay empty, and the time is the device's current time formatted by
    // dateFormat.
    const QJsonObject local{ { QStringLiteral("liveCommentId"), QString() }, { QStringLiteral("reminderUserId"), QString() },
        { QStringLiteral("parentId"), QString() }, { QStringLiteral("content"), content },
        { QStringLiteral("createTime"), MyTools::dateFormat(QDateTime::currentDateTime()) }, { QStringLiteral("userId"), session.userID() },
        { QStringLiteral("nickName"), session.nickName() }, { QStringLiteral("headImg"), session.headImgUrl() } };
    // The record is prepended so the new comment shows at row zero without a request to the
    // server.
    m_barrageAry.prepend(BarrageModel::instanceFromDict(local));
    if (m_barrageTabView)
        m_barrageTabView->reloadData();
    // What was typed after the tap stays for the next send.
    text->setText(SingleSend::textLeftAfterSending(text->text(), content));
    // Dropping focus hides the keyboard, and the keyboard-will-hide observer then hides the mask.
    text->resignFirstResponder();
}

// ---- The keyboard -------------------------------------------------------------------------------

void BarrageViewController::observeKeyboard()
{
    // All three handlers reach the mask and toolbar only through guarded pointers and check them
    // first.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, KeyboardNotifications::keyboardWillShow, [this](const Notification&) {
        if (m_maskBtn)
            m_maskBtn->setHidden(false);
    });
    center->addObserver(this, KeyboardNotifications::keyboardWillHide, [this](const Notification&) {
        if (m_maskBtn)
            m_maskBtn->setHidden(true);
    });
    center->addObserver(
        this, KeyboardNotifications::keyboardWillChangeFrame, [this](const Notification& notification) { keyboardWillChangeFrame(notification); });
}

void BarrageViewController::keyboardWillChangeFrame(const Notification& notification)
{
    if (!m_barrageToolbar)
        return;
    const QRectF keyboard = notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    const double duration = notification.userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    // The keyboard's top in this screen's coordinates, which begin under the navigation bar.
    const double bottom = keyboard.top() - NavigationController::barHeight;
    const QPointer<BarrageToolbar> bar = m_barrageToolbar;
    // For example, a keyboard top at 476 with a 64 bar gives a bottom of 412, and a toolbar 50
    // high then animates to a top of 362.
    bar->setOriginalBottom(bottom);
    // The block holds a guarded copy of the toolbar, so it does nothing if the toolbar is
    // destroyed before it runs.
    Animation::animate(duration, [bar, bottom] {
        if (bar)
            bar->setTop(bottom - bar->frameHeight());
    });
}

void BarrageViewController::maskBtnClick()
{
    // A tap on the mask drops focus and hides the mask at once, without waiting for the
    // keyboard-will-hide notification.
    if (m_barrageToolbar)
        m_barrageToolbar->chatTextView()->resignFirstResponder();
    if (m_maskBtn)
        m_maskBtn->setHidden(true);
}

// ---- The rows -----------------------------------------------------------------------------------

int BarrageViewController::numberOfRowsInSection(TableView*, int) { return int(m_barrageAry.size()); }

TableViewCell* BarrageViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CommentCell*>(tableView->dequeueReusableCellWithIdentifier(cellID(), indexPath));
    // A row outside the list gets the dequeued cell unfilled, so nothing is read past the list.
    if (cell && indexPath.row >= 0 && indexPath.row < m_barrageAry.size())
        cell->setData(m_barrageAry.at(indexPath.row));
    return cell;
}

double BarrageViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // A row outside the list gets zero height; every other row asks CommentCell for the height its
    // barrage needs.
    if (indexPath.row < 0 || indexPath.row >= m_barrageAry.size())
        return 0;
    return CommentCell::getCellHeightByBarrage(m_barrageAry.at(indexPath.row));
}

void BarrageViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Selecting a row only clears its highlight, with animation.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
