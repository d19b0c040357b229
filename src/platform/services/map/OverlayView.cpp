/*
 * Keeps its overlay through a QPointer, which reads null once the overlay is destroyed.
 */
#include "platform/services/map/OverlayView.h"

#include "platform/services/map/MapOverlay.h"

OverlayView::OverlayView(MapOverlay* overlay, QObject* parent)
    : QObject(parent)
    , m_overlay(overlay)
{
}
