#pragma once

#include <QColor>
#include <QImage>

// The frosted-glass effect of picture backgrounds: a blur of the picture (three box passes, which
// come close to a Gaussian of the given radius), its colours made more or less saturated, and a
// tint laid over it. Runs on the calling thread; the picture is scaled down first, so that a large
// photo costs no more than a small one.
class ImageBlur
{
public:
    // `radius` in the picture's points; `saturationDeltaFactor` 1 leaves the colours, above 1 makes
    // them stronger. A null picture gives a null picture.
    static QImage applyBlur(const QImage& image, double radius, const QColor& tintColor, double saturationDeltaFactor);

    // The light effect of a picture shown behind dark text: radius 30, white 0.9 at alpha 0.3,
    // saturation × 1.8.
    static QImage applyLightEffect(const QImage& image);
};
