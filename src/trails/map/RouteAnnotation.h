#pragma once

#include "platform/services/map/PointAnnotation.h"

// A marker of the map page: the place itself, or a part of a driving route.
class RouteAnnotation : public PointAnnotation
{
    Q_OBJECT
public:
    enum Type : qint32 {
        Start = 0,
        // Also the place's own pin.
        End = 1,
        Step = 2,
        WayPoint = 3,
    };

    explicit RouteAnnotation(QObject* parent = nullptr);

    qint32 type() const { return m_type; }
    void setType(qint32 type) { m_type = type; }
    // Degrees the marker's picture is turned clockwise: a step's heading, 0 for the others.
    qint32 degree() const { return m_degree; }
    void setDegree(qint32 degree) { m_degree = degree; }

private:
    qint32 m_type = End;
    qint32 m_degree = 0;
};
