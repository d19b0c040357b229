#pragma once

#include <QImage>
#include <QSizeF>

struct OrientedImage;

// Photo orientation as the phone's camera records it: how the stored pixels must be turned to be
// seen upright. Right means the stored picture is shown turned a quarter clockwise (a portrait
// photo taken with the phone held upright is stored landscape with orientation Right).
class ImageOrientation
{
public:
    enum class Orientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

    // The photo redrawn upright at scale 1: a new image of orientation Up whose pixels are laid
    // out as the photo is seen. A photo that is already Up comes back as it is (same pixels).
    static OrientedImage fixOrientation(const OrientedImage& photo);

    static bool isQuarterTurned(Orientation orientation);
};

// A picked photo: the pixels as stored plus the orientation to show them in.
struct OrientedImage
{
    QImage image;
    ImageOrientation::Orientation orientation = ImageOrientation::Orientation::Up;

    // The size the photo is seen at, in points: the stored size, turned for the quarter-turned
    // orientations, divided by the image's pixel ratio.
    QSizeF size() const;
};
