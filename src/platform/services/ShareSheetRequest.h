#pragma once

#include "platform/services/ShareContent.h"

#include <QImage>
#include <QString>
#include <QStringList>

// What a share sheet is presented with: the service's application key, the text and the image
// that go with the share, and the targets offered, in order. The service adds the content its
// default content object held at that moment.
struct ShareSheetRequest
{
    QString appKey;
    QString text;
    QImage image;
    QStringList targets;
    ShareContent content;
};
