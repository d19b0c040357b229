#pragma once

#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "trails/filter/TrailFilterCondition.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/records/AreaCityModel.h"
#include "trails/records/AreaProvinceModel.h"
#include "content/trails/records/StarTrailModel.h"

#include <QList>
#include <QPointer>

#include <optional>

#include "trails/filter/AllStarTrailFilterController.h"
class ApiReply;
class TableView;

// All star trails that match one filter condition, ten a page, each further page appended at the
// bottom. The filter panel above the list (AllStarTrailFilterController) offers a time, a
// category or an area (a province, or a city of it); only one condition is in force at a time,
// and the list's section header names it. A tap on a trail opens its detail screen.
//
// Only the latest list request is answered on screen: a reply for an earlier filter or page is
// not shown, even when it was already in when the user moved on.
class AllStarTrailViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AllStarTrailViewController(QObject* parent = nullptr);
    ~AllStarTrailViewController() override;

    // The opener's category, set before the screen shows: "24" today's picks, "25" the hot trails.
    // Afterwards the category filter in force (empty for none).
    QString typeID() const { return m_typeID; }
    void setTypeID(const QString& typeID) { m_typeID = typeID; }

    // ---- The list ------------------------------------------------------------------------------
    // Asks for the trails of the current filter from row `page`.
    void loadStarTrailListData();
    // Clears every filter and the trails held; the list restarts from its first row.
    void resettingFilterCondition();
    // Clears every filter, then names the new condition in the header.
    void reelectFilterCondition(const QString& condition);
    // Puts a condition chosen in the filter panel in force and asks for its first page.
    void applyFilterCondition(const TrailFilterCondition& condition);

    // ---- State ---------------------------------------------------------------------------------
    AllStarTrailView* allStarTrailView() const { return m_allStarTrailView.data(); }
    AllStarTrailFilterController* filterPanel() const { return m_filterPanel.data(); }
    const QList<StarTrailModel>& starTrailAry() const { return m_starTrailAry; }
    quint64 page() const { return m_page; }
    QString dateID() const { return m_dateID; }
    std::optional<AreaProvinceModel> selectedProvince() const { return m_selectedProvince; }
    std::optional<AreaCityModel> selectedCity() const { return m_selectedCity; }
    // The header's text; none shows "所有星踪".
    std::optional<QString> condition() const { return m_condition; }

    static constexpr int kPageSize = 10;

    // A list reply for rows from `page`, as the screen's own request hands it on; a caller that
    // holds a reply already (the benchmark) hands it in the same way.
    void starTrailListDidArrive(const ApiReply& reply, quint64 page);

    // ---- The trail list's data source and delegate ---------------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();
    void setUpNavigationBar();
    void setUpLists();
    void clearFilterState();
    void loadStarTrailListDataEnd();
    void starTrailListDidFail();
    void openTrail(int row);

    QPointer<AllStarTrailView> m_allStarTrailView;
    QPointer<AllStarTrailFilterController> m_filterPanel;
    QList<StarTrailModel> m_starTrailAry;
    quint64 m_page = 0;
    std::optional<AreaProvinceModel> m_selectedProvince;
    std::optional<AreaCityModel> m_selectedCity;
    std::optional<QString> m_condition;
    QString m_typeID;
    QString m_dateID;
    RequestScope m_requests;
};
