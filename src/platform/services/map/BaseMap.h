#pragma once

#include "platform/services/map/MapGeometry.h"

#include <QByteArray>
#include <QList>
#include <QRectF>

#include <optional>

class QPainter;

// The lines under every map: coastlines, national borders and major rivers of the GSHHG
// low-resolution data, read from the compact file that tools/base-map writes (format described
// there) and kept projected to map units. Reading checks every length against the data, so a
// damaged file gives nothing rather than a crash.
class BaseMap
{
public:
    enum class Kind : quint8 { Coastline = 0, Border = 1, River = 2 };

    struct Line
    {
        Kind kind = Kind::Coastline;
        quint8 level = 0;
        QRectF bounds;         // map units
        QList<QPointF> points; // map units
    };

    // The file compiled into the application (":/maps/gshhg-low.mbm"), read once.
    static const BaseMap& shared();
    // Nothing for anything but a well-formed file.
    static std::optional<BaseMap> fromData(const QByteArray& data);

    const QList<Line>& lines() const { return m_lines; }
    int pointCount() const { return m_pointCount; }

    // Draws the lines that cross `visible` (map units) with `mapToView` turning map units into
    // the painter's points; at `unitsPerPoint` detail finer than a point is skipped.
    void draw(QPainter& painter, const QRectF& visible, const QTransform& mapToView, double unitsPerPoint) const;

    static QColor colourOf(Kind kind);

private:
    QList<Line> m_lines;
    int m_pointCount = 0;
};
