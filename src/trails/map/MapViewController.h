#pragma once

#include "platform/ui/ViewController.h"

// The map page of one place: openers set its title, address and coordinate and push it. For now
// it shows its title over an empty page; the map, the pin and the route come later.
class MapViewController : public ViewController
{
    Q_OBJECT
public:
    explicit MapViewController(QObject* parent = nullptr);

    // The callout's title.
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& titleStr) { m_titleStr = titleStr; }
    // The callout's address line.
    QString addressStr() const { return m_addressStr; }
    void setAddressStr(const QString& addressStr) { m_addressStr = addressStr; }
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude) { m_latitude = latitude; }
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude) { m_longitude = longitude; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QString m_titleStr;
    QString m_addressStr;
    double m_latitude = 0;
    double m_longitude = 0;
};
