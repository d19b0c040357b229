/*
 * Runs the place picker. It first reverse-geocodes the stored position, then searches up to 50
 * nearby places with the address it found as the keyword, and fills two parallel lists of names
 * and addresses that the table reads row by row. The first successful result is saved, so emptying
 * the search field brings it back without a new request. Pressing Search with text in the field
 * runs the nearby search again with that keyword. A row tap or the "不显示" header hands (city, name,
 * detail) to choose, which answers once and pops the page.
 */
#include "trails/tips/AddressListVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "trails/tips/FindAddressListCell.h"

#include <QDebug>
#include <QLabel>

namespace {
// Shared by registerClass in buildTable and the dequeue in cellForRowAtIndexPath, so the two must
// match.
const QString kCellID = QStringLiteral("cell");
// Places asked for in each nearby search, all in one page that starts at index 0.
constexpr int kPageCapacity = 50;
} // namespace

AddressListVC::AddressListVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AddressListVC"));
}

// Takes down any HUD this page still shows, and unhooks the table so it no longer holds this page
// as its data source or delegate.
AddressListVC::~AddressListVC()
{
    MyTools::dismissHUDShownFor(this);
    if (m_addressListTabView) {
        m_addressListTabView->setDataSource(nullptr);
        m_addressListTabView->setDelegate(nullptr);
    }
}

// The table must exist before getAddressName runs, because searchNearby shows its HUD in the
// table.
void AddressListVC::viewDidLoad()
{
    loadNavigationBar();
    buildTable();
    getAddressName();
}

void AddressListVC::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("星踪地址")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void AddressListVC::buildTable()
{
    // Fills the screen below the navigation bar: its height is the screen height minus
    // NavigationController::barContentHeight.
    auto* table
        = new TableView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barContentHeight), TableView::Style::Grouped, view());
    m_addressListTabView = table;
    table->setObjectName(QStringLiteral("addressListTabView"));
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setRowHeight(FindAddressListCell::kRowHeight);
    table->registerClass<FindAddressListCell>(kCellID);
    // buildHeadView also sets m_searchField, which textFieldDidChanged reads later.
    table->setTableHeaderView(buildHeadView());
    table->setDataSource(this);
    table->setDelegate(this);
}

// Builds a 54-high panel. It holds a 34-high field inset 10 on each side, so the field is the
// screen width minus 20 wide, and a half-point separator at 53.5 along its bottom edge.
QWidget* AddressListVC::buildHeadView()
{
    const double w = Screen::width();
    auto* head = new View(QRectF(0, 0, w, 54));
    head->setBackgroundColor(Palette::kPanelBackground);
    m_searchField = new TextField(QRectF(10, 10, w - 20, 34), head);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setBackgroundColor(Palette::kPanelBackground);
    m_searchField->setBorderWidth(1);
    m_searchField->setBorderColor(Palette::kSeparator);
    m_searchField->setCornerRadius(4);
    m_searchField->setPlaceholder(QStringLiteral("搜索附近地点"));
    m_searchField->setTextAlignment(Qt::AlignCenter);
    m_searchField->setReturnKeyType(TextInput::ReturnKeyType::Search);
    m_searchField->setDelegate(this);
    // Every edit reaches textFieldDidChanged, which acts only once the field is empty.
    connect(m_searchField, &TextField::editingChanged, this, &AddressListVC::textFieldDidChanged);
    auto* lens = new ImageView(QRectF(0, 0, 24, 24));
    lens->setContentMode(ContentMode::Left);
    lens->setImage(ImageLibrary::named(QStringLiteral("icon_city_search")));
    // The lens is a right view that shows whether or not the field is being edited.
    m_searchField->setRightView(lens);
    m_searchField->setRightViewMode(TextField::ViewMode::Always);
    auto* line = new View(QRectF(0, 53.5, w, 0.5), head);
    line->setBackgroundColor(Palette::kSeparator);
    return head;
}

// ---- Searches -----------------------------------------------------------------------------------

LocationCoordinate AddressListVC::storedPosition()
{
    // Missing texts read as 0: the searches then run around (0, 0).
    return LocationCoordinate{ UserDefaults::standard().stringForKey(QStringLiteral("LATITUDE_KEY")).toDouble(),
        UserDefaults::standard().stringForKey(QStringLiteral("LONGITUDE_KEY")).toDouble() };
}

void AddressListVC::getAddressName()
{
    // The search is kept until it answers: the map service reports to a live requester only.
    m_geoCodeSearch = new GeoCodeSearch(this);
    m_geoCodeSearch->setDelegate(this);
    // If the reverse geocode cannot be started, the nearby search runs at once, with m_myAddress
    // still empty as its keyword.
    if (!m_geoCodeSearch->reverseGeoCode(storedPosition()))
        searchNearby();
}

// The error is not checked. On any answer, the first place found, if there is one, gives the
// keyword and the city later passed to the callback. The nearby search follows either way.
void AddressListVC::onGetReverseGeoCodeResult(GeoCodeSearch* search, const ReverseGeoCodeResult& result, MapSearchError error)
{
    if (!result.poiList.isEmpty()) {
        m_myAddress = result.poiList.first().address;
        m_myCity = result.poiList.first().city;
    }
    searchNearby();
}

void AddressListVC::searchNearby()
{
    // Shows the loading HUD and deletes any earlier nearby search before starting a new one, so
    // only the newest request reports to this page.
    MyTools::showHUDInView(m_addressListTabView, this);
    delete m_poiSearch.data();
    m_poiSearch = new PoiSearch(this);
    m_poiSearch->setDelegate(this);
    NearbySearchOption option;
    option.pageIndex = 0;
    option.pageCapacity = kPageCapacity;
    option.location = storedPosition();
    // The keyword is the reverse-geocoded address at first, and later whatever text the user
    // submitted in the field.
    option.keyword = m_myAddress;
    // On success the HUD stays up until onGetPoiResult dismisses it.
    if (m_poiSearch->poiSearchNearBy(option)) {
        qInfo().noquote() << QStringLiteral("周边检索发送成功");
        return;
    }
    // When the search is not sent, the user sees notSentText, the HUD goes away and the lists stay
    // unchanged.
    qInfo().noquote() << notSentText();
    MyTools::showTextHUDInView(view(), notSentText());
    MyTools::dismissHUDShownFor(this);
}

void AddressListVC::onGetPoiResult(PoiSearch* search, const PoiResult& result, MapSearchError error)
{
    // An ambiguous keyword is only logged, and the rows already shown stay.
    if (error == MapSearchError::AmbiguousKeyword) {
        qInfo().noquote() << QStringLiteral("起始点有歧义");
    } else if (error != MapSearchError::NoError) {
        qInfo().noquote() << notFoundText();
        MyTools::showTextHUDInView(view(), notFoundText());
    } else {
        // Success replaces both lists together, so index i in each describes the same place. A
        // result with zero places empties the table.
        m_nameData.clear();
        m_addressData.clear();
        for (const PoiInfo& place : result.poiInfoList) {
            m_nameData << place.name;
            m_addressData << place.address;
        }
        // Only the first successful result becomes the saved list, and later keyword searches
        // never overwrite it. Both optionals are set together.
        if (!m_oldNameData && !m_oldAddressData) {
            m_oldNameData = m_nameData;
            m_oldAddressData = m_addressData;
        }
        if (m_addressListTabView)
            m_addressListTabView->reloadData();
    }
    // Runs on every outcome and ends the HUD that searchNearby showed.
    MyTools::dismissHUDShownFor(this);
}

void AddressListVC::viewDidDisappear(bool animated)
{
    // A result that comes after the picker has left is dropped.
    if (m_poiSearch)
        m_poiSearch->setDelegate(nullptr);
}

// ---- Field --------------------------------------------------------------------------------------

bool AddressListVC::textFieldShouldReturn(TextField* textField)
{
    // An empty field only closes the keyboard. Any text replaces the keyword and runs the nearby
    // search again.
    if (!textField->text().isEmpty()) {
        m_myAddress = textField->text();
        searchNearby();
    }
    textField->resignFirstResponder();
    return true;
}

void AddressListVC::textFieldDidChanged()
{
    // Acts only when the field has just become empty; any other edit waits for Search.
    if (!m_searchField || !m_searchField->text().isEmpty())
        return;
    // An emptied field shows the first list again without asking anything.
    m_nameData = m_oldNameData.value_or(QStringList());
    // Before any successful search the saved lists are absent, so value_or leaves the table empty.
    m_addressData = m_oldAddressData.value_or(QStringList());
    if (m_addressListTabView)
        m_addressListTabView->reloadData();
}

// ---- Table --------------------------------------------------------------------------------------

int AddressListVC::numberOfRowsInSection(TableView* tableView, int section) { return int(std::min(m_nameData.size(), m_addressData.size())); }

TableViewCell* AddressListVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<FindAddressListCell*>(tableView->dequeueReusableCellWithIdentifier(kCellID, indexPath));
    // The bounds check covers lists of different lengths; the row count already uses the shorter
    // one. The form's current place is passed along to every cell.
    if (cell && indexPath.row < m_nameData.size() && indexPath.row < m_addressData.size())
        cell->loadCellDataWithName(m_nameData.at(indexPath.row), m_addressData.at(indexPath.row), m_adsName, m_adsDetail);
    return cell;
}

// Matches the 52-high "不显示" button that viewForHeaderInSection builds.
double AddressListVC::heightForHeaderInSection(TableView* tableView, int section) { return 52; }

double AddressListVC::heightForFooterInSection(TableView* tableView, int section) { return 0.00000001; }

// Builds a new header each time it is asked, and m_noShowTick then points at the newest tick. The
// tick shows only while the form holds no place name.
QWidget* AddressListVC::viewForHeaderInSection(TableView* tableView, int section)
{
    const double w = Screen::width();
    auto* button = new Button(QRectF(0, 0, w, 52));
    button->setObjectName(QStringLiteral("noShowButton"));
    button->setBackgroundColor(Palette::kPanelBackground);
    button->setTitle(QStringLiteral("不显示"));
    button->setContentHorizontalAlignment(Button::ContentAlignment::Left);
    button->setTitleEdgeInsets(EdgeInsets(0, 10, 0, 0));
    button->setTitleColor(Palette::kRowTitleText);
    button->setTitleFontSize(15);
    button->onTouchUpInside(guardedCallback(this, [this](Button*) { noShowAddressClick(); }));
    m_noShowTick = new ImageView(QRectF(w - 30, 18.5, 20, 15), button);
    m_noShowTick->setObjectName(QStringLiteral("noShowTick"));
    m_noShowTick->setImage(ImageLibrary::named(QStringLiteral("icon_task_signin_pre")));
    m_noShowTick->setHidden(!m_adsName.isEmpty());
    auto* line = new View(QRectF(10, 51.5, w - 20, 0.5), button);
    line->setBackgroundColor(Palette::kSeparator);
    return button;
}

void AddressListVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselects first so the row does not stay highlighted, and ignores a row outside either list.
    // The city comes from the reverse geocode, not from the tapped place.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= m_nameData.size() || indexPath.row >= m_addressData.size())
        return;
    choose(m_myCity, m_nameData.at(indexPath.row), m_addressData.at(indexPath.row));
}

// Three empty texts tell the form that no place is to be shown.
void AddressListVC::noShowAddressClick() { choose(QString(), QString(), QString()); }

void AddressListVC::choose(const QString& city, const QString& name, const QString& detail)
{
    // One answer per picker, however often the user taps while it leaves.
    if (m_chosen)
        return;
    // The flag is set before the callback runs, so a call that comes back in while the callback
    // runs is dropped too.
    m_chosen = true;
    // Without a callback the page still pops.
    if (m_addressBlock)
        m_addressBlock(city, name, detail);
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
