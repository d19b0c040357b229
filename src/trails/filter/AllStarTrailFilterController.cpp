/*
 * Drives the filter panel's three drop-downs. It is the data source and delegate of the view's
 * time-or-category, province and city tables, fills them from requests kept in m_requests, and
 * hands each choice on through conditionChosen. A bar button tap goes through predicateBtnClick,
 * which remembers the open button in m_tagBtn and sizes the lists through
 * filterConditionViewStretch. The row methods read the same lists that the replies fill. Province
 * entries 0 and 1 are the panel's own, so the server's provinces start at row 2, and m_cityDic
 * caches each province's cities by code so a province asked for once is served from memory.
 */
#include "trails/filter/AllStarTrailFilterController.h"

#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "trails/filter/CityPredicateCell.h"
#include "trails/filter/FilterEntryCell.h"
#include "trails/filter/PredicateCell.h"
#include "trails/list/AllStarTrailView.h"

#include <array>

namespace {

// Passed as the list type to both the province request and the city request.
const QString kAreaListType = QStringLiteral("1");
// Shared by the first province entry, the head entry of each province's cities and
// getCurrentCityName, which recognises a city row as "the whole province" by comparing its name
// with this one.
const QString kAllEntryName = QStringLiteral("全部");
// Each identifier is registered with its table in the constructor and passed again to
// dequeueReusableCellWithIdentifier by the row methods, so both uses must keep the same string.
const QString kPredicateCellID = QStringLiteral("PredicateCellID");
const QString kProvinceCellID = QStringLiteral("ProvincePredicateCellID");
const QString kCityCellID = QStringLiteral("CityPredicateCellID");
// Length in seconds of each height change of the drop-downs.
constexpr double kStretchSeconds = 0.1;
// A drop-down grows with its entries up to this many rows; beyond, it scrolls.
constexpr int kPredicateRowsShownWhole = 6;
// The same limit for the province column; reloadCityTableView gives the city column the province
// column's height, so the city column follows this limit too.
constexpr int kProvinceRowsShownWhole = 6;

// Builds one of the panel's own province entries: only the code and the name are set, and every
// other field keeps its default.
AreaProvinceModel fixedProvince(const char* code, const QString& name)
{
    AreaProvinceModel province;
    province.provinceCode = QLatin1String(code);
    province.provinceName = name;
    return province;
}

// Height of a drop-down for a row count, with r as kRowHeight: 4 rows give 4r and 6 rows give 6r,
// while 7 or more give kDropDownMaxHeight and the list scrolls. 0 rows give 0, so a list that
// never arrived opens to nothing.
double dropDownHeight(int rows, int rowsShownWhole)
{
    return rows <= rowsShownWhole ? rows * FilterEntryCell::kRowHeight : AllStarTrailView::kDropDownMaxHeight;
}

} // namespace

AllStarTrailFilterController::AllStarTrailFilterController(AllStarTrailView* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
{
    // Each table asks this controller for its rows and reports its taps here; the data-source and
    // delegate methods tell the three tables apart by comparing the pointer with the view's
    // getters.
    for (TableView* table : { view->predicateTabView(), view->provinceTabView(), view->cityTabView() }) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    view->predicateTabView()->registerClass<PredicateCell>(kPredicateCellID);
    view->provinceTabView()->registerClass<CityPredicateCell>(kProvinceCellID);
    view->cityTabView()->registerClass<CityPredicateCell>(kCityCellID);
    // The three bar buttons share one handler, which tells them apart by their tag().
    for (Button* button : { view->categoryBtn(), view->cityBtn(), view->dateBtn() })
        button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { predicateBtnClick(tapped); }));
}

AllStarTrailFilterController::~AllStarTrailFilterController()
{
    // The drop-downs outlive the panel by a moment while the view goes: they must not ask it for
    // anything any more.
    if (m_view) {
        // Cleared on all three tables, as the constructor set them on all three.
        for (TableView* table : { m_view->predicateTabView(), m_view->provinceTabView(), m_view->cityTabView() }) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

// ---- Requests -----------------------------------------------------------------------------------

// A refused reply, an empty list and a failure change nothing and say nothing: the list stays
// empty and its drop-down opens to no height.
void AllStarTrailFilterController::loadDateData()
{
    // The records replace m_dateAry only when the reply's list is non-empty, so a list already
    // held is never swapped for an empty one. No failure handler is passed, so a failed request
    // leaves m_dateAry unchanged.
    m_requests.keep(NetworkManager::getRequestForStarTrailDateListWithSucceedCallback(m_requests.guard([this](const ApiReply& reply) {
        if (const std::optional<QJsonArray> dates = reply.nonEmptyList())
            m_dateAry = reply.records<StarTrailDateModel>();
    }),
        {}, NetworkManager::listOf<StarTrailDateModel>()));
}

void AllStarTrailFilterController::loadCategoryData()
{
    // The same pattern as loadDateData, filling m_categoryAry.
    m_requests.keep(NetworkManager::getRequestForStarTrailTypeListWithSucceedCallback(m_requests.guard([this](const ApiReply& reply) {
        if (const std::optional<QJsonArray> categories = reply.nonEmptyList())
            m_categoryAry = reply.records<StarTrailCategoryModel>();
    }),
        {}, NetworkManager::listOf<StarTrailCategoryModel>()));
}

void AllStarTrailFilterController::loadProvinceData()
{
    // Only a non-empty province list reaches provinceListDidArrive; an empty one leaves
    // m_provinceAry as it was.
    m_requests.keep(NetworkManager::getRequestForProvinceListWithType(kAreaListType, m_requests.guard([this](const ApiReply& reply) {
        if (reply.nonEmptyList())
            provinceListDidArrive(reply.records<AreaProvinceModel>());
    }),
        {}, NetworkManager::listOf<AreaProvinceModel>()));
}

// Rebuilds the province list from scratch: entry 0 is "全部", entry 1 is the hot-city entry, then
// the server's provinces in their order, so 30 from the server make 32 rows. The hot cities are
// asked for straight away because m_provinceIndex starts at 1 and clearArea sets it back to 1, so
// the first opening of the area drop-down looks up entry 1 in m_cityDic.
void AllStarTrailFilterController::provinceListDidArrive(const QList<AreaProvinceModel>& provinces)
{
    m_provinceAry.clear();
    m_provinceAry.append(fixedProvince(kAllProvinceCode, kAllEntryName));
    m_provinceAry.append(fixedProvince(kHotProvinceCode, QStringLiteral("热门")));
    m_provinceAry.append(provinces);
    loadHotCityData(m_provinceAry.at(1));
}

// The province is captured by value, so the reply is filed under the province that was asked for
// even after the user has picked another one; a failure passes on only the province's code.
void AllStarTrailFilterController::loadCityData(const AreaProvinceModel& province)
{
    // An earlier province's request keeps running: its cities are kept for when it is chosen again.
    m_requests.keep(NetworkManager::getRequestForCityListWithType(kAreaListType, province.provinceCode,
        m_requests.guard([this, province](const ApiReply& reply) { cityListDidArrive(province, reply, true); }),
        m_requests.guardFailure([this, code = province.provinceCode] { cityListDidFail(code); }), NetworkManager::listOf<AreaCityModel>()));
}

// Files the hot cities under the entry passed in, without a "全部" head because withAllEntry is
// false.
void AllStarTrailFilterController::loadHotCityData(const AreaProvinceModel& province)
{
    m_requests.keep(NetworkManager::getRequestForStarTrailHotCitySucceedCallback(
        m_requests.guard([this, province](const ApiReply& reply) { cityListDidArrive(province, reply, false); }),
        m_requests.guardFailure([this, code = province.provinceCode] { cityListDidFail(code); }), NetworkManager::listOf<AreaCityModel>()));
}

// Runs for both city requests. A reply with no list is handled as a failed request. Otherwise the
// cities, after an optional "全部" head, replace whatever m_cityDic held under the province's code:
// a province with 3 cities caches 4 entries with "全部" first, and a hot list of 5 caches 5.
void AllStarTrailFilterController::cityListDidArrive(const AreaProvinceModel& province, const ApiReply& reply, bool withAllEntry)
{
    if (!reply.list()) {
        cityListDidFail(province.provinceCode);
        return;
    }
    QList<AreaCityModel> cities;
    if (withAllEntry) {
        // "全部" at the head of a province's cities filters by the province alone.
        AreaCityModel all;
        // The head entry carries the province's ID and no city ID, and getCurrentCityName turns
        // its name into the province's name.
        all.areaCityID = QStringLiteral("");
        all.areaProvinceID = province.areaProvinceID;
        all.cityName = kAllEntryName;
        all.remark = QStringLiteral("");
        cities.append(all);
    }
    cities.append(reply.records<AreaCityModel>());
    m_cityDic.insert(province.provinceCode, cities);
    // The cities of a province the user has since left are kept, not shown.
    if (isSelectedProvince(province.provinceCode))
        reloadCityTableView(cities);
}

// Only the column of the province still chosen is emptied; a late failure for a province the user
// has left changes nothing.
void AllStarTrailFilterController::cityListDidFail(const QString& provinceCode)
{
    if (isSelectedProvince(provinceCode))
        reloadCityTableView(std::nullopt);
}

// Returns false while no province is chosen, so city replies that arrive before the area drop-down
// was ever opened are cached but not shown.
bool AllStarTrailFilterController::isSelectedProvince(const QString& provinceCode) const
{
    return m_selectedProvince && m_selectedProvince->provinceCode == provinceCode;
}

// ---- Drop-downs ---------------------------------------------------------------------------------

void AllStarTrailFilterController::predicateBtnClick(Button* button)
{
    // The open button closes its drop-down (with none open, "none" closes them all).
    if (button == m_tagBtn) {
        closeDropDown();
        return;
    }
    if (!button || !m_view)
        return;
    // Only one bar button shows as selected: the previous one is cleared before the new one is
    // marked and remembered.
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    button->setSelected(true);
    m_tagBtn = button;

    // The tag picks the drop-down; a button with any other tag is marked selected but opens
    // nothing.
    switch (button->tag()) {
    case AllStarTrailView::kCategoryTag:
        // The height comes from the count at the moment of the tap. A list whose request has not
        // answered opens to 0, and the reply does not resize the list while it is open.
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

// Shrinks all three lists to 0 and forgets the open button, so the next tap on any button opens
// its drop-down.
void AllStarTrailFilterController::closeDropDown()
{
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    filterConditionViewStretch(0, 0, 0);
    m_tagBtn = nullptr;
}

void AllStarTrailFilterController::openPredicateList(PredicateList list, int count)
{
    // Set before the reload because numberOfRowsInSection and predicateCell read it to choose
    // between dates and categories.
    m_predicateList = list;
    filterConditionViewStretch(dropDownHeight(count, kPredicateRowsShownWhole), 0, 0);
    m_view->predicateTabView()->reloadData();
}

// The province column and the city column open side by side at one height, taken from the province
// count.
void AllStarTrailFilterController::openAreaLists()
{
    const double h = dropDownHeight(int(m_provinceAry.size()), kProvinceRowsShownWhole);
    // The province at m_provinceIndex is taken as chosen only when nothing is chosen: on the first
    // opening, or after clearArea. Its cached cities are shown, or an empty column if they have
    // not arrived, which cityListDidArrive fills later. The range check covers a province list
    // that has not arrived yet.
    if (!m_selectedProvince && m_provinceIndex >= 0 && m_provinceIndex < m_provinceAry.size()) {
        m_selectedProvince = m_provinceAry.at(m_provinceIndex);
        const QString code = m_selectedProvince->provinceCode;
        reloadCityTableView(m_cityDic.contains(code) ? std::optional(m_cityDic.value(code)) : std::nullopt);
    }
    // This call comes after the stretch inside reloadCityTableView, which still used the old
    // province height; it takes over from that stretch, so both columns end at h.
    filterConditionViewStretch(0, h, h);
    m_view->provinceTabView()->reloadData();
    m_view->cityTabView()->reloadData();
}

void AllStarTrailFilterController::reloadCityTableView(const std::optional<QList<AreaCityModel>>& cities)
{
    // A missing list shows as an empty column.
    m_cityAry = cities.value_or(QList<AreaCityModel>());
    // The city column is given the province column's target height, so the two columns stay level.
    filterConditionViewStretch(0, m_provinceTabViewH, m_provinceTabViewH);
    if (!m_view)
        return;
    // The province list reloads too, because the highlight on its cells follows m_provinceIndex.
    m_view->provinceTabView()->reloadData();
    m_view->cityTabView()->reloadData();
}

void AllStarTrailFilterController::filterConditionViewStretch(double predicateTabViewH, double provinceTabViewH, double cityTabViewH)
{
    // The heights aimed at, not the ones on screen mid-animation: the next step starts from them.
    m_predicateTabViewH = predicateTabViewH;
    m_provinceTabViewH = provinceTabViewH;
    m_cityTabViewH = cityTabViewH;
    QPointer<AllStarTrailView> v = m_view;
    if (!v)
        return;
    TableView* tables[] = { v->predicateTabView(), v->provinceTabView(), v->cityTabView() };
    // Starts from the heights now on screen, so a stretch begun mid-animation carries on from
    // where the lists are instead of jumping.
    const std::array<double, 3> from{ tables[0]->frameHeight(), tables[1]->frameHeight(), tables[2]->frameHeight() };
    const std::array<double, 3> to{ predicateTabViewH, provinceTabViewH, cityTabViewH };
    // Stepped by hand rather than as a block animation: the lists lay out their rows as they
    // grow, and rows filled inside a block would have their highlight animated along, over the
    // highlight a reload gives them a moment later. A newer stretch takes over from this one.
    Animation::animateProgress(v, kStretchSeconds, AnimationCurve::EaseInOut, [v, from, to](qreal progress) {
        // The view is held only through a QPointer, so steps that run after the view is gone do
        // nothing.
        if (!v)
            return;
        TableView* lists[] = { v->predicateTabView(), v->provinceTabView(), v->cityTabView() };
        // Each list moves from its start height to its target by the eased progress: going from 0
        // to 240, progress 0.5 gives 120 and progress 1 gives exactly 240.
        for (size_t i = 0; i < 3; ++i)
            lists[i]->setHeight(from[i] + (to[i] - from[i]) * progress);
    });
}

// A city row named "全部" while province P is chosen returns P. Any other name, or "全部" with no
// province chosen, comes back unchanged.
QString AllStarTrailFilterController::getCurrentCityName(const QString& cityName) const
{
    if (cityName == kAllEntryName && m_selectedProvince)
        return m_selectedProvince->provinceName;
    return cityName;
}

// ---- Data source and delegate of the three drop-downs -------------------------------------------

int AllStarTrailFilterController::numberOfRowsInSection(TableView* tableView, int section)
{
    if (!m_view)
        return 0;
    // The time-or-category list counts whichever list m_predicateList names, and has no rows
    // before a button has opened it.
    if (tableView == m_view->predicateTabView())
        return int(m_predicateList == PredicateList::Dates        ? m_dateAry.size()
                   : m_predicateList == PredicateList::Categories ? m_categoryAry.size()
                                                                  : 0);
    if (tableView == m_view->provinceTabView())
        return int(m_provinceAry.size());
    if (tableView == m_view->cityTabView())
        return int(m_cityAry.size());
    return 0;
}

TableViewCell* AllStarTrailFilterController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (!m_view)
        return nullptr;
    if (tableView == m_view->predicateTabView())
        return predicateCell(tableView, indexPath);
    if (tableView == m_view->provinceTabView())
        return provinceCell(tableView, indexPath);
    if (tableView == m_view->cityTabView())
        return cityCell(tableView, indexPath);
    return nullptr;
}

void AllStarTrailFilterController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected before anything else, even when the view is gone, so a tapped row
    // never stays highlighted.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!m_view)
        return;
    if (tableView == m_view->predicateTabView())
        didSelectPredicate(indexPath.row);
    else if (tableView == m_view->provinceTabView())
        didSelectProvince(indexPath.row);
    else if (tableView == m_view->cityTabView())
        didSelectCity(indexPath.row);
}

TableViewCell* AllStarTrailFilterController::predicateCell(TableView* tableView, const IndexPath& indexPath)
{
    // The cast relies on kPredicateCellID being registered with PredicateCell in the constructor.
    auto* cell = static_cast<PredicateCell*>(tableView->dequeueReusableCellWithIdentifier(kPredicateCellID, indexPath));
    if (!cell)
        return nullptr;
    const int row = indexPath.row;
    // Any list other than Dates fills category rows. A row past the end gets an empty model
    // instead of a read outside the list.
    if (m_predicateList == PredicateList::Dates)
        cell->setDateValueForCell(row < m_dateAry.size() ? m_dateAry.at(row) : StarTrailDateModel());
    else
        cell->setCategoryValueForCell(row < m_categoryAry.size() ? m_categoryAry.at(row) : StarTrailCategoryModel());
    return cell;
}

TableViewCell* AllStarTrailFilterController::provinceCell(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CityPredicateCell*>(tableView->dequeueReusableCellWithIdentifier(kProvinceCellID, indexPath));
    if (!cell)
        return nullptr;
    const int row = indexPath.row;
    cell->setValueForProvincePredicateCell(row < m_provinceAry.size() ? m_provinceAry.at(row) : AreaProvinceModel());
    // The background is set on every call because cells are reused: a cell that once showed the
    // chosen province would otherwise keep its highlight on another row.
    cell->setBackgroundColor(row == m_provinceIndex ? Palette::kFilterSelectedBackground : QColor(Qt::transparent));
    return cell;
}

TableViewCell* AllStarTrailFilterController::cityCell(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CityPredicateCell*>(tableView->dequeueReusableCellWithIdentifier(kCityCellID, indexPath));
    if (!cell)
        return nullptr;
    const int row = indexPath.row;
    cell->setValueForCityPredicateCell(row < m_cityAry.size() ? m_cityAry.at(row) : AreaCityModel());
    return cell;
}

// ---- Choices ------------------------------------------------------------------------------------

void AllStarTrailFilterController::clearArea()
{
    // Index 1 is the hot-city entry. With m_selectedProvince reset, the next openAreaLists chooses
    // that entry again and shows its cached cities.
    m_provinceIndex = 1;
    m_selectedProvince.reset();
}

void AllStarTrailFilterController::didSelectPredicate(int row)
{
    TrailFilterCondition condition;
    // A row out of range, or a list that is None, returns here: nothing is emitted and the
    // drop-down stays open.
    if (m_predicateList == PredicateList::Dates && row < m_dateAry.size()) {
        const StarTrailDateModel date = m_dateAry.at(row);
        condition.name = date.dateName;
        condition.dateID = date.dateID;
    } else if (m_predicateList == PredicateList::Categories && row < m_categoryAry.size()) {
        const StarTrailCategoryModel category = m_categoryAry.at(row);
        condition.name = category.typeName;
        condition.typeID = category.typeID;
    } else {
        return;
    }
    // A time or a category is the only condition: the area goes.
    clearArea();
    // The condition is emitted before the drop-down closes; calling predicateBtnClick with the
    // open button closes it.
    emit conditionChosen(condition);
    predicateBtnClick(m_tagBtn);
}

void AllStarTrailFilterController::didSelectProvince(int row)
{
    if (row < 0 || row >= m_provinceAry.size())
        return;
    if (row == 0) {
        // "全部": every trail again, straight away.
        predicateBtnClick(m_tagBtn);
        clearArea();
        // A default condition with only withHud changed; it is emitted after the drop-down has
        // closed and the area has been cleared.
        TrailFilterCondition everything;
        everything.withHud = false;
        emit conditionChosen(everything);
        return;
    }
    // Choosing a province emits nothing; only a city row hands on a condition.
    m_selectedProvince = m_provinceAry.at(row);
    m_provinceIndex = row;
    const QString code = m_selectedProvince->provinceCode;
    // Cached cities show at once. Otherwise the hot entry and the real provinces go to their own
    // requests, and cityListDidArrive fills the column if this province is still chosen when the
    // reply comes.
    if (m_cityDic.contains(code))
        reloadCityTableView(m_cityDic.value(code));
    else if (row == 1)
        loadHotCityData(*m_selectedProvince);
    else
        loadCityData(*m_selectedProvince);
}

void AllStarTrailFilterController::didSelectCity(int row)
{
    if (row < 0 || row >= m_cityAry.size())
        return;
    TrailFilterCondition condition;
    // The condition carries the city, its header name and the chosen province, so a "全部" row
    // filters by the province alone, labelled with the province's name.
    condition.city = m_cityAry.at(row);
    condition.name = getCurrentCityName(condition.city->cityName);
    condition.province = m_selectedProvince;
    emit conditionChosen(condition);
    predicateBtnClick(m_tagBtn);
}
