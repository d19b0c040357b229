#pragma once

#include "content/activities/records/ActivityModel.h"
#include "content/activities/records/JoinWayModel.h"
#include "content/news/records/NewsModel.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"
#include "content/trails/records/StarTrailDetailModel.h"
#include "content/trails/records/StarTrailModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "trails/detail/TraceDetailView.h"

#include <QList>
#include <QPointer>

#include <optional>

class ApiReply;

// The screen of one star trail. Openers create it, set its inputs and push it.
//
// It loads the trail's detail and shows it in a TraceDetailView; after every successful detail
// reply it asks at once for seven lists (performers, join channels, related news, the
// recommended trail and activity, highlights and the comments), whose replies arrive in any order
// and each fill their own block only. A failed detail shows the no-network page, whose button asks
// again. The user collects or uncollects the trail, shares it, writes and answers comments
// through the comment flow of detail screens (kind "1"), and moves on to the star's itinerary,
// the performer list, the map, the media, a channel's web page, news, another trail and an
// activity.
class TraceDetailViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit TraceDetailViewController(QObject* parent = nullptr);
    ~TraceDetailViewController() override;

    // The id of the trail to show.
    QString starTrailID() const { return m_starTrailID; }
    void setStarTrailID(const QString& starTrailID) { m_starTrailID = starTrailID; }
    // True only when opened from the search results; the detail request reports it.
    bool isSeachIn() const { return m_isSeachIn; }
    void setIsSeachIn(bool isSeachIn) { m_isSeachIn = isSeachIn; }

    // ---- State ---------------------------------------------------------------------------------
    // The trail as last received, changed locally by collecting; none before the first success.
    const std::optional<StarTrailDetailModel>& detailModel() const { return m_detailModel; }
    const QList<StarModel>& performerAry() const { return m_performerAry; }
    const QList<JoinWayModel>& joinWayAry() const { return m_joinWayAry; }
    const QList<NewsModel>& relatedNewsAry() const { return m_relatedNewsAry; }
    const QList<StarTrailModel>& recStarTrailAry() const { return m_recStarTrailAry; }
    const QList<ActivityModel>& recActivityAry() const { return m_recActivityAry; }
    const QList<HighlightsModel>& highlightsAry() const { return m_highlightsAry; }
    // The content view, shown from the first successful detail reply; null before (it is built,
    // hidden, while the first request is on its way).
    TraceDetailView* traceDetailView() const { return m_detailModel ? m_traceDetailView.data() : nullptr; }
    // The comment section; made when the screen's view loads.
    DetailCommentFlow* commentFlow() const { return m_commentFlow.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    // ---- Actions -------------------------------------------------------------------------------
    void requestData();
    void attentionBtnClick();
    void shareBtnClick();
    void locationBtnClick();
    void moreStarBtnClick();
    void moreHighlightsBtnClick();
    void reloadNetworkBtnClick() override;

    // ---- Replies -------------------------------------------------------------------------------
    // What each reply does to the screen. The screen's own requests end here; a caller that holds
    // replies already (the benchmark) hands them in the same way. A successful detail starts the
    // follow-up requests; `asked` is the collect toggle's mark taken when the detail was asked for.
    void detailDidArrive(const ApiReply& reply, ServerToggle::Mark asked = 0);
    void performersDidArrive(const ApiReply& reply);
    void joinWaysDidArrive(const ApiReply& reply);
    void relatedNewsDidArrive(const ApiReply& reply);
    void recStarTrailDidArrive(const ApiReply& reply);
    void recActivityDidArrive(const ApiReply& reply);
    void highlightsDidArrive(const ApiReply& reply);

    // The share title: "我分享了“<names>”的最新行程“<title>”" with the performers' names, or the
    // title alone without performers.
    static QString shareTitle(const QList<StarModel>& performers, const QString& title);
    static QString pageName() { return QStringLiteral("星踪详情页"); }

    // ---- The list tables' data source and delegate ---------------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void leftBarButtonItemClick();
    void showNoNetView(bool show);
    // The content view, built once and hidden until a detail shows in it.
    TraceDetailView* buildTraceDetailView();
    void attachActions(TraceDetailView* view);

    void requestFollowUps();
    void requestPerformers();
    void requestJoinWays();
    void requestRelatedNews();
    void requestRecStarTrail();
    void requestRecActivity();
    void requestHighlights();
    void performersDidLoad();
    void highlightsDidLoad();
    void turnCollect();

    QString m_starTrailID;
    bool m_isSeachIn = false;
    std::optional<StarTrailDetailModel> m_detailModel;
    QList<StarModel> m_performerAry;
    QList<JoinWayModel> m_joinWayAry;
    QList<NewsModel> m_relatedNewsAry;
    QList<StarTrailModel> m_recStarTrailAry;
    QList<ActivityModel> m_recActivityAry;
    QList<HighlightsModel> m_highlightsAry;
    QPointer<TraceDetailView> m_traceDetailView;
    QPointer<DetailCommentFlow> m_commentFlow;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
    ServerToggle m_collect{ m_requests };
};
