#pragma once

#include <QImage>

// Turning pictures about their centre, for arrows and markers that point along a heading.
class ImageRotation
{
public:
    // A picture of the same pixel width and height with the image turned clockwise (as seen on
    // screen) by `degrees` about its centre, not mirrored. Corners that leave the canvas are cut
    // off; uncovered pixels are transparent. A null image gives a null image.
    static QImage imageRotatedByDegrees(const QImage& image, double degrees);
};
