#pragma once

#include "core/network/RequestScope.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "trails/filter/TrailFilterCondition.h"
#include "trails/records/AreaCityModel.h"
#include "trails/records/AreaProvinceModel.h"
#include "trails/records/StarTrailCategoryModel.h"
#include "trails/records/StarTrailDateModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class AllStarTrailView;
class ApiReply;
class TableView;

// The filter panel of the all-trails screen: the bar's three buttons and the drop-downs they open
// (times or categories on the full width; provinces beside their cities), the lists they show and
// the requests for them. A choice closes the drop-down and is handed on as the one condition in
// force (`conditionChosen`); the trail list itself belongs to the screen.
//
// The time, category and province lists are asked for once; a province's cities when it is first
// chosen, and kept by province for the screen's life.
class AllStarTrailFilterController : public QObject, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // Takes the view's filter buttons and drop-downs; `parent` owns the panel.
    AllStarTrailFilterController(AllStarTrailView* view, QObject* parent);
    ~AllStarTrailFilterController() override;

    // ---- Requests ------------------------------------------------------------------------------
    void loadDateData();
    void loadCategoryData();
    void loadProvinceData();
    void loadCityData(const AreaProvinceModel& province);
    void loadHotCityData(const AreaProvinceModel& province);

    // ---- Drop-downs ----------------------------------------------------------------------------
    // Opens the button's drop-down, or closes it when it is the one open.
    void predicateBtnClick(Button* button);
    // Shows a city list on the right (none: an empty column) beside the provinces.
    void reloadCityTableView(const std::optional<QList<AreaCityModel>>& cities);
    // Moves the three drop-down lists to these heights in one short animation.
    void filterConditionViewStretch(double predicateTabViewH, double provinceTabViewH, double cityTabViewH);
    // The header text for a chosen city: its name, or the province's for the "全部" entry.
    QString getCurrentCityName(const QString& cityName) const;

    // ---- State ---------------------------------------------------------------------------------
    const QList<StarTrailDateModel>& dateAry() const { return m_dateAry; }
    const QList<StarTrailCategoryModel>& categoryAry() const { return m_categoryAry; }
    const QList<AreaProvinceModel>& provinceAry() const { return m_provinceAry; }
    const QList<AreaCityModel>& cityAry() const { return m_cityAry; }
    const QHash<QString, QList<AreaCityModel>>& cityDic() const { return m_cityDic; }
    Button* tagBtn() const { return m_tagBtn; }
    int provinceIndex() const { return m_provinceIndex; }
    // The province whose cities the area drop-down shows.
    std::optional<AreaProvinceModel> selectedProvince() const { return m_selectedProvince; }

    // The province entries the panel puts before the server's: everything, and the hot cities.
    static constexpr const char* kAllProvinceCode = "ALL_PRO";
    static constexpr const char* kHotProvinceCode = "HOT_PRO";

    // ---- The three drop-downs' data source and delegate ----------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

signals:
    void conditionChosen(const TrailFilterCondition& condition);

private:
    enum class PredicateList { None, Dates, Categories };

    void provinceListDidArrive(const QList<AreaProvinceModel>& provinces);
    void cityListDidArrive(const AreaProvinceModel& province, const ApiReply& reply, bool withAllEntry);
    // A province's cities that did not come, an expired session included: the column beside the
    // province chosen holds no other province's cities, which a tap would take for its own.
    void cityListDidFail(const QString& provinceCode);
    bool isSelectedProvince(const QString& provinceCode) const;
    void clearArea();
    void openPredicateList(PredicateList list, int count);
    void openAreaLists();
    void closeDropDown();
    TableViewCell* predicateCell(TableView* tableView, const IndexPath& indexPath);
    TableViewCell* provinceCell(TableView* tableView, const IndexPath& indexPath);
    TableViewCell* cityCell(TableView* tableView, const IndexPath& indexPath);
    void didSelectPredicate(int row);
    void didSelectProvince(int row);
    void didSelectCity(int row);
    void choose(const TrailFilterCondition& condition);

    QPointer<AllStarTrailView> m_view;
    QPointer<Button> m_tagBtn;
    QList<StarTrailDateModel> m_dateAry;
    QList<StarTrailCategoryModel> m_categoryAry;
    QList<AreaProvinceModel> m_provinceAry;
    QList<AreaCityModel> m_cityAry;
    QHash<QString, QList<AreaCityModel>> m_cityDic;
    int m_provinceIndex = 1;
    std::optional<AreaProvinceModel> m_selectedProvince;

    // Which entries the time-or-category list shows, and the heights the drop-downs are going to.
    PredicateList m_predicateList = PredicateList::None;
    double m_predicateTabViewH = 0;
    double m_provinceTabViewH = 0;
    double m_cityTabViewH = 0;
    RequestScope m_requests;
};
