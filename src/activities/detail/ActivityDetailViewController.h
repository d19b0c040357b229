#pragma once

#include "activities/detail/ActivityDetailView.h"
#include "activities/records/ActDetailModel.h"
#include "activities/records/AwardsModel.h"
#include "content/activities/records/JoinWayModel.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/StarModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

#include <memory>

class ApiReply;

// The screen of one activity, opened by its id. Openers create it, set activityID and push it.
//
// It loads the activity's detail and shows it in an ActivityDetailView; after every successful
// detail reply it asks at once for five lists (channels, performers, highlights, prize winners
// and the first page of comments), whose replies arrive in any order and each fill their own
// block. A new detail request silences the lists still on their way from the one before. A failed
// detail shows the no-network page, whose button asks again. A finished payment or free join
// ("PAY_FINISH") loads the whole screen again. The user joins (the apply form), opens the map,
// the performers, a star's itinerary, the highlights and a ticket channel's page, and writes,
// answers, collects and shares through the comment flow of detail screens (kind "0").
class ActivityDetailViewController : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit ActivityDetailViewController(QObject* parent = nullptr);
    ~ActivityDetailViewController() override;

    QString activityID() const { return m_activityID; }
    void setActivityID(const QString& activityID) { m_activityID = activityID; }

    // ---- State ---------------------------------------------------------------------------------
    // The record of the last successful detail reply; the apply form gets this same object.
    const std::shared_ptr<ActDetailModel>& actDetailModel() const { return m_actDetailModel; }
    const QList<StarModel>& performerAry() const { return m_performerAry; }
    const QList<AwardsModel>& awardsAry() const { return *m_awardsAry; }
    const QList<JoinWayModel>& joinWayAry() const { return m_joinWayAry; }
    const QList<HighlightsModel>& highlightsAry() const { return m_highlightsAry; }
    // The body view, made with the first successful detail reply; null before.
    ActivityDetailView* activityDetailView() const { return m_activityDetailView.data(); }
    // The comment section; made when the screen's view loads.
    DetailCommentFlow* commentFlow() const { return m_commentFlow.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    // ---- Requests ------------------------------------------------------------------------------
    // Loads the detail again from scratch: the comments from the first page, the lists of an
    // earlier load dropped.
    void getActivityDetailData();
    void getJoinWayData();
    void getPerformerData();
    void getHighlightsData();
    void getAwardsData();
    void performerReloadDataEnd();

    // ---- The comment flow's operations, forwarded --------------------------------------------
    void getCommentList();
    void commentReloadDataEnd();
    void publishComment();
    void attentionNews();
    void commentBtnClick();
    void headBtnClick(int tag);
    void shareBtnClick();
    void keyboardWillHide();

    // ---- Taps ----------------------------------------------------------------------------------
    void joinBtnClick();
    void locationBtnClick();
    void moreStarBtnClick();
    void moreHighlightsBtnClick();
    void reloadNetworkBtnClick() override;

    // "我想参加“<names>”的活动“<title>”" with the performers' names joined by "、", or the title
    // alone without performers.
    static QString shareTitle(const QList<StarModel>& performers, const QString& title);
    // What follows the title in the shared text, and the share sheet's own text.
    static QString shareSlogan();
    static QString pageName() { return QStringLiteral("活动详情页"); }

    // ---- The channel table's data source and delegate --------------------------------------------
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
    void detailDidArrive(const ApiReply& reply, ServerToggle::Mark asked);
    void showNoNetView(bool show);
    ActivityDetailView* ensureActivityDetailView();
    void attachActions(ActivityDetailView* view);
    void cancelFollowUps();
    DetailCommentFlow::ShareSource shareSource() const;

    QString m_activityID;
    std::shared_ptr<ActDetailModel> m_actDetailModel;
    QList<StarModel> m_performerAry;
    // Shared with the record once winners have come.
    std::shared_ptr<QList<AwardsModel>> m_awardsAry = std::make_shared<QList<AwardsModel>>();
    QList<JoinWayModel> m_joinWayAry;
    QList<HighlightsModel> m_highlightsAry;
    QPointer<ActivityDetailView> m_activityDetailView;
    QPointer<DetailCommentFlow> m_commentFlow;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
};
