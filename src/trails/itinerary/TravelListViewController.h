#pragma once

#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/DelegatePointer.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "trails/itinerary/TravelListViewControllerDelegate.h"
#include "trails/records/StarTravelModel.h"

#include <QList>
#include <QPointer>

class ApiReply;
#include "platform/ui/scroll/TableView.h"

// One month of a star's itinerary: every trip of the month on a time line, loaded through the
// pull-down when the list is first shown. A tap opens the trip's trail. The month shown first may
// report the star's latest trip to its delegate.
class TravelListViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit TravelListViewController(QObject* parent = nullptr);
    ~TravelListViewController() override;

    QString starID() const { return m_starID; }
    void setStarID(const QString& starID) { m_starID = starID; }
    // The month, "yyyy-MM".
    QString holdTime() const { return m_holdTime; }
    void setHoldTime(const QString& holdTime) { m_holdTime = holdTime; }
    // Not owned; a delegate that has gone is never called.
    TravelListViewControllerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(TravelListViewControllerDelegate* delegate) { m_delegate.reset(delegate); }

    // Asks for the month's trips from row `page`.
    void getTravelData();

    static constexpr int kPageSize = 1000;
    static QString pageName() { return QStringLiteral("行程列表页"); }

    TableView* travelTabView() const { return m_travelTabView.data(); }
    const QList<StarTravelModel>& travelAry() const { return m_travelAry; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void travelDataArrived(const ApiReply& reply);
    void travelDataLoadEnd();
    // Tells the delegate the trip the month leads with: the latest one not yet over.
    void reportFirstTravel();
    // The list shows what it holds and its pull-down ends.
    void endRefreshing();
    void layOutTable();

    QString m_starID;
    QString m_holdTime;
    DelegatePointer<TravelListViewControllerDelegate> m_delegate;
    QPointer<TableView> m_travelTabView;
    QList<StarTravelModel> m_travelAry;
    qint64 m_page = 0;
    RequestScope m_requests;
};
