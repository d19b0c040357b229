#pragma once

#include "platform/services/map/GeoCodeSearchDelegate.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QObject>

// Reverse geocoding: the address, the city and the places at a coordinate.
//
//     auto* search = new GeoCodeSearch(this);   // kept until the answer, as a rule by its owner
//     search->setDelegate(this);
//     if (!search->reverseGeoCode(coordinate))
//         ...                                   // not sent: no answer comes
//     // later, on the main thread: onGetReverseGeoCodeResult(search, result, error)
//
// error is NoError with result.address, result.city and result.poiList (each with name,
// address and city) filled; any other code comes with an empty result.
class GeoCodeSearch : public QObject
{
    Q_OBJECT
public:
    explicit GeoCodeSearch(QObject* parent = nullptr);

    GeoCodeSearchDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(GeoCodeSearchDelegate* delegate) { m_delegate.reset(delegate); }

    // Whether the search was sent; the answer comes once, later, when it was.
    bool reverseGeoCode(const LocationCoordinate& coordinate);

private:
    DelegatePointer<GeoCodeSearchDelegate> m_delegate;
};
