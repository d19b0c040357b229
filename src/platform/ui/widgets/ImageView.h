#pragma once

#include "platform/net/image/ImageLoader.h"
#include "platform/ui/View.h"
#include "platform/ui/images/Drawing.h"
#include "platform/ui/images/ImageDrawing.h"
#include "platform/ui/widgets/EdgeInsets.h"

#include <QList>
#include <QPixmap>

class ClockTimer;

// A picture in a view, placed by its content mode (stretched by default); a highlighted picture
// replaces it while the view is highlighted. A frame animation shows a sequence of pictures in
// turn over the animation duration, repeating (forever unless a repeat count is set); when it
// stops, the view shows its picture again. With clipsToBounds and a corner radius, the picture is
// drawn with rounded, smooth corners. Like a label, an image view lets touches through until
// user interaction is switched on.
class ImageView : public View
{
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QRectF& frame, QWidget* parent = nullptr);

    QPixmap image() const { return m_image; }
    // `capInsets` (points) make the picture stretchable: the caps keep their size.
    void setImage(const QPixmap& image, const EdgeInsets& capInsets = {});
    void setImage(const QImage& image, const EdgeInsets& capInsets = {});
    EdgeInsets capInsets() const { return m_capInsets; }
    // A drawing that shows, placed by the content mode, while the view has no picture (before a
    // download's picture arrives, or for good): it is painted afresh at each paint instead of
    // held as pixels, which suits a whole-screen picture that stays on screen.
    Drawing drawing() const { return m_drawing; }
    void setDrawing(const Drawing& drawing);
    // Shows the placeholder now and the picture at the address once it arrives (slot "image" of
    // ImageLoader: a newer call wins, a cached picture shows at once). An empty or non-http(s)
    // address keeps the placeholder and reports the error to the completion.
    void setImageWithURL(const QString& address, const QImage& placeholder = {}, ImageLoader::Completion completion = {});
    // The pictures it downloads are decoded to no more pixels than it shows them on: with a
    // content mode that scales them, to cover its bounds (to exactly their pixels when it
    // stretches them over its bounds, as it does by default); with one that shows them at their
    // own size, whole. A view that zooms its picture names the largest size it shows it at.
    QSizeF downloadSize() const { return m_downloadSize; }
    // Empty (the default): the bounds at the time of the download.
    void setDownloadSize(const QSizeF& points) { m_downloadSize = points; }
    // What a download into the view is decoded for now, by the rule above: a size in points
    // (empty: whole) and how the view fills it.
    QSizeF downloadShownSize() const;
    ImageFit downloadFit() const;

    QPixmap highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const QPixmap& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    QList<QPixmap> animationImages() const { return m_animationImages; }
    void setAnimationImages(const QList<QPixmap>& images);
    // Seconds for one pass through the pictures; 0 means a thirtieth of a second per picture.
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds);
    // Passes before the animation stops by itself; 0 repeats forever.
    int animationRepeatCount() const { return m_repeatCount; }
    void setAnimationRepeatCount(int count);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // The index of the animation picture on screen, or -1 when not animating.
    int currentAnimationFrame() const { return isAnimating() ? m_frame : -1; }

    // The picture on screen now (an animation frame, the highlighted picture or the picture).
    QPixmap displayedImage() const;
    // Where that picture is drawn, in bounds coordinates.
    QRectF imageRect() const;

    // The picture's size.
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void drawContent(QPainter& painter) override;

private:
    void nextFrame();
    void restartTimer();

    QPixmap m_image;
    QPixmap m_highlightedImage;
    Drawing m_drawing;
    EdgeInsets m_capInsets;
    QList<QPixmap> m_animationImages;
    ClockTimer* m_timer = nullptr;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    int m_frame = 0;
    int m_passes = 0;
    bool m_highlighted = false;
    QSizeF m_downloadSize;
    ImageDrawing::ScaledCache m_cache;
};
