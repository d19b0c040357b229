/*
 * Shows a grid of stars to follow, page by page, and follows the picked ones in one batch.
 * viewDidLoad builds the three-column grid, the shared header view and the bottom button, asks for
 * the first page, and installs a footer whose pull asks for the page after the rows held. A first
 * page that fails shows the no-network view. Tapping a head flips the record's pick and adds it to
 * or removes it from m_selectedItems, keyed by its position; the button is selected exactly while
 * any star is picked. The button sends the picked ids as one batch request through m_follow, whose
 * success posts the login notification and dismisses the screen.
 */
#include "stars/guide/StarGuideVC.h"

#include "core/chrome/NoNetworkView.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "stars/guide/AfterExitCollectionViewCell.h"

namespace {

constexpr double kHeadHeight = 155;
constexpr double kBottomHeight = 85;
const QString kListSlot = QStringLiteral("list");
const QString kLoginSucceed = QStringLiteral("LOGIN_SUCCEED_NOTIFICATION");

} // namespace

StarGuideVC::StarGuideVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("StarGuideVC"));
}

StarGuideVC::~StarGuideVC() = default;

void StarGuideVC::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    const double w = Screen::width();
    auto* layout = new CollectionViewFlowLayout;
    // The 100-point bottom inset lets the last row scroll clear of the 85-point bottom panel.
    layout->setSectionInset(QMarginsF(20, 0, 20, 100));
    // Three items share the width less 80 points: on a 375-wide screen each item is 98.33 wide and
    // 133.33 high, the extra 35 points holding the name.
    const double side = (w - 80) / 3;
    layout->setItemSize(QSizeF(side, side + 35));
    layout->setHeaderReferenceSize(QSizeF(w, kHeadHeight));
    m_starCollectionView = new CollectionView(QRectF(QPointF(0, 0), view()->frameSizeF()), layout, view());
    m_starCollectionView->setObjectName(QStringLiteral("starCollectionView"));
    m_starCollectionView->setBackgroundColor(Palette::kGreyPageBackground);
    m_starCollectionView->registerClass<AfterExitCollectionViewCell>(kCellID);
    m_starCollectionView->registerClass<CollectionReusableView>(CollectionView::elementKindSectionHeader, kHeadViewID);
    m_starCollectionView->setDataSource(this);
    m_starCollectionView->setDelegate(this);
    buildHeadView();
    buildBottomView();
    // The reply reads the footer through a null check, so it copes with the footer not being set
    // yet.
    requestData();
    m_starCollectionView->setRefreshFooter(new RefreshFooter(guardedCallback(this, [this] { loadMore(); })));
}

void StarGuideVC::buildHeadView()
{
    const double w = Screen::width();
    m_headView = new View(QRectF(0, 0, w, kHeadHeight));
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->setBackgroundColor(Palette::kGreyPageBackground);
    makeLabel(m_headView, QRectF(0, 48, w, 22),
        { .fontSize = 22, .color = Palette::kStrongTitleText, .alignment = Qt::AlignHCenter, .text = QStringLiteral("大家都在关注的明星") });
    makeLabel(m_headView, QRectF(0, 92, w, 15),
        { .fontSize = 15, .color = Palette::kDarkDetailText, .alignment = Qt::AlignHCenter, .text = QStringLiteral("请至少选择1个哦~") });
}

void StarGuideVC::buildBottomView()
{
    const double w = Screen::width();
    const double h = view()->frameHeight();
    m_bottomView = new View(QRectF(0, h - kBottomHeight, w, kBottomHeight), view());
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_bottomView->setBackgroundColor(Palette::kTranslucentPanel);
    m_followedBtn = new Button(QRectF(w / 2 - 70, kBottomHeight / 2 - 22.5, 140, 45), m_bottomView);
    m_followedBtn->setObjectName(QStringLiteral("followedBtn"));
    m_followedBtn->setBorderWidth(1);
    m_followedBtn->setCornerRadius(22.5);
    m_followedBtn->setTitle(QStringLiteral("立即追明星"));
    m_followedBtn->setTitleFontSize(18);
    m_followedBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { followedBtnClick(); }));
    // The button starts unselected, in its idle look.
    setFollowedBtnSelectedState(false);
}

void StarGuideVC::setFollowedBtnSelectedState(bool selected)
{
    m_followedBtn->setSelected(selected);
    const QColor color = selected ? Palette::kLinkTitle : Palette::kGuideButtonIdle;
    m_followedBtn->setBorderColor(color);
    // The title colours are tied to the button's states, so only the border colour has to be set
    // on each change.
    m_followedBtn->setTitleColor(Palette::kGuideButtonIdle, Button::Normal);
    m_followedBtn->setTitleColor(Palette::kLinkTitle, Button::Selected);
}

// ---- Loading -------------------------------------------------------------------------------------

void StarGuideVC::requestData()
{
    // Each request takes a new ticket for the list slot.
    const RequestTicket ticket = m_requests.renew(kListSlot);
    // This request passes the page size before the start row.
    ticket.keep(NetworkManager::getRequestQueryStarGuideWithSe(LoginInfo::sharedInstance().session(), QString::number(kPageSize),
        QString::number(m_startRow), ticket.guard([this](const ApiReply& reply) {
            RefreshFooter* footer = m_starCollectionView->refreshFooter();
            const std::optional<QJsonArray> page = reply.list();
            if (!page) {
                // Nothing came: a first page that failed offers a reload, a later one may be
                // pulled for again.
                endFooterRefreshing();
                if (m_starData.isEmpty())
                    showNoNetView(true);
                return;
            }
            // Any page that arrives hides the no-network view.
            showNoNetView(false);
            m_starData.append(reply.records<MyStarModel>());
            m_starCollectionView->reloadData();
            if (footer) {
                // A page shorter than 40 ends the list; a full page lets the footer ask again.
                if (page->size() < kPageSize)
                    footer->endRefreshingWithNoMoreData();
                else
                    footer->endRefreshing();
            }
        }),
        ticket.guardFailure([this] { endFooterRefreshing(); },
            [this](const HttpError&) {
                // An HTTP failure shows the no-network view only while no rows are held; for a
                // later page it only stops the footer.
                if (m_starData.isEmpty())
                    showNoNetView(true);
            }),
        NetworkManager::listOf<MyStarModel>()));
}

void StarGuideVC::loadMore()
{
    // The next page starts after the rows held: a page that failed or was refused is asked for
    // again, not skipped.
    m_startRow = int(m_starData.size());
    requestData();
}

void StarGuideVC::endFooterRefreshing()
{
    RefreshFooter* footer = m_starCollectionView ? m_starCollectionView->refreshFooter() : nullptr;
    // Only a footer that is refreshing is ended.
    if (footer && footer->isRefreshing())
        footer->endRefreshing();
}

void StarGuideVC::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

void StarGuideVC::reloadNetworkBtnClick()
{
    // The no-network view is shown only while no rows are held, so starting again at row 0 matches
    // the rows held.
    m_startRow = 0;
    requestData();
}

// ---- The grid ------------------------------------------------------------------------------------

int StarGuideVC::numberOfItemsInSection(CollectionView*, int) { return int(m_starData.size()); }

CollectionViewCell* StarGuideVC::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<AfterExitCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kCellID, indexPath));
    // An item outside the held records gets the cell back unfilled.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_starData.size())
        return cell;
    cell->setDelegate(this);
    // The cell keeps this index path and hands it back on a tap.
    cell->refreshDataWithModel(m_starData.at(indexPath.item()), indexPath);
    return cell;
}

CollectionReusableView* StarGuideVC::viewForSupplementaryElementOfKind(
    CollectionView* collectionView, const QString& kind, const IndexPath& indexPath)
{
    if (kind != CollectionView::elementKindSectionHeader)
        return nullptr;
    CollectionReusableView* header = collectionView->dequeueReusableSupplementaryViewOfKind(kind, kHeadViewID, indexPath);
    // The one header view is moved into whichever header view the grid gives, but only when it is
    // not already there; Qt hides a widget whose parent changes, so it is shown again.
    if (header && m_headView && m_headView->parentWidget() != header) {
        m_headView->setParent(header);
        m_headView->show();
    }
    return header;
}

// ---- Picking and following -----------------------------------------------------------------------

bool StarGuideVC::isFollowing() const { return !m_follow.isIdle(); }

void StarGuideVC::starHeadClick(const IndexPath& indexPath)
{
    const int item = indexPath.item();
    if (item < 0 || item >= m_starData.size())
        return;
    // The picks stand still while they are being followed: the batch sends what was picked then.
    if (isFollowing()) {
        // The cell already flipped its own mask on the tap; filling it again from the unchanged
        // record puts the mask back.
        if (auto* cell = qobject_cast<AfterExitCollectionViewCell*>(m_starCollectionView->cellForItemAtIndexPath(indexPath)))
            cell->refreshDataWithModel(m_starData.at(item), indexPath);
        return;
    }
    MyStarModel& star = m_starData[item];
    star.notHiden = !star.notHiden;
    // Picks are keyed by the item's position as text, with a copy of the record as the value.
    const QString key = QString::number(item);
    // A second tap on the same item removes its pick.
    if (m_selectedItems.contains(key))
        m_selectedItems.remove(key);
    else
        m_selectedItems.insert(key, star);
    setFollowedBtnSelectedState(!m_selectedItems.isEmpty());
}

void StarGuideVC::toLoginClick()
{
    Route login = Route::to(Destination::Login);
    login.presentation = Route::Presentation::Presented;
    Router::open(login, navigationController());
}

void StarGuideVC::followedBtnClick()
{
    // One batch at a time: a second tap while one runs would follow the same stars twice.
    if (isFollowing())
        return;
    // A selected button stands for at least one pick.
    if (!m_followedBtn->isSelected()) {
        MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("请至少选择1个明星！"));
        return;
    }
    QStringList ids;
    // The ids are joined with commas, as "12,34" for two picks.
    for (const MyStarModel& star : std::as_const(m_selectedItems))
        ids << star.starInfoId;
    batchAttentionStarRequestWithStarIds(ids.join(QLatin1Char(',')));
}

void StarGuideVC::batchAttentionStarRequestWithStarIds(const QString& starIds)
{
    const QString session = LoginInfo::sharedInstance().session();
    // The batch runs under an empty key, so isFollowing is true while it runs and blocks further
    // picks and taps on the button.
    m_follow.toggle(QString(), NetworkManager::getRequestBatchPayOrCancelAttentionStarWithSe(session, starIds),
        { .turn =
                [this](const QString&) {
                    // The picks are followed: the login is done.
                    NotificationCenter::defaultCenter()->postNotification(kLoginSucceed, this);
                    // The dismissal is skipped when the screen is already being dismissed.
                    if (!isBeingDismissed())
                        dismissViewController(true);
                },
            .answered = {},
            .failed = RequestFailure::reporting([this](const HttpError&) { MyTools::showTextHUDInView(view(), QStringLiteral("批量追星失败")); }) });
}
