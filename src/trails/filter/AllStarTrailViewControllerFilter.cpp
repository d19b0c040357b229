// The filter panel of the all-trails screen: the time, category and area lists, their requests,
// the drop-downs that show them and what a choice in them does to the trail list.
#include "trails/list/AllStarTrailViewController.h"

#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "trails/filter/CityPredicateCell.h"
#include "trails/filter/FilterEntryCell.h"
#include "trails/filter/PredicateCell.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/list/ReplyList.h"

#include <array>

namespace {

// Passed as the list type to both the province request and the city request.
const QString kAreaListType = QStringLiteral("1");
const QString kAllEntryName = QStringLiteral("全部");
// Length in seconds of each height change of the drop-downs.
constexpr double kStretchSeconds = 0.1;
// A drop-down grows with its entries up to this many rows; beyond, it scrolls.
constexpr int kPredicateRowsShownWhole = 6;
// The same limit for the province column; reloadCityTableView gives the city column the province
// column's height.
constexpr int kProvinceRowsShownWhole = 6;

// One of the panel's own province entries: only the code and the name are set, and the other
// fields keep their defaults.
AreaProvinceModel fixedProvince(const char* code, const QString& name)
{
    AreaProvinceModel province;
    province.provinceCode = QLatin1String(code);
    province.provinceName = name;
    return province;
}

// Up to the limit, the height is the row count times kRowHeight, so 4 rows give four row heights.
// More rows give kDropDownMaxHeight and the list scrolls; 0 rows give 0.
double dropDownHeight(int rows, int rowsShownWhole)
{
    return rows <= rowsShownWhole ? rows * FilterEntryCell::kRowHeight : AllStarTrailView::kDropDownMaxHeight;
}

} // namespace

// ---- Requests -----------------------------------------------------------------------------------

void AllStarTrailViewController::loadDateData()
{
    // The reply may come after the controller is destroyed. The QPointer is null by then, so the
    // callback returns without touching it.
    QPointer<AllStarTrailViewController> self(this);
    m_dateDataTask = NetworkManager::getRequestForStarTrailDateListWithSucceedCallback([self](const std::optional<QJsonObject>& reply) {
        const std::optional<QJsonArray> dates = ReplyList::nonEmptyPayloadList(reply);
        // An empty or missing payload list is dropped and m_dateAry stays as it was. Only a
        // success callback is passed, so a failed request changes nothing either.
        if (!self || !dates)
            return;
        self->m_dateAry = ReplyList::records<StarTrailDateModel>(*dates);
    });
}

void AllStarTrailViewController::loadCategoryData()
{
    QPointer<AllStarTrailViewController> self(this);
    // The same pattern as loadDateData, filling m_categoryAry.
    m_categoryDataTask = NetworkManager::getRequestForStarTrailTypeListWithSucceedCallback([self](const std::optional<QJsonObject>& reply) {
        const std::optional<QJsonArray> categories = ReplyList::nonEmptyPayloadList(reply);
        if (!self || !categories)
            return;
        self->m_categoryAry = ReplyList::records<StarTrailCategoryModel>(*categories);
    });
}

void AllStarTrailViewController::loadProvinceData()
{
    QPointer<AllStarTrailViewController> self(this);
    m_provinceDataTask = NetworkManager::getRequestForProvinceListWithType(kAreaListType, [self](const std::optional<QJsonObject>& reply) {
        const std::optional<QJsonArray> provinces = ReplyList::nonEmptyPayloadList(reply);
        // Only a non-empty province list reaches provinceListDidArrive.
        if (self && provinces)
            self->provinceListDidArrive(*provinces);
    });
}

// Entry 0 is "全部", entry 1 is the hot-city entry, then the server's provinces, so 30 from the
// server make 32 rows. The hot cities are asked for straight away, so they can already be in
// m_cityDic when the hot entry is first chosen.
void AllStarTrailViewController::provinceListDidArrive(const QJsonArray& provinces)
{
    m_provinceAry.clear();
    m_provinceAry.append(fixedProvince(kAllProvinceCode, kAllEntryName));
    m_provinceAry.append(fixedProvince(kHotProvinceCode, QStringLiteral("热门")));
    m_provinceAry.append(ReplyList::records<AreaProvinceModel>(provinces));
    loadHotCityData(m_provinceAry.at(1));
}

void AllStarTrailViewController::loadCityData(const AreaProvinceModel& province)
{
    // The province is captured by value, so the reply is filed under the province that was asked
    // for even if the user has moved on.
    QPointer<AllStarTrailViewController> self(this);
    // An earlier province's request keeps running: its cities are kept for when it is chosen again.
    m_cityDataTask = NetworkManager::getRequestForCityListWithType(kAreaListType, province.provinceCode,
        [self, province](const std::optional<QJsonObject>& reply) {
            if (self)
                self->cityListDidArrive(province, reply, true);
        },
        [self, code = province.provinceCode](const HttpError& error) {
            // A cancelled request is not reported as a failure, so a cancellation leaves the city
            // column as it is.
            if (!error.isCancelled() && self)
                self->cityListDidFail(code);
        });
}

void AllStarTrailViewController::loadHotCityData(const AreaProvinceModel& province)
{
    QPointer<AllStarTrailViewController> self(this);
    // The hot cities get no "全部" head, because withAllEntry is false.
    m_hotCityDataTask = NetworkManager::getRequestForStarTrailHotCitySucceedCallback(
        [self, province](const std::optional<QJsonObject>& reply) {
            if (self)
                self->cityListDidArrive(province, reply, false);
        },
        [self, code = province.provinceCode](const HttpError& error) {
            if (!error.isCancelled() && self)
                self->cityListDidFail(code);
        });
}

// A reply with no payload list is handled as a failed request. Otherwise the list replaces
// whatever m_cityDic held under the province's code: a province with 3 cities caches 4 entries,
// with "全部" first.
void AllStarTrailViewController::cityListDidArrive(const AreaProvinceModel& province, const std::optional<QJsonObject>& reply,
                                                   bool withAllEntry)
{
    const std::optional<QJsonArray> list = ReplyList::payloadList(reply);
    if (!list) {
        cityListDidFail(province.provinceCode);
        return;
    }
    QList<AreaCityModel> cities;
    if (withAllEntry) {
        // "全部" at the head of a province's cities filters by the province alone.
        AreaCityModel all;
        // The head entry has the province's ID and no city ID, and getCurrentCityName turns its
        // name into the province's name.
        all.areaCityID = QStringLiteral("");
        all.areaProvinceID = province.areaProvinceID;
        all.cityName = kAllEntryName;
        all.remark = QStringLiteral("");
        cities.append(all);
    }
    cities.append(ReplyList::records<AreaCityModel>(*list));
    m_cityDic.insert(province.provinceCode, cities);
    // The cities of a province the user has since left are kept, not shown.
    if (isSelectedProvince(province.provinceCode))
        reloadCityTableView(cities);
}

// Only the chosen province's column is emptied; a late failure for a province the user has left
// changes nothing.
void AllStarTrailViewController::cityListDidFail(const QString& provinceCode)
{
    if (isSelectedProvince(provinceCode))
        reloadCityTableView(std::nullopt);
}

bool AllStarTrailViewController::isSelectedProvince(const QString& provinceCode) const
{
    // Returns false while no province is chosen, so early city replies are cached but not shown.
    return m_selectedProvince && m_selectedProvince->provinceCode == provinceCode;
}

// ---- Drop-downs ---------------------------------------------------------------------------------

void AllStarTrailViewController::predicateBtnClick(Button* button)
{
    // The open button closes its drop-down (with none open, "none" closes them all).
    if (button == m_tagBtn) {
        closeDropDown();
        return;
    }
    if (!button || !m_allStarTrailView)
        return;
    // Only one bar button shows as selected: the old one is cleared before the new one is marked
    // and remembered.
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    button->setSelected(true);
    m_tagBtn = button;

    // A button with any other tag is marked selected but opens nothing.
    switch (button->tag()) {
    case AllStarTrailView::kCategoryTag:
        // The height comes from the count at the moment of the tap; a reply that comes later does
        // not resize a list that is open.
        openPredicateList(PredicateList::Categories, int(m_categoryAry.size()));
        break;
    case AllStarTrailView::kDateTag:
        openPredicateList(PredicateList::Dates, int(m_dateAry.size()));
        break;
    case AllStarTrailView::kCityTag:
        openAreaLists();
        break;
    default:
        break;
    }
}

void AllStarTrailViewController::closeDropDown()
{
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    // All three lists go to 0 and the open button is forgotten, so the next tap on any button
    // opens its drop-down.
    filterConditionViewStretch(0, 0, 0);
    m_tagBtn = nullptr;
}

void AllStarTrailViewController::openPredicateList(PredicateList list, int count)
{
    // Set before the reload because numberOfRowsInSection and predicateCell read it.
    m_predicateList = list;
    filterConditionViewStretch(dropDownHeight(count, kPredicateRowsShownWhole), 0, 0);
    m_allStarTrailView->predicateTabView()->reloadData();
}

void AllStarTrailViewController::openAreaLists()
{
    const double h = dropDownHeight(int(m_provinceAry.size()), kProvinceRowsShownWhole);
    // The province at m_provinceIndex is taken only when none is chosen. It shows its cached
    // cities, or an empty column until they arrive. The range check covers a province list that
    // has not arrived yet.
    if (!m_selectedProvince && m_provinceIndex >= 0 && m_provinceIndex < m_provinceAry.size()) {
        m_selectedProvince = m_provinceAry.at(m_provinceIndex);
        const QString code = m_selectedProvince->provinceCode;
        reloadCityTableView(m_cityDic.contains(code) ? std::optional(m_cityDic.value(code)) : std::nullopt);
    }
    // This call comes after the stretch inside reloadCityTableView, which used the old height, and
    // takes over from it, so both columns end at h.
    filterConditionViewStretch(0, h, h);
    m_allStarTrailView->provinceTabView()->reloadData();
    m_allStarTrailView->cityTabView()->reloadData();
}

void AllStarTrailViewController::reloadCityTableView(const std::optional<QList<AreaCityModel>>& cities)
{
    m_cityAry = cities.value_or(QList<AreaCityModel>());
    // The city column takes the province column's target height so the two columns stay level.
    filterConditionViewStretch(0, m_provinceTabViewH, m_provinceTabViewH);
    if (!m_allStarTrailView)
        return;
    // The province list reloads too, because the background of its cells follows m_provinceIndex.
    m_allStarTrailView->provinceTabView()->reloadData();
    m_allStarTrailView->cityTabView()->reloadData();
}

void AllStarTrailViewController::filterConditionViewStretch(double predicateTabViewH, double provinceTabViewH, double cityTabViewH)
{
    // The heights aimed at, not the ones on screen mid-animation: the next step starts from them.
    m_predicateTabViewH = predicateTabViewH;
    m_provinceTabViewH = provinceTabViewH;
    m_cityTabViewH = cityTabViewH;
    QPointer<AllStarTrailView> v = m_allStarTrailView;
    if (!v)
        return;
    TableView* tables[] = { v->predicateTabView(), v->provinceTabView(), v->cityTabView() };
    // Starts from the heights on screen, so a stretch begun mid-animation carries on from there.
    const std::array<double, 3> from { tables[0]->frameHeight(), tables[1]->frameHeight(), tables[2]->frameHeight() };
    const std::array<double, 3> to { predicateTabViewH, provinceTabViewH, cityTabViewH };
    // Stepped by hand rather than as a block animation: the lists lay out their rows as they
    // grow, and rows filled inside a block would have their highlight animated along, over the
    // highlight a reload gives them a moment later. A newer stretch takes over from this one.
    Animation::animateProgress(v, kStretchSeconds, AnimationCurve::EaseInOut, [v, from, to](qreal progress) {
        if (!v)
            return;
        TableView* lists[] = { v->predicateTabView(), v->provinceTabView(), v->cityTabView() };
        // The eased progress blends start and target: going from 0 to 240, progress 0.5 gives 120.
        for (size_t i = 0; i < 3; ++i)
            lists[i]->setHeight(from[i] + (to[i] - from[i]) * progress);
    });
}

QString AllStarTrailViewController::getCurrentCityName(const QString& cityName) const
{
    // "全部" while province P is chosen returns P; every other name comes back unchanged.
    if (cityName == kAllEntryName && m_selectedProvince)
        return m_selectedProvince->provinceName;
    return cityName;
}

// ---- Rows of the drop-downs ---------------------------------------------------------------------

TableViewCell* AllStarTrailViewController::predicateCell(TableView* tableView, const IndexPath& indexPath)
{
    // The cast assumes that this identifier yields a PredicateCell.
    auto* cell = static_cast<PredicateCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("PredicateCellID"), indexPath));
    if (!cell)
        return nullptr;
    const int row = indexPath.row;
    // Any list other than Dates fills category rows; a row past the end gets an empty model.
    if (m_predicateList == PredicateList::Dates)
        cell->setDateValueForCell(row < m_dateAry.size() ? m_dateAry.at(row) : StarTrailDateModel());
    else
        cell->setCategoryValueForCell(row < m_categoryAry.size() ? m_categoryAry.at(row) : StarTrailCategoryModel());
    return cell;
}

TableViewCell* AllStarTrailViewController::provinceCell(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CityPredicateCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("ProvincePredicateCellID"), indexPath));
    if (!cell)
        return nullptr;
    const int row = indexPath.row;
    cell->setValueForProvincePredicateCell(row < m_provinceAry.size() ? m_provinceAry.at(row) : AreaProvinceModel());
    // Set on every call because cells are reused: a cell that once showed the chosen province
    // would otherwise keep its highlight.
    cell->setBackgroundColor(row == m_provinceIndex ? Palette::kFilterSelectedBackground : QColor(Qt::transparent));
    return cell;
}

TableViewCell* AllStarTrailViewController::cityCell(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CityPredicateCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("CityPredicateCellID"), indexPath));
    if (!cell)
        return nullptr;
    const int row = indexPath.row;
    cell->setValueForCityPredicateCell(row < m_cityAry.size() ? m_cityAry.at(row) : AreaCityModel());
    return cell;
}

// ---- Choices ------------------------------------------------------------------------------------

void AllStarTrailViewController::didSelectPredicate(int row)
{
    // A row out of range, or a list that is None, returns below, leaving the drop-down open and
    // the trail list as it was.
    if (m_predicateList == PredicateList::Dates && row < m_dateAry.size()) {
        const StarTrailDateModel date = m_dateAry.at(row);
        reelectFilterCondition(date.dateName);
        m_dateID = date.dateID;
    } else if (m_predicateList == PredicateList::Categories && row < m_categoryAry.size()) {
        const StarTrailCategoryModel category = m_categoryAry.at(row);
        reelectFilterCondition(category.typeName);
        m_typeID = category.typeID;
    } else {
        return;
    }
    // The HUD goes up before the trail list is asked for again, and the drop-down closes last.
    MyTools::showHUDInView(MyTools::getMainWindow());
    loadStarTrailListData();
    predicateBtnClick(m_tagBtn);
}

void AllStarTrailViewController::didSelectProvince(int row)
{
    if (row < 0 || row >= m_provinceAry.size())
        return;
    if (row == 0) {
        // "全部": every trail again, straight away.
        predicateBtnClick(m_tagBtn);
        resettingFilterCondition();
        loadStarTrailListData();
        return;
    }
    // Choosing a province asks for no trails; only a city row does.
    m_selectedProvince = m_provinceAry.at(row);
    m_provinceIndex = row;
    const QString code = m_selectedProvince->provinceCode;
    // Cached cities show at once. Otherwise the hot entry and the real provinces go to their own
    // requests, and the reply fills the column if the province is still chosen.
    if (m_cityDic.contains(code))
        reloadCityTableView(m_cityDic.value(code));
    else if (row == 1)
        loadHotCityData(*m_selectedProvince);
    else
        loadCityData(*m_selectedProvince);
}

void AllStarTrailViewController::didSelectCity(int row)
{
    if (row < 0 || row >= m_cityAry.size())
        return;
    const AreaCityModel city = m_cityAry.at(row);
    // The label is the city's name, or the province's name for the "全部" head entry.
    const QString condition = getCurrentCityName(city.cityName);
    // The reset clears the area too; the chosen one comes back right after it.
    const std::optional<AreaProvinceModel> province = m_selectedProvince;
    const int provinceIndex = m_provinceIndex;
    reelectFilterCondition(condition);
    m_selectedProvince = province;
    m_provinceIndex = provinceIndex;
    // Set after the province is restored; for a "全部" row the city carries an empty city ID and the
    // province's ID.
    m_selectedCity = city;
    MyTools::showHUDInView(MyTools::getMainWindow());
    loadStarTrailListData();
    predicateBtnClick(m_tagBtn);
}
