#pragma once

#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegate.h"
#include "trails/itinerary/TravelListViewControllerDelegate.h"
#include "trails/records/StarCalendarModel.h"
#include "trails/records/StarTravelModel.h"

#include <QList>
#include <QPointer>

#include <optional>

class ApiReply;
#include "core/chrome/NoNetworkView.h"
class TravelListViewController;
#include "trails/itinerary/TravelView.h"

// A star's itinerary: the months in which the star has trips as a snapping strip of three months
// across, one page per month below it (each a month list, loaded when first shown), the star's
// latest trip above the strip when the calendar reaches this month or later, and a follow bar.
// Openers create it, set the star's id, name and head picture and push it.
class TravelViewController : public ViewController,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate,
                             public NoNetworkViewDelegate,
                             public TravelListViewControllerDelegate
{
    Q_OBJECT
public:
    explicit TravelViewController(QObject* parent = nullptr);
    ~TravelViewController() override;

    QString starID() const { return m_starID; }
    void setStarID(const QString& starID) { m_starID = starID; }
    // Shown in the title ("<name>的行程"), the follow bar and the share title.
    QString starName() const { return m_starName; }
    void setStarName(const QString& starName) { m_starName = starName; }
    // The star's head picture, the image of a shared itinerary.
    QString starHeadURL() const { return m_starHeadURL; }
    void setStarHeadURL(const QString& starHeadURL) { m_starHeadURL = starHeadURL; }

    // ---- State ---------------------------------------------------------------------------------
    // The months with a blank record at each end; empty until a calendar with months arrived.
    const QList<StarCalendarModel>& calendarAry() const { return m_calendarAry; }
    QString currentMonth() const { return m_currentMonth; }
    // The month shown; "0" until the calendar has loaded.
    QString selectedCalendar() const { return m_selectedCalendar; }
    bool hasNewTravel() const { return m_hasNewTravel; }
    std::optional<StarTravelModel> lastTravel() const { return m_lastTravel; }
    QString shareURL() const { return m_shareURL; }
    // Null until the first month has been chosen.
    TravelView* travelView() const { return m_travelView.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }
    // The month lists, in calendar order.
    QList<TravelListViewController*> monthLists() const;

    // ---- Actions -------------------------------------------------------------------------------
    void getCalendarData();
    // Opens the latest trip; nothing before a trip is known.
    void headBtnClick();
    void attentionBtnClick();
    void rightBarButtonItemClick();
    void reloadNetworkBtnClick() override;
    void travelListViewControllerGetFirstTravel(TravelListViewController* list, const StarTravelModel& travel) override;

    // ---- The month strip -----------------------------------------------------------------------
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    // The pages: a page that came to rest shows its month.
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    static QString failureText() { return QStringLiteral("网络不太稳定哟~"); }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();
    void calendarDataArrived(const ApiReply& reply);
    // The months once they are there; without them a notice and the no-network view.
    void showCalendar();
    void addChildControllers();
    void getLatelyTravelCalendar();
    void buildTravelView();
    void getChildController(int month, bool isNewTravel);
    void queryStarWhetherOrNotFocused();
    // The follow bar shows the other state: the server took a follow or an unfollow.
    void turnFollowBar();
    void showNoNetView(bool show);
    void share(const QImage& image);

    QString m_starID;
    QString m_starName;
    QString m_starHeadURL;
    QList<StarCalendarModel> m_calendarAry;
    QString m_currentMonth;
    QString m_selectedCalendar = QStringLiteral("0");
    bool m_hasNewTravel = false;
    std::optional<StarTravelModel> m_lastTravel;
    QString m_shareURL;
    QPointer<TravelView> m_travelView;
    QPointer<NoNetworkView> m_noNetView;
    QList<QPointer<TravelListViewController>> m_monthLists;
    RequestScope m_requests;
    ServerToggle m_follow{ m_requests };
};
