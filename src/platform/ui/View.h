#pragma once

#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QRectF>
#include <QTransform>
#include <QWidget>

class GestureRecognizer;

// A rectangle on screen with a frame in points in its superview's coordinates.
// The base of every view of the application; widgets of their own kind derive from it.
//
// The frame keeps the exact (fractional) rectangle it was given; the widget itself sits on the
// nearest whole pixels, and a view thinner than a pixel still covers one, so hairlines show.
//
// Frame, centre, alpha, transform and background colour are animatable: set them inside an
// Animation block (platform/ui/animation) and they move there over time.
//
// Transform: the view keeps its centre and its bounds, and the widget takes the bounding box of
// the transformed bounds, so scaling grows or shrinks the frame around the centre as on a phone.
// The view's own drawing (background, border and what subclasses draw in drawContent) is drawn
// through the transform, rotation included. Subviews keep their frames: they are neither scaled
// nor rotated with the view, and nothing is drawn outside the widget's rectangle (QWidget clips
// every child to its parent, so clipsToBounds(false) cannot show overflowing content).
class View : public QWidget
{
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    explicit View(const QRectF& frame, QWidget* parent = nullptr);
    ~View() override;

    // Frame and bounds, in points.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const;
    QPointF center() const;
    void setCenter(const QPointF& center);

    // Geometry accessors on the frame. QWidget's width(), height() and size() stay the widget's
    // whole pixels, so the frame's width, height and size read as frameWidth(), frameHeight() and
    // frameSizeF(). The setters of left, top, right and bottom move the view; width and height
    // resize it from its origin.
    qreal left() const { return frame().left(); }
    qreal top() const { return frame().top(); }
    qreal right() const { return frame().right(); }
    qreal bottom() const { return frame().bottom(); }
    qreal frameWidth() const { return frame().width(); }
    qreal frameHeight() const { return frame().height(); }
    QPointF origin() const { return frame().topLeft(); }
    QSizeF frameSizeF() const { return frame().size(); }
    void setLeft(qreal left);
    void setTop(qreal top);
    void setRight(qreal right);
    void setBottom(qreal bottom);
    void setWidth(qreal width);
    void setHeight(qreal height);
    void setOrigin(const QPointF& origin);
    void setSize(const QSizeF& size);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

    // Rounds the background and the border; with clipsToBounds, also the content and subviews.
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);

    // Opacity of the view with its subviews. Below 0.01 the view no longer receives touches.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);
    bool hasTransform() const { return m_transformed; }

    int tag() const { return m_tag; }
    void setTag(int tag);
    // This view when it carries the tag, else the first view with it among its subviews, depth first.
    View* viewWithTag(int tag);

    // When off, touches pass through the view and its subviews to what lies beneath.
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);

    View* superview() const;
    QList<QWidget*> subviews() const;
    void addSubview(QWidget* subview);
    void insertSubviewBelow(QWidget* subview, QWidget* sibling);
    void insertSubviewAbove(QWidget* subview, QWidget* sibling);
    void bringSubviewToFront(QWidget* subview);
    void sendSubviewToBack(QWidget* subview);
    // Takes the view off the screen for good: it is deleted once control returns to the run loop.
    void removeFromSuperview();

    // The size the view would like within `size`; the base answers its current size.
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    // Resizes the view to sizeThatFits(its current size), keeping its origin.
    void sizeToFit();

    // Lays out the subviews; called whenever the bounds change size and after setNeedsLayout().
    virtual void layoutSubviews() {}
    // Asks for layoutSubviews() on the next turn of the run loop (once, however often asked).
    void setNeedsLayout();
    // Runs a pending layout now.
    void layoutIfNeeded();

    // Also announces the change of its hidden state (hiddenChanged).
    void setVisible(bool visible) override;

    // Gesture recognisers watch touches on this view and its subviews. The view owns them.
    void addGestureRecognizer(GestureRecognizer* recognizer);
    void removeGestureRecognizer(GestureRecognizer* recognizer);
    QList<GestureRecognizer*> gestureRecognizers() const;

Q_SIGNALS:
    // The frame changed through this view's own geometry (setFrame, setCenter, a transform, an
    // animation step), emitted synchronously so that views stacked under it can follow at once.
    void frameChanged(const QRectF& frame);
    // The view was hidden or shown (its own hidden flag, not its ancestors').
    void hiddenChanged(bool hidden);

protected:
    // Views that draw more than background and border say so; drawContent() is then called
    // between the two, with the painter in bounds coordinates (the transform applied).
    void setDrawsContent(bool draws) { m_drawsContent = draws; }
    virtual void drawContent(QPainter& painter) {}
    // Maps bounds coordinates to the widget's pixels: identity unless the view is transformed.
    QTransform contentTransform() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void applyGeometry(const QRectF& frame);
    void applyTransformedGeometry();
    void commitFrame(const QRectF& frame);
    void updateMouseTransparency();
    void updateClipMask();
    void runLayout();

    QRectF m_frame;
    QRect m_frameGeometry;
    QColor m_backgroundColor = Qt::transparent;
    QColor m_borderColor = SystemColors::kBorder;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    qreal m_alpha = 1;
    QTransform m_transform;
    QPointF m_center;    // while transformed
    QSizeF m_boundsSize; // while transformed
    QSizeF m_laidOutSize;
    int m_tag = 0;
    bool m_transformed = false;
    bool m_clipsToBounds = false;
    bool m_userInteractionEnabled = true;
    bool m_drawsContent = false;
    bool m_needsLayout = false;
    bool m_maskApplied = false;
};
