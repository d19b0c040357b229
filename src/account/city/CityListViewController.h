#pragma once

#include "account/city/CitySections.h"
#include "core/network/RequestScope.h"
#include "platform/services/map/GeoCodeSearchDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextFieldDelegate.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QPointer>

#include <functional>

class ApiReply;
class GeoCodeSearch;
class Label;
class TextField;
class View;

// "城市列表": the user picks a city for the profile. The list comes from the server in one
// request, in sections with the hot cities first and a side index, filtered by a typed text; the
// row above the list offers the city of the user's last stored position, found by the map
// service. The chosen name goes to the opener's callback and the screen pops.
class CityListViewController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public TextFieldDelegate,
                               public GeoCodeSearchDelegate
{
    Q_OBJECT
public:
    explicit CityListViewController(QObject* parent = nullptr);
    ~CityListViewController() override;

    // The server action that lists the cities; "QueryCities" when not set.
    QString urlType() const { return m_urlType; }
    void setUrlType(const QString& urlType) { m_urlType = urlType; }
    // Receives the chosen city.
    void setReturnCityName(std::function<void(const QString&)> returnCityName) { m_returnCityName = std::move(returnCityName); }

    TableView* cityTableView() const { return m_cityTableView; }
    TextField* searchField() const { return m_searchField; }
    Label* localAddressLabel() const { return m_localAddressLabel; }
    QString localCityName() const { return m_localCityName; }
    const CitySections& sections() const { return m_sections; }
    bool isSearch() const { return m_isSearch; }

    void citySearchTextChanged();
    void localCityClick();

    // Table
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView* tableView) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    bool textFieldShouldReturn(TextField* textField) override;
    void onGetReverseGeoCodeResult(GeoCodeSearch* search, const ReverseGeoCodeResult& result, MapSearchError error) override;

protected:
    void viewDidLoad() override;

private:
    void loadNavigationBar();
    void loadUI();
    void requestData();
    void citiesArrived(const ApiReply& reply);
    void loadCityDataWithDic(const QList<CityModel>& cities);
    void makeTableView();
    View* makeTableHeaderView();
    void getLocationAddressName();
    // The names shown in a section: the matches while searching.
    QStringList namesInSection(int section) const;
    void chooseCity(const QString& name);
    void backButtonClick();

    QString m_urlType;
    std::function<void(const QString&)> m_returnCityName;
    RequestScope m_requests;
    QPointer<TableView> m_cityTableView;
    TextField* m_searchField = nullptr;
    Label* m_localAddressLabel = nullptr;
    QString m_localCityName;
    CitySections m_sections;
    QStringList m_searchCityArr;
    bool m_isSearch = false;
    GeoCodeSearch* m_geoCodeSearch = nullptr;
};
