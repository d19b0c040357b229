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
    // A view that only shows the pictures it downloads, at its own size (it neither grows nor
    // zooms, and hands no picture on), has them decoded to no more pixels than cover its bounds
    // (to exactly its pixels when it stretches its picture over them, as it does by default): a
    // photo made for a larger screen then costs what the view shows. Off by default.
    bool limitsDownloadsToBounds() const { return m_limitsDownloadsToBounds; }
    void setLimitsDownloadsToBounds(bool limits) { m_limitsDownloadsToBounds = limits; }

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
    bool m_limitsDownloadsToBounds = false;
    ImageDrawing::ScaledCache m_cache;
};
