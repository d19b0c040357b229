/*
 * Runs the city picker. On load it builds the navigation bar, asks the server for the cities and
 * asks the map service for the city of the stored position; the two answers may come in either
 * order. The city reply is cut into CitySections and shown in a table built on the first reply
 * that carries a list, with this controller as data source and delegate. Text in the header's
 * search field switches every table callback to a single section of matches. Choosing a row, or
 * the current-position row, hands the name to m_returnCityName and pops the screen.
 */
#include "account/city/CityListViewController.h"

#include "account/city/CityListCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/map/GeoCodeSearch.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QDebug>
#include <QLabel>

namespace {

// The header holds the search field (10 to 44), the "当前位置" caption (56 to 73) and the
// current-position row, which starts at 84 and is one 47-point row high: 84 + 47 = 131.
constexpr double kHeaderHeight = 131;
constexpr double kSectionHeaderHeight = 40;
const QString kDefaultAction = QStringLiteral("QueryCities");
// Where the user is when the map service cannot say.
const QString kFallbackCity = QStringLiteral("北京");

// Where text HUDs go: the main window when MyTools returns one, otherwise the view passed in.
QWidget* mainWindowOr(QWidget* view)
{
    if (Window* window = MyTools::getMainWindow())
        return window;
    return view;
}

} // namespace

CityListViewController::CityListViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("CityListViewController"));
}

// Unhooks the table so it cannot call back into a controller being destroyed; the QPointer is null
// when the table is already gone or was never built.
CityListViewController::~CityListViewController()
{
    if (m_cityTableView) {
        m_cityTableView->setDataSource(nullptr);
        m_cityTableView->setDelegate(nullptr);
    }
}

// The city request and the reverse geocode start together. The header label handles either order:
// makeTableHeaderView reads a name already found, and onGetReverseGeoCodeResult writes into a
// label already built.
void CityListViewController::viewDidLoad()
{
    loadNavigationBar();
    loadUI();
    getLocationAddressName();
}

void CityListViewController::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kSettingsBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("城市列表")));
    // Lets an edge swipe pop this page, but only when it sits in a navigation stack.
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void CityListViewController::loadUI() { requestData(); }

void CityListViewController::requestData()
{
    MyTools::showHUDInView(view(), this);
    // An empty urlType falls back to kDefaultAction, "QueryCities".
    const QString action = m_urlType.isEmpty() ? kDefaultAction : m_urlType;
    // The request is kept in m_requests, and its handlers are guarded by it. The reply is parsed
    // as a list of CityModel. On success the HUD is hidden before the reply is read; on failure
    // the first lambda hides the HUD and the second logs the error and reports it.
    m_requests.keep(NetworkManager::getRequestQueryCitiesWithUrlType(action, m_requests.guard([this](const ApiReply& reply) {
        MyTools::dismissHUDShownFor(this);
        citiesArrived(reply);
    }),
        m_requests.guardFailure([this] { MyTools::dismissHUDShownFor(this); },
            [this](const HttpError& error) {
                qWarning() << "the city list failed:" << error;
                MyTools::showTextHUDInView(mainWindowOr(view()), QStringLiteral("获取城市信息失败"));
            }),
        NetworkManager::listOf<CityModel>()));
}

// A reply the server marks unsuccessful shows its own message. A successful reply without a list
// leaves the table as it was, or still unbuilt.
void CityListViewController::citiesArrived(const ApiReply& reply)
{
    if (!reply.isSuccess()) {
        MyTools::showTextHUDInView(mainWindowOr(view()), reply.message());
        return;
    }
    if (reply.list())
        loadCityDataWithDic(reply.records<CityModel>());
}

void CityListViewController::loadCityDataWithDic(const QList<CityModel>& cities)
{
    // Each list reply replaces every section. The table is built once, on the first reply that
    // carries a list, and is only reloaded after that.
    m_sections = CitySections::fromRecords(cities);
    if (!m_cityTableView)
        makeTableView();
    m_cityTableView->reloadData();
}

void CityListViewController::makeTableView()
{
    // The table fills the screen below the navigation bar.
    const double height = Screen::height() - NavigationController::barHeight;
    m_cityTableView = new TableView(QRectF(0, 0, Screen::width(), height), TableView::Style::Plain, view());
    m_cityTableView->setObjectName(QStringLiteral("cityTableView"));
    m_cityTableView->setBackgroundColor(Palette::kSettingsBackground);
    m_cityTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_cityTableView->setSectionIndexColor(Palette::kCityHeading);
    m_cityTableView->setSectionIndexBackgroundColor(Qt::transparent);
    // The cell class is registered before the data source is set, so that each dequeue in
    // cellForRowAtIndexPath yields a CityListCell.
    m_cityTableView->registerClass<CityListCell>(QLatin1String(CityListCell::kReuseIdentifier));
    m_cityTableView->setTableHeaderView(makeTableHeaderView());
    m_cityTableView->setDataSource(this);
    m_cityTableView->setDelegate(this);
    m_cityTableView->show();
}

View* CityListViewController::makeTableHeaderView()
{
    const double width = Screen::width();
    auto* header = new View(QRectF(0, 0, width, kHeaderHeight));
    header->setObjectName(QStringLiteral("tableHeaderView"));
    header->setBackgroundColor(Palette::kSettingsBackground);

    m_searchField = new TextField(QRectF(10, 10, width - 20, 34), header);
    m_searchField->setObjectName(QStringLiteral("citySearchField"));
    m_searchField->setBackgroundColor(Palette::kPanelBackground);
    m_searchField->setBorderWidth(1);
    m_searchField->setBorderColor(Palette::kCityLine);
    m_searchField->setCornerRadius(4);
    m_searchField->setTextAlignment(Qt::AlignCenter);
    m_searchField->setPlaceholder(QStringLiteral("输入城市名或拼音搜索"));
    auto* searchIcon = new ImageView(QRectF(0, 0, 34, 34));
    searchIcon->setImage(ImageLibrary::imageNamed(QStringLiteral("icon_city_search")));
    searchIcon->setContentMode(ContentMode::Center);
    m_searchField->setRightView(searchIcon);
    m_searchField->setRightViewMode(TextField::ViewMode::Always);
    m_searchField->setReturnKeyType(TextInput::ReturnKeyType::Done);
    // With this controller as delegate, Return only closes the keyboard. The editingChanged
    // connection re-runs the filter on each keystroke.
    m_searchField->setDelegate(this);
    connect(m_searchField, &TextField::editingChanged, this, &CityListViewController::citySearchTextChanged);

    auto* current = new Label(QRectF(10, 56, 68, 17), header);
    current->setFontSize(17);
    current->setTextColor(Palette::kCityHeading);
    current->setText(QStringLiteral("当前位置"));

    auto* row = new View(QRectF(0, 84, width, CityListCell::kRowHeight), header);
    row->setObjectName(QStringLiteral("localCityRow"));
    row->setBackgroundColor(Palette::kPanelBackground);
    // A tap anywhere on the row picks the current city, but only once the map service has given
    // one.
    row->addGestureRecognizer(new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { localCityClick(); })));
    auto* pin = new ImageView(QRectF(10, 12, 19, 24), row);
    pin->setImage(ImageLibrary::imageNamed(QStringLiteral("icon_city_location")));
    m_localAddressLabel = new Label(QRectF(41, 15.5, width - 10, 16), row);
    m_localAddressLabel->setObjectName(QStringLiteral("localAddressLabel"));
    m_localAddressLabel->setFontSize(16);
    m_localAddressLabel->setTextColor(Palette::kCityName);
    // Until the map service answers (it may already have: the label shows its answer then).
    m_localAddressLabel->setText(m_localCityName.isEmpty() ? QStringLiteral("正在获取定位...") : QStringLiteral("中国  %1").arg(m_localCityName));
    return header;
}

// ---- Search and choice ---------------------------------------------------------------------

void CityListViewController::citySearchTextChanged()
{
    // Empty text, which is also what is read when the field is not built yet, leaves search mode.
    // The old matches stay in m_searchCityArr but nothing reads them until the next search.
    const QString text = m_searchField ? m_searchField->text() : QString();
    m_isSearch = !text.isEmpty();
    if (m_isSearch)
        m_searchCityArr = m_sections.search(text);
    if (m_cityTableView)
        m_cityTableView->reloadData();
}

bool CityListViewController::textFieldShouldReturn(TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

// Before the map service answers, the name is empty and the tap does nothing. After a failed
// lookup the tap picks kFallbackCity.
void CityListViewController::localCityClick()
{
    if (!m_localCityName.isEmpty())
        chooseCity(m_localCityName);
}

// The callback runs before the pop, while this page is still on the stack. With no callback set,
// the screen only pops.
void CityListViewController::chooseCity(const QString& name)
{
    if (m_returnCityName)
        m_returnCityName(name);
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// While searching, only section 0 has names. Any section out of range gives an empty list, so the
// count, cell and selection callbacks never index past the data.
QStringList CityListViewController::namesInSection(int section) const
{
    if (m_isSearch)
        return section == 0 ? m_searchCityArr : QStringList();
    return section >= 0 && section < m_sections.cityArray.size() ? m_sections.cityArray.at(section) : QStringList();
}

// ---- Table ---------------------------------------------------------------------------------

int CityListViewController::numberOfSectionsInTableView(TableView*) { return m_isSearch ? 1 : int(m_sections.sectionTitleArr.size()); }

// The count reads the same namesInSection that cells, headers and selection read, so the number of
// rows matches the names shown.
int CityListViewController::numberOfRowsInSection(TableView*, int section) { return int(namesInSection(section).size()); }

// A cell is filled only when its row exists in the section. Its separator is hidden on the
// section's last row; for example, in a section of three cities, row 2 has no line.
TableViewCell* CityListViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CityListCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(CityListCell::kReuseIdentifier), indexPath));
    const QStringList names = namesInSection(indexPath.section);
    if (!cell || indexPath.row < 0 || indexPath.row >= names.size())
        return cell;
    cell->cityLabel()->setText(names.at(indexPath.row));
    cell->separateLine()->setHidden(indexPath.row == names.size() - 1);
    return cell;
}

// No side index is shown while searching, because the single result section has no tag.
QStringList CityListViewController::sectionIndexTitlesForTableView(TableView*) { return m_isSearch ? QStringList() : m_sections.indexTitles(); }

double CityListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return CityListCell::kRowHeight; }

// Every section header is 40 high, including the one search section, whose title tells whether
// anything matched.
double CityListViewController::heightForHeaderInSection(TableView*, int) { return kSectionHeaderHeight; }

double CityListViewController::heightForFooterInSection(TableView*, int) { return 0; }

// Builds a new header view on each call. While searching, the single section reads "没有找到相关城市" when
// nothing matched, so an empty search still shows a heading. A section outside the titles gets an
// empty label.
QWidget* CityListViewController::viewForHeaderInSection(TableView*, int section)
{
    const double width = Screen::width();
    auto* header = new View(QRectF(0, 0, width, kSectionHeaderHeight));
    header->setBackgroundColor(Palette::kSettingsBackground);
    auto* title = new Label(QRectF(10, 11.5, width - 20, 17), header);
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setFontSize(17);
    title->setTextColor(Palette::kCityHeading);
    if (m_isSearch)
        title->setText(m_searchCityArr.isEmpty() ? QStringLiteral("没有找到相关城市") : QStringLiteral("搜索结果"));
    else if (section >= 0 && section < m_sections.sectionTitleArr.size())
        title->setText(m_sections.sectionTitleArr.at(section));
    return header;
}

// Deselects with animation first, then ignores any row outside the current names.
void CityListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QStringList names = namesInSection(indexPath.section);
    if (indexPath.row >= 0 && indexPath.row < names.size())
        chooseCity(names.at(indexPath.row));
}

// ---- Current position ----------------------------------------------------------------------

void CityListViewController::getLocationAddressName()
{
    // A position never stored reads as 0, 0.
    const LocationCoordinate coordinate{ UserDefaults::standard().stringForKey(QStringLiteral("LATITUDE_KEY")).toDouble(),
        UserDefaults::standard().stringForKey(QStringLiteral("LONGITUDE_KEY")).toDouble() };
    // A new search object is parented to this controller and answers through
    // onGetReverseGeoCodeResult; viewDidLoad makes this call once.
    m_geoCodeSearch = new GeoCodeSearch(this);
    m_geoCodeSearch->setDelegate(this);
    // A search that cannot start is passed to the same handler as a network error, so the fallback
    // city still shows.
    if (!m_geoCodeSearch->reverseGeoCode(coordinate))
        onGetReverseGeoCodeResult(m_geoCodeSearch, {}, MapSearchError::NetworkError);
}

void CityListViewController::onGetReverseGeoCodeResult(GeoCodeSearch*, const ReverseGeoCodeResult& result, MapSearchError error)
{
    // Success needs both no error and at least one point of interest. Any other answer, such as an
    // empty POI list, shows "没有找到当前位置" and uses kFallbackCity.
    if (error == MapSearchError::NoError && !result.poiList.isEmpty()) {
        // The map's name is trimmed to the list's form, for example "上海市" becomes "上海", so that it
        // matches the names in the list.
        m_localCityName = judgeAreaWithName(result.city);
    } else {
        MyTools::showTextHUDInView(mainWindowOr(view()), QStringLiteral("没有找到当前位置"));
        m_localCityName = kFallbackCity;
    }
    // The label exists only after the first city reply has built the header. Before that,
    // makeTableHeaderView picks up m_localCityName itself.
    if (m_localAddressLabel)
        m_localAddressLabel->setText(QStringLiteral("中国  %1").arg(m_localCityName));
}

void CityListViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
