#pragma once

#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/RequestScope.h"
#include "live/LiveSubscriptions.h"
#include "live/records/LiveModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;
class Button;

// The live rooms ("星踪直播"), ten a page: upcoming, live and replayed rooms with their covers.
// An upcoming room can be subscribed from its row; a row opens its room. Both go through the one
// switch of each room, so a subscription changed inside the room shows in its row.
class LiveViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit LiveViewController(QObject* parent = nullptr);
    ~LiveViewController() override;

    static constexpr int kPageSize = 10;
    // A subscribe button's tag is its row plus this.
    static constexpr int kRssTagBase = 100;
    static QString cellID() { return QStringLiteral("LiveCellID"); }
    static QString failureText() { return QStringLiteral("网络不太稳定哟~"); }

    void getLiveData();
    void rssBtnClick(Button* button);
    void reloadNetworkBtnClick() override;

    const QList<LiveModel>& liveAry() const { return m_liveAry; }
    qint64 page() const { return m_page; }
    TableView* liveTabView() const { return m_liveTabView.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildTable();
    void liveDataArrived(const ApiReply& reply, qint64 page, LiveSubscriptions::Mark asked);
    void endLoadDataWithNoMore(bool noMore);
    // Ends what a load began: the HUD, the header's and the footer's refreshing.
    void endLoading();
    // The placeholder when no room is held, else the rows; answers whether rows show.
    bool showRowsOrPlaceholder();
    void showNoNetView(bool show);
    // Turns the subscription of the room's row over, wherever the row is now.
    void turnSubscription(const QString& liveInfoID);

    QList<LiveModel> m_liveAry;
    qint64 m_page = 0;
    QPointer<TableView> m_liveTabView;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
    LiveSubscriptions m_rss{ [this](const QString& liveInfoID) { turnSubscription(liveInfoID); } };
};
