#pragma once

#include "platform/services/map/GeoCodeSearch.h"
#include "platform/services/map/PoiSearch.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextFieldDelegate.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class Button;
class ImageView;
class TextField;

// The place picker of the tip form: the address at the user's last stored position, up to 50
// places around it, a search of the surroundings by keyword, and "不显示" for no place. The chosen
// place goes back through the callback with the city found at the user's position.
class AddressListVC : public ViewController,
                      public TableViewDataSource,
                      public TableViewDelegate,
                      public TextFieldDelegate,
                      public GeoCodeSearchDelegate,
                      public PoiSearchDelegate
{
    Q_OBJECT
public:
    using AddressBlock = std::function<void(const QString& city, const QString& name, const QString& detail)>;

    explicit AddressListVC(QObject* parent = nullptr);
    ~AddressListVC() override;

    // The place the tip form holds now (may be empty).
    QString adsName() const { return m_adsName; }
    void setAdsName(const QString& name) { m_adsName = name; }
    QString adsDetail() const { return m_adsDetail; }
    void setAdsDetail(const QString& detail) { m_adsDetail = detail; }
    // Called once before the picker pops itself: (city, name, detail), or three empty texts.
    void setAddressBlock(AddressBlock block) { m_addressBlock = std::move(block); }

    // ---- State ---------------------------------------------------------------------------------
    QString myAddress() const { return m_myAddress; }
    QString myCity() const { return m_myCity; }
    const QStringList& nameData() const { return m_nameData; }
    const QStringList& addressData() const { return m_addressData; }
    TableView* addressListTabView() const { return m_addressListTabView.data(); }
    TextField* searchField() const { return m_searchField; }
    ImageView* noShowTick() const { return m_noShowTick; }
    PoiSearch* poiSearch() const { return m_poiSearch.data(); }

    // ---- Actions -------------------------------------------------------------------------------
    void noShowAddressClick();
    void textFieldDidChanged();

    static QString notSentText() { return QStringLiteral("周边检索发送失败"); }
    static QString notFoundText() { return QStringLiteral("抱歉，未找到结果"); }

    // ---- Table, field and map service ----------------------------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool textFieldShouldReturn(TextField* textField) override;
    void onGetReverseGeoCodeResult(GeoCodeSearch* search, const ReverseGeoCodeResult& result, MapSearchError error) override;
    void onGetPoiResult(PoiSearch* search, const PoiResult& result, MapSearchError error) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void loadNavigationBar();
    void buildTable();
    QWidget* buildHeadView();
    void getAddressName();
    void searchNearby();
    void choose(const QString& city, const QString& name, const QString& detail);
    static LocationCoordinate storedPosition();

    QString m_adsName;
    QString m_adsDetail;
    AddressBlock m_addressBlock;
    QString m_myAddress;
    QString m_myCity;
    QStringList m_nameData;
    QStringList m_addressData;
    std::optional<QStringList> m_oldNameData;
    std::optional<QStringList> m_oldAddressData;
    QPointer<GeoCodeSearch> m_geoCodeSearch;
    QPointer<PoiSearch> m_poiSearch;
    QPointer<TableView> m_addressListTabView;
    TextField* m_searchField = nullptr;
    ImageView* m_noShowTick = nullptr;
    bool m_chosen = false;
};
