#pragma once

#include "platform/services/map/PoiSearchDelegate.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QObject>

#include <optional>

// What a nearby search asks for: one page of the places around a centre matching a keyword.
struct NearbySearchOption
{
    int pageIndex = 0;
    int pageCapacity = 10;
    LocationCoordinate location;
    QString keyword;
    // Metres; none lets the service choose.
    std::optional<int> radius;
};

// The nearby search of places by keyword. The answer comes once per search sent, on the main
// thread: NoError with the page of places, AmbiguousKeyword, or another code without places.
class PoiSearch : public QObject
{
    Q_OBJECT
public:
    explicit PoiSearch(QObject* parent = nullptr);

    PoiSearchDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(PoiSearchDelegate* delegate) { m_delegate.reset(delegate); }

    // Whether the search was sent.
    bool poiSearchNearBy(const NearbySearchOption& option);

private:
    DelegatePointer<PoiSearchDelegate> m_delegate;
};
