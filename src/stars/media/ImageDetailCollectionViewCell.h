#pragma once

#include "content/stars/records/HighlightsModel.h"
#include "platform/ui/scroll/CollectionViewCell.h"

#include <QImage>

class ImageView;
class PinchGestureRecognizer;
class ScrollView;
class TapGestureRecognizer;

// One page of the media viewer: a picture that fits the page, inside a scroll view, zoomed by a
// double tap (to 2 and back) or a pinch (settling between 1 and 2). The zoom factor kept between
// gestures is lastScale. On a desktop the pinch is Ctrl with the wheel.
class ImageDetailCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit ImageDetailCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Loads the highlight's picture (a video's still picture) over the placeholder.
    void setValueForCellWithHighlightsModel(const HighlightsModel& model);
    // Back to scale 1 at offset (0, 0).
    void resetting();

    // The zoom steps.
    void tapGesture(TapGestureRecognizer* recognizer);
    void pinchGesture(PinchGestureRecognizer* recognizer);
    void imgViewFit();
    void contentScrollViewFit();

    ScrollView* scrollView() const { return m_scrollView; }
    ImageView* imgView() const { return m_imgView; }
    double lastScale() const { return m_lastScale; }
    TapGestureRecognizer* doubleTapRecognizer() const { return m_doubleTap; }
    PinchGestureRecognizer* pinchRecognizer() const { return m_pinch; }

    // The picture as downloaded, or a null image while the placeholder shows or after the
    // picture failed: only a loaded picture may be saved.
    QImage loadedImage() const { return m_loadedImage; }

    static constexpr const char* kPlaceholderImage = "User_Head_Default.png";
    static constexpr double kZoomSeconds = 0.5;
    // A double tap and a settled pinch zoom the picture up to this.
    static constexpr double kLargestZoom = 2;

    void layoutSubviews() override;

private:
    // The picture's width and the page's, each in single precision rounded up, as the zoom
    // steps compare them.
    bool widthsMatch() const;

    ScrollView* m_scrollView = nullptr;
    ImageView* m_imgView = nullptr;
    TapGestureRecognizer* m_doubleTap = nullptr;
    PinchGestureRecognizer* m_pinch = nullptr;
    QImage m_loadedImage;
    QSizeF m_pageSize;
    double m_lastScale = 1;
    // Bumped at every fill, so that a picture arriving for an earlier highlight is not taken.
    quint64 m_fill = 0;
};
