#pragma once

#include "platform/services/LocationService.h"

#include <QObject>
#include <QString>

// A marker at one coordinate, with a title its callout may show. The map view that it is added to
// owns it; callers derive their own kinds of marker from it.
class PointAnnotation : public QObject
{
    Q_OBJECT
public:
    explicit PointAnnotation(QObject* parent = nullptr);

    LocationCoordinate coordinate() const { return m_coordinate; }
    void setCoordinate(const LocationCoordinate& coordinate) { m_coordinate = coordinate; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    LocationCoordinate m_coordinate;
    QString m_title;
};
