#pragma once

#include "content/activities/records/ActivityModel.h"
#include "content/news/records/NewsModel.h"
#include "content/news/records/NewsTypeModel.h"
#include "content/stars/records/StarModel.h"
#include "content/trails/records/StarTrailModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/navigation/Route.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "core/records/RecommendModel.h"
#include "home/FeedLoad.h"
#include "home/banner/POILoopScrollViewDelegate.h"
#include "home/feeds/StarTrailView.h"
#include "platform/foundation/DispatchGroup.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Button.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class ApiReply;
class POILoopScrollView;

// The home screen, root of the first tab: three feeds side by side on one paged scroll view, the
// news "星闻" (page 0), the star trails "星踪" (page 1, shown first, only for a logged-in user) and
// the activities "活动" (page 2). Title buttons and swipes switch the page; a feed loads the first
// time its page shows, and again after a load that brought nothing. One placeholder serves the
// three pages. Banners, cards and rows open what their records name through the routing here.
class HomeViewController : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public POILoopScrollViewDelegate,
                           public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit HomeViewController(QObject* parent = nullptr);
    ~HomeViewController() override;

    static inline const QString kLoginSucceed = QStringLiteral("LOGIN_SUCCEED_NOTIFICATION");
    static inline const QString kPageName = QStringLiteral("首页");
    static constexpr int kNewsTag = 100;
    static constexpr int kStarTrailTag = 101;
    static constexpr int kActivityTag = 102;

    // ---- The frame ---------------------------------------------------------------------------
    ScrollView* bgScrollView() const { return m_bgScrollView; }
    View* navItemTitleView();
    Button* tagBtn() const { return m_tagBtn; }
    Button* titleButton(int tag) const;
    View* cursorView() const { return m_cursorView; }
    NoNetworkView* noNetViewIfMade() const { return m_noNetView.data(); }
    NoNetworkView* noNetView();
    void btnClick(Button* button);
    void showNoNetView(bool show);
    void reloadNetworkBtnClick() override;
    void loginSucceedNotificat();

    void transitionsToDetail(const RecommendModel& model);
    void goToNewsDetail(const QString& newsID);
    void goToStarTrailDetail(const QString& starTrailID);
    void gotoActivityDetail(const QString& activityID);
    void goToLiveDetail(const QString& liveID);
    void gotoTravelVCByID(const QString& starID, const QString& starName, const QString& starHeadImgURL);
    void leftBarButtonItemClick();
    void rightBarButtonItemClick();

    // ---- The star-trail feed -----------------------------------------------------------------
    StarTrailView* starTrailView();
    StarTrailView* starTrailViewIfMade() const { return m_starTrailView.data(); }
    void loadStarTrailData();
    void advPhotosScrllow(const QList<RecommendModel>& records);
    std::shared_ptr<DispatchGroup> starTrailLoadGroup() const { return m_starTrailLoad ? m_starTrailLoad->group : nullptr; }
    const QList<RecommendModel>& starTrailFocalAry() const { return m_starTrailFocalAry; }
    const QList<StarModel>& hardStarAry() const { return m_hardStarAry; }
    const QList<RecommendModel>& historyStarTrailAry() const { return m_historyStarTrailAry; }
    const QList<StarTrailModel>& todaySatrTrailAry() const { return m_todaySatrTrailAry; }
    const QList<StarTrailModel>& hotStarTrailAry() const { return m_hotStarTrailAry; }
    const std::optional<StarTrailModel>& latelySatrTrailModel() const { return m_latelySatrTrailModel; }
    QString todaySatrTrailCount() const { return m_todaySatrTrailCount; }
    const QStringList& starTrailTitleAry() const { return m_starTrailTitleAry; }
    // The title of the today section: the title, and the count in brackets when there is one.
    QString todaySectionTitle() const;

    void sectionBgBtnClick(Button* button);
    void hardStarBtnClick(Button* button);
    void historyStarTrailBtnClick(Button* button);
    void moreBtnClick();
    void starBtnClick();
    void starTrailBtnClick();

    // ---- The news and activity feeds ---------------------------------------------------------
    TableView* newsTabView();
    TableView* newsTabViewIfMade() const { return m_newsTabView.data(); }
    TableView* activityTabView();
    TableView* activityTabViewIfMade() const { return m_activityTabView.data(); }
    void loadNewsData();
    void getNewsListData();
    void getActivityListData();
    // A page of the activity feed has been answered: its spinners end and the list, or the
    // placeholder of an empty one, shows.
    void endLoadActivityData();
    // What an activity request began (the loading spinner, a pull) ends.
    void endActivityRequest();
    void showActivityData();
    void joinBtnClick();
    void newsCategoryBtnClick(Button* button);
    std::shared_ptr<DispatchGroup> newsLoadGroup() const { return m_newsLoad ? m_newsLoad->group : nullptr; }
    const QList<RecommendModel>& newsFocalAry() const { return m_newsFocalAry; }
    const QList<NewsTypeModel>& newsTypeAry() const { return m_newsTypeAry; }
    const QList<NewsTypeModel>& newsAllTypeAry() const { return m_newsAllTypeAry; }
    const QList<NewsModel>& newsAry() const { return m_newsAry; }
    const QList<ActivityModel>& activityAry() const { return m_activityAry; }
    qint64 newsPage() const { return m_newsPage; }
    qint64 activityPage() const { return m_activityPage; }

    // ---- Tables, scroll views and the banner -------------------------------------------------
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void loopScrollViewDidSelectWithIndex(POILoopScrollView* view, qint64 index) override;
    void loopScrollViewDidCurrentPageChangedWithPage(POILoopScrollView* view, qint64 page) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    TableView* starTrailTable() const;
    bool isTabLoaded(int tag) const;
    void loadTab(int tag);
    void openRoute(const Route& route);

    using RequestBuilder = std::function<ReadTask(std::function<void(const ApiReply&)>, RequestFailure)>;
    void sendInLoad(const std::shared_ptr<FeedLoad>& load, const RequestBuilder& builder, std::function<void(const ApiReply&)> fill,
        const RequestFailure& failed = {}, std::function<void()> ended = {}, const PageTicket* page = nullptr);

    // The star-trail feed.
    void getRecommendSatrTrailsData();
    void hardStarData();
    void historyStarTrailData();
    void getLatelySatrTrailData();
    // The latest-trip card is the account's own: another account, or none, shows no card.
    void dropLatestTripOfAnotherAccount();
    void getTodaySatrTrailData();
    void getHotSatrTrailData();
    // An empty feed shows the no-network page only when its load was answered in full.
    void finishStarTrailLoad(const std::shared_ptr<FeedLoad>& load);
    int starTrailRows(int section) const;
    double starTrailRowHeight(const IndexPath& indexPath) const;
    double starTrailHeaderHeight(int section) const;
    double starTrailFooterHeight(int section) const;
    TableViewCell* starTrailCell(TableView* tableView, const IndexPath& indexPath);
    QWidget* starTrailHeader(TableView* tableView, int section);
    void selectStarTrailRow(const IndexPath& indexPath);

    // The news and activity feeds.
    void getRecommendNewsData();
    void getNewsTypeData();
    void channelsDidArrive(const ApiReply& reply);
    void finishNewsLoad(const std::shared_ptr<FeedLoad>& load);
    void newsPageDidArrive(const ApiReply& reply, qint64 offset);
    void endNewsPage(qint64 offset);
    void activityPageDidArrive(const ApiReply& reply, qint64 offset);
    int newsRows(int section) const;
    double newsRowHeight(const IndexPath& indexPath) const;
    TableViewCell* newsCell(TableView* tableView, const IndexPath& indexPath);
    void selectNewsRow(const IndexPath& indexPath);
    TableViewCell* activityCell(TableView* tableView, const IndexPath& indexPath);

    RequestScope m_requests;
    ListPages m_newsPages;
    ListPages m_activityPages;

    QPointer<ScrollView> m_bgScrollView;
    QPointer<View> m_navItemTitleView;
    std::array<Button*, 3> m_titleButtons{};
    QPointer<Button> m_tagBtn;
    QPointer<View> m_cursorView;
    QPointer<NoNetworkView> m_noNetView;
    QPointer<StarTrailView> m_starTrailView;
    QPointer<TableView> m_newsTabView;
    QPointer<TableView> m_activityTabView;

    QStringList m_starTrailTitleAry;
    QList<RecommendModel> m_starTrailFocalAry;
    QList<StarTrailModel> m_todaySatrTrailAry;
    QList<StarModel> m_hardStarAry;
    QList<RecommendModel> m_historyStarTrailAry;
    QList<StarTrailModel> m_hotStarTrailAry;
    std::optional<StarTrailModel> m_latelySatrTrailModel;
    // The session the latest trip was asked with.
    QString m_latelySatrTrailSession;
    QString m_todaySatrTrailCount;
    QList<RecommendModel> m_newsFocalAry;
    QList<NewsTypeModel> m_newsTypeAry;
    QList<NewsTypeModel> m_newsAllTypeAry;
    QList<NewsModel> m_newsAry;
    QList<ActivityModel> m_activityAry;
    std::shared_ptr<FeedLoad> m_starTrailLoad;
    std::shared_ptr<FeedLoad> m_newsLoad;
    qint64 m_newsPage = 0;
    qint64 m_activityPage = 0;
    // Activity requests on their way; those cancelled with the screen's requests end here.
    int m_activityRequests = 0;
};
