#pragma once

#include "platform/services/map/RouteSearchDelegate.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QObject>

// The two ends of a driving route.
struct DrivingRoutePlanOption
{
    RouteNode from;
    RouteNode to;
};

// The driving-route search. The answer comes once per search sent, on the main thread: NoError
// with at least one route, or another code without routes.
class RouteSearch : public QObject
{
    Q_OBJECT
public:
    explicit RouteSearch(QObject* parent = nullptr);

    RouteSearchDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(RouteSearchDelegate* delegate) { m_delegate.reset(delegate); }

    // Whether the search was sent.
    bool drivingSearch(const DrivingRoutePlanOption& option);

private:
    DelegatePointer<RouteSearchDelegate> m_delegate;
};
