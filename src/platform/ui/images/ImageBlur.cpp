/*
 * Builds the effect in a fixed order: shrink the picture to at most 160 pixels on its longer side,
 * blur it, saturate it, then paint the tint over it. The blur copies the pixels into flat buffers
 * and transposes them on every pass, so one row routine blurs both directions.
 */
#include "platform/ui/images/ImageBlur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The longest side the blur works on: the effect keeps no detail a larger picture would show.
constexpr int kWorkingSide = 160;

// One horizontal box pass of width 2r+1 over ARGB32 pixels, clamped at the edges, written
// transposed so that the next call blurs the other direction.
void boxPassTransposed(const std::vector<quint32>& in, std::vector<quint32>& out, int width, int height, int r)
{
    // A running sum holds the window's four channels. Each step adds the pixel entering on the
    // right and drops the one leaving on the left, so a pass costs the same for any radius. Past
    // the edges, the first or last pixel repeats.
    const int window = 2 * r + 1;
    for (int y = 0; y < height; ++y) {
        const quint32* row = in.data() + size_t(y) * width;
        int sum[4] = { 0, 0, 0, 0 };
        auto add = [&](quint32 p, int sign) {
            sum[0] += sign * int((p >> 24) & 0xff);
            sum[1] += sign * int((p >> 16) & 0xff);
            sum[2] += sign * int((p >> 8) & 0xff);
            sum[3] += sign * int(p & 0xff);
        };
        auto at = [&](int x) { return row[std::clamp(x, 0, width - 1)]; };
        for (int x = -r; x <= r; ++x)
            add(at(x), 1);
        for (int x = 0; x < width; ++x) {
            // Writing to row x, column y transposes the image, so the output is height pixels
            // wide.
            out[size_t(x) * height + y] = (quint32(sum[0] / window) << 24) | (quint32(sum[1] / window) << 16) | (quint32(sum[2] / window) << 8)
                | quint32(sum[3] / window);
            add(at(x + r + 1), 1);
            add(at(x - r), -1);
        }
    }
}

QImage boxBlur(const QImage& source, int radius)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<quint32> a(size_t(w) * h);
    std::vector<quint32> b(a.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const quint32*>(image.constScanLine(y)), w, a.data() + size_t(y) * w);
    // Three passes in each direction; each pair of calls returns to the original orientation.
    for (int pass = 0; pass < 3; ++pass) {
        boxPassTransposed(a, b, w, h, radius);
        // The second call swaps width and height, because its input is the transposed buffer.
        boxPassTransposed(b, a, h, w, radius);
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(a.data() + size_t(y) * w, w, reinterpret_cast<quint32*>(image.scanLine(y)));
    return image;
}

void saturate(QImage& image, double s)
{
    // The luminance-preserving saturation matrix.
    const double r = 0.2126, g = 0.7152, b = 0.0722;
    const double m[3][3] = {
        { r + (1 - r) * s, g - g * s, b - b * s },
        { r - r * s, g + (1 - g) * s, b - b * s },
        { r - r * s, g - g * s, b + (1 - b) * s },
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int alpha = qAlpha(p);
            const double in[3] = { double(qRed(p)), double(qGreen(p)), double(qBlue(p)) };
            int outc[3];
            for (int c = 0; c < 3; ++c)
                outc[c] = std::clamp(int(std::lround(m[c][0] * in[0] + m[c][1] * in[1] + m[c][2] * in[2])), 0, alpha);
            line[x] = qRgba(outc[0], outc[1], outc[2], alpha);
        }
    }
}

} // namespace

QImage ImageBlur::applyBlur(const QImage& image, double radius, const QColor& tintColor, double saturationDeltaFactor)
{
    if (image.isNull())
        return {};
    QImage working = image;
    double scale = 1;
    if (std::max(image.width(), image.height()) > kWorkingSide) {
        working = image.scaled(kWorkingSide, kWorkingSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The scale is the shrink factor: a 640×480 picture becomes 160×120, giving a scale of
        // 0.25.
        scale = double(working.width()) / image.width();
    }
    QImage result = working.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The box width that three passes need to come close to a Gaussian of that radius.
    const double pixels = radius * scale * std::max(1.0, image.devicePixelRatio());
    // Radius 30 on a 640 wide picture at density 1 gives 7.5 pixels. Then 7.5×3×2.5066/4 ≈ 14.1,
    // plus 0.5 floors to 14, so the box is 7.
    const int box = int(std::floor(pixels * 3 * std::sqrt(2 * M_PI) / 4 + 0.5) / 2);
    if (box > 0)
        result = boxBlur(result, box);
    // A factor of 1 would leave the colours as they are, so the pass is skipped.
    if (std::abs(saturationDeltaFactor - 1) > 1e-9)
        saturate(result, saturationDeltaFactor);
    if (tintColor.isValid() && tintColor.alpha() > 0) {
        QPainter painter(&result);
        // fillRect blends over the pixels in the painter's default composition mode, so the tint's
        // alpha sets how strongly it shows.
        painter.fillRect(result.rect(), tintColor);
    }
    result.setDevicePixelRatio(1);
    return result;
}

QImage ImageBlur::applyLightEffect(const QImage& image)
{
    QColor tint = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.3f);
    return applyBlur(image, 30, tint, 1.8);
}
