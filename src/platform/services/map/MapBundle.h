#pragma once

#include <QImage>
#include <QString>

// The map service's own resource bundle: its stock pictures for a route's start, its steps and its
// way points ("icon_nav_start", "icon_direction", "icon_nav_waypoint"), drawn for this program.
class MapBundle
{
public:
    MapBundle() = delete;

    // The path of a named file inside the bundle; empty when the bundle holds no such file.
    static QString pathForResource(const QString& name);
    // The picture at a path of the bundle, at the screen's scale; null for anything else.
    static QImage imageAtPath(const QString& path);
};
