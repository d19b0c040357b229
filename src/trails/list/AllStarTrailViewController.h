#pragma once

#include "platform/net/DataTask.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/records/AreaCityModel.h"
#include "trails/records/AreaProvinceModel.h"
#include "trails/records/StarTrailCategoryModel.h"
#include "trails/records/StarTrailDateModel.h"
#include "trails/records/StarTrailModel.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <optional>

class TableView;

// All star trails that match one filter condition, ten a page, each further page appended at the
// bottom. The filter bar above the list offers a time, a category or an area (a province, or a
// city of it); only one condition is in force at a time, and the list's section header names it.
// A tap on a trail opens its detail screen.
//
// Replies are matched to the state they were asked for: a list reply for an earlier filter or
// page, and a city list for a province that is no longer chosen, are not shown.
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

    // ---- The filter panel ----------------------------------------------------------------------
    void loadDateData();
    void loadCategoryData();
    void loadProvinceData();
    void loadCityData(const AreaProvinceModel& province);
    void loadHotCityData(const AreaProvinceModel& province);
    // Opens the button's drop-down, or closes it when it is the one open.
    void predicateBtnClick(Button* button);
    // Shows a city list on the right (none: an empty column) beside the provinces.
    void reloadCityTableView(const std::optional<QList<AreaCityModel>>& cities);
    // Moves the three drop-down lists to these heights in one short animation.
    void filterConditionViewStretch(double predicateTabViewH, double provinceTabViewH, double cityTabViewH);
    // The header text for a chosen city: its name, or the province's for the "全部" entry.
    QString getCurrentCityName(const QString& cityName) const;

    // ---- State ---------------------------------------------------------------------------------
    AllStarTrailView* allStarTrailView() const { return m_allStarTrailView.data(); }
    const QList<StarTrailModel>& starTrailAry() const { return m_starTrailAry; }
    const QList<StarTrailDateModel>& dateAry() const { return m_dateAry; }
    const QList<StarTrailCategoryModel>& categoryAry() const { return m_categoryAry; }
    const QList<AreaProvinceModel>& provinceAry() const { return m_provinceAry; }
    const QList<AreaCityModel>& cityAry() const { return m_cityAry; }
    const QHash<QString, QList<AreaCityModel>>& cityDic() const { return m_cityDic; }
    Button* tagBtn() const { return m_tagBtn; }
    int provinceIndex() const { return m_provinceIndex; }
    quint64 page() const { return m_page; }
    QString dateID() const { return m_dateID; }
    std::optional<AreaProvinceModel> selectedProvince() const { return m_selectedProvince; }
    std::optional<AreaCityModel> selectedCity() const { return m_selectedCity; }
    // The header's text; none shows "所有星踪".
    std::optional<QString> condition() const { return m_condition; }

    static constexpr int kPageSize = 10;
    // The province entries the screen puts before the server's: everything, and the hot cities.
    static constexpr const char* kAllProvinceCode = "ALL_PRO";
    static constexpr const char* kHotProvinceCode = "HOT_PRO";

    // ---- The four lists' data source and delegate ----------------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    enum class PredicateList { None, Dates, Categories };

    void leftBarButtonItemClick();
    void setUpNavigationBar();
    void setUpLists();
    void clearFilterState();
    void loadStarTrailListDataEnd();
    void starTrailListDidArrive(const std::optional<QJsonObject>& reply, quint64 page);
    void openTrail(int row);

    void provinceListDidArrive(const QJsonArray& provinces);
    void cityListDidArrive(const AreaProvinceModel& province, const std::optional<QJsonObject>& reply, bool withAllEntry);
    void cityListDidFail(const QString& provinceCode);
    bool isSelectedProvince(const QString& provinceCode) const;
    void openPredicateList(PredicateList list, int count);
    void openAreaLists();
    void closeDropDown();
    TableViewCell* predicateCell(TableView* tableView, const IndexPath& indexPath);
    TableViewCell* provinceCell(TableView* tableView, const IndexPath& indexPath);
    TableViewCell* cityCell(TableView* tableView, const IndexPath& indexPath);
    void didSelectPredicate(int row);
    void didSelectProvince(int row);
    void didSelectCity(int row);

    QPointer<AllStarTrailView> m_allStarTrailView;
    QPointer<Button> m_tagBtn;
    QList<StarTrailDateModel> m_dateAry;
    QList<StarTrailCategoryModel> m_categoryAry;
    QList<AreaProvinceModel> m_provinceAry;
    QList<AreaCityModel> m_cityAry;
    QList<StarTrailModel> m_starTrailAry;
    QHash<QString, QList<AreaCityModel>> m_cityDic;
    DataTask m_dateDataTask;
    DataTask m_categoryDataTask;
    DataTask m_provinceDataTask;
    DataTask m_cityDataTask;
    DataTask m_starTrailDataTask;
    DataTask m_hotCityDataTask;
    int m_provinceIndex = 1;
    quint64 m_page = 0;
    std::optional<AreaProvinceModel> m_selectedProvince;
    std::optional<AreaCityModel> m_selectedCity;
    std::optional<QString> m_condition;
    QString m_typeID;
    QString m_dateID;

    // Which entries the time-or-category list shows, and the heights the drop-downs are going to.
    PredicateList m_predicateList = PredicateList::None;
    double m_predicateTabViewH = 0;
    double m_provinceTabViewH = 0;
    double m_cityTabViewH = 0;
    // Serial number of the latest list request; a reply carrying another one is stale.
    quint64 m_listRequestSerial = 0;
};
