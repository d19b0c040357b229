/*
 * Holds a marker's coordinate and title; the constructor only sets the parent.
 */
#include "platform/services/map/PointAnnotation.h"

PointAnnotation::PointAnnotation(QObject* parent)
    : QObject(parent)
{
}
