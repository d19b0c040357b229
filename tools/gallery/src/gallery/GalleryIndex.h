#pragma once

#include "gallery/GalleryShot.h"

#include <QList>
#include <QString>

// Writes index.html into the gallery folder: every stop with its caption and picture, and the
// stops that were not reached with the reason.
bool writeGalleryIndex(const QString& folder, const QList<GalleryShot>& shots);
