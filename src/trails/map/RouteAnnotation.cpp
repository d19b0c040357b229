/*
 * Builds a route marker that starts as type End with degree 0.
 */
#include "trails/map/RouteAnnotation.h"

RouteAnnotation::RouteAnnotation(QObject* parent)
    : PointAnnotation(parent)
{
}
