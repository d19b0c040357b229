/*
 * Parses a compact binary file of polylines into projected map lines and draws the ones in view. A
 * little-endian Reader hands out bytes, 32-bit counts, base-128 varints and zigzag integers, each
 * giving nothing past the end. fromData rejects the whole file on a short read, an impossible
 * count, an out-of-range coordinate or a trailing byte. Points are stored as deltas in thousandths
 * of a degree and projected with MapProjection. Each line keeps its bounding box, so draw can skip
 * lines outside the visible rect and thin out points closer than half a screen point.
 */
#include "platform/services/map/BaseMap.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

// Coordinates in the file are integers in thousandths of a degree: 116397 means 116.397 degrees.
constexpr double kUnitsPerDegree = 1000;
// A file this program writes has fewer; anything larger is a damaged count.
constexpr quint64 kMaxCount = 10'000'000;
// Coordinates stay within a full turn either way of the date line and within the poles.
constexpr qint64 kMaxLongitude = 360 * qint64(kUnitsPerDegree);
constexpr qint64 kMaxLatitude = 90 * qint64(kUnitsPerDegree);

// Moves `value` (already within ±limit) by `delta` when the result stays within ±limit. The
// delta is checked before it is added, so a damaged delta near the 64-bit edge cannot overflow.
bool stepWithin(qint64& value, qint64 delta, qint64 limit)
{
    if (delta < -2 * limit || delta > 2 * limit)
        return false;
    // With value within ±limit and delta within ±2·limit, this sum cannot overflow.
    const qint64 next = value + delta;
    if (next < -limit || next > limit)
        return false;
    value = next;
    return true;
}

class Reader
{
public:
    explicit Reader(const QByteArray& data)
        : m_data(data)
    {
    }

    bool atEnd() const { return m_at >= m_data.size(); }

    std::optional<quint8> byte()
    {
        if (m_at >= m_data.size())
            return std::nullopt;
        return quint8(m_data.at(m_at++));
    }

    std::optional<quint32> u32()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::optional<quint8> b = byte();
            if (!b)
                return std::nullopt;
            // Little-endian: the first byte is the lowest.
            value |= quint32(*b) << (8 * i);
        }
        return value;
    }

    std::optional<quint64> varint()
    {
        quint64 value = 0;
        // Each byte adds seven low bits, lowest group first, and its top bit says another byte
        // follows: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::optional<quint8> b = byte();
            if (!b)
                return std::nullopt;
            value |= quint64(*b & 0x7F) << shift;
            if (!(*b & 0x80))
                return value;
        }
        // More than ten bytes cannot be a 64-bit value, so this counts as damage.
        return std::nullopt;
    }

    std::optional<qint64> zigzag()
    {
        const std::optional<quint64> raw = varint();
        if (!raw)
            return std::nullopt;
        // Zigzag decoding: even raw values are non-negative and odd ones negative, so 0, 1, 2 and
        // 3 give 0, -1, 1 and -2.
        return qint64(*raw >> 1) ^ -qint64(*raw & 1);
    }

    qsizetype remaining() const { return m_data.size() - m_at; }

private:
    const QByteArray& m_data;
    qsizetype m_at = 0;
};

} // namespace

const BaseMap& BaseMap::shared()
{
    // Built once on the first call; a missing or unreadable resource gives an empty map, which
    // draws nothing.
    static const BaseMap map = [] {
        QFile file(QStringLiteral(":/maps/gshhg-low.mbm"));
        if (!file.open(QIODevice::ReadOnly))
            return BaseMap();
        return fromData(file.readAll()).value_or(BaseMap());
    }();
    return map;
}

std::optional<BaseMap> BaseMap::fromData(const QByteArray& data)
{
    if (!data.startsWith("MBM1"))
        return std::nullopt;
    Reader reader(data);
    // Skips the four magic bytes already checked.
    for (int i = 0; i < 4; ++i)
        reader.byte();
    const std::optional<quint32> count = reader.u32();
    // Every line takes at least four bytes: a count larger than that cannot be true.
    if (!count || *count > quint64(reader.remaining()) / 4)
        return std::nullopt;
    BaseMap map;
    map.m_lines.reserve(*count);
    qint64 lon = 0;
    qint64 lat = 0;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint8> kind = reader.byte();
        const std::optional<quint8> level = reader.byte();
        const std::optional<quint64> points = reader.varint();
        // A line needs at least two points, and each point takes at least two bytes (one varint
        // per axis), which bounds the point count by the bytes left.
        if (!kind || *kind > 2 || !level || !points || *points < 2 || *points > kMaxCount || *points > quint64(reader.remaining()) / 2)
            return std::nullopt;
        Line line;
        line.kind = Kind(*kind);
        line.level = *level;
        line.points.reserve(qsizetype(*points));
        // Deltas restart at zero for every line, so each line's first point is absolute.
        lon = 0;
        lat = 0;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (quint64 p = 0; p < *points; ++p) {
            const std::optional<qint64> dx = reader.zigzag();
            const std::optional<qint64> dy = reader.zigzag();
            if (!dx || !dy)
                return std::nullopt;
            if (!stepWithin(lon, *dx, kMaxLongitude) || !stepWithin(lat, *dy, kMaxLatitude))
                return std::nullopt;
            // Dividing by kUnitsPerDegree turns the integers back into degrees before projection.
            const MapPoint projected = MapProjection::pointForCoordinate({ lat / kUnitsPerDegree, lon / kUnitsPerDegree });
            line.points << QPointF(projected.x, projected.y);
            if (p == 0) {
                minX = maxX = projected.x;
                minY = maxY = projected.y;
            } else {
                minX = std::min(minX, projected.x);
                maxX = std::max(maxX, projected.x);
                minY = std::min(minY, projected.y);
                maxY = std::max(maxY, projected.y);
            }
        }
        line.bounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
        map.m_pointCount += int(line.points.size());
        map.m_lines << std::move(line);
    }
    // Bytes left after the last line make the file malformed.
    if (!reader.atEnd())
        return std::nullopt;
    return map;
}

QColor BaseMap::colourOf(Kind kind)
{
    switch (kind) {
    case Kind::Border:
        return QColor(176, 140, 170);
    case Kind::River:
        return QColor(140, 185, 225);
    case Kind::Coastline:
        break;
    }
    // Coastlines, and any value outside the enum, are drawn in the blue.
    return QColor(90, 140, 200);
}

void BaseMap::draw(QPainter& painter, const QRectF& visible, const QTransform& mapToView, double unitsPerPoint) const
{
    // Saved and restored so the antialiasing and pens set here do not leak into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF shape;
    for (const Line& line : m_lines) {
        // A line's bounding box may be flat (a straight edge): widen it a little for the test.
        if (!line.bounds.adjusted(-1, -1, 1, 1).intersects(visible))
            continue;
        shape.clear();
        QPointF last;
        // The first and last points are always kept, so a line's ends stay in place however far it
        // is zoomed out.
        for (qsizetype i = 0; i < line.points.size(); ++i) {
            const QPointF& p = line.points.at(i);
            // Points closer than half a screen point to the last drawn add nothing at this zoom.
            if (i > 0 && i + 1 < line.points.size() && std::abs(p.x() - last.x()) < unitsPerPoint / 2
                && std::abs(p.y() - last.y()) < unitsPerPoint / 2)
                continue;
            shape << mapToView.map(p);
            last = p;
        }
        // Coastlines are widest, borders are dashed at 1.0 and rivers are thinnest.
        const double width = line.kind == Kind::Coastline ? 1.2 : (line.kind == Kind::Border ? 1.0 : 0.8);
        QPen pen(colourOf(line.kind), width);
        if (line.kind == Kind::Border)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawPolyline(shape);
    }
    painter.restore();
}
