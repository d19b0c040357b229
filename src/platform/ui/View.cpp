/*
 * Wraps a QWidget with phone-style geometry: a fractional frame that PixelGrid snaps to the
 * widget's integer geometry. Once a non-identity transform is set, a stored centre and bounds size
 * take over; the frame is derived from them as a bounding box, and so is the painter's
 * contentTransform. The frame, centre, background colour, alpha and transform setters first report
 * old and new values to AnimationEngine when it is engaged. Alpha is carried by an opacity effect
 * that exists only while the view is translucent, and corner clipping by a widget mask.
 * layoutSubviews runs either at once on a size change or from one coalesced queued call after
 * setNeedsLayout.
 */
#include "platform/ui/View.h"

#include "platform/ui/PixelGrid.h"

#include "platform/ui/animation/AnimationEngine.h"
#include "platform/ui/gestures/GestureRecognizer.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <utility>

namespace {

// Below this alpha a view is invisible to touches, as on the phone.
constexpr qreal kMinimumTouchableAlpha = 0.01;

// The scale factors of a transform's axes, to turn a frame back into bounds.
QSizeF axisScales(const QTransform& transform)
{
    // Each axis scale is the length of that axis's image under the 2×2 part, so rotation does not
    // change it: a 90° turn scaled by 2 gives (2, 2).
    return QSizeF(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
}

// Depth-first, the widget before its children and the children in list order; the first match
// wins, and plain widgets are searched through but never match.
View* findTag(QWidget* widget, int tag)
{
    auto* view = qobject_cast<View*>(widget);
    if (view && view->tag() == tag)
        return view;
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        if (View* found = findTag(static_cast<QWidget*>(child), tag))
            return found;
    }
    return nullptr;
}

} // namespace

View::View(QWidget* parent)
    : QWidget(parent)
{
    // Views are visible unless hidden, also when made inside a view already on screen.
    if (parent && parent->isVisible())
        show();
}

View::View(const QRectF& frame, QWidget* parent)
    : View(parent)
{
    setFrame(frame);
}

View::~View() { GestureRecognizer::detachAll(this); }

QRectF View::frame() const
{
    // A transformed frame is the bounding box of the bounds turned about their centre. Example:
    // bounds 100×50 turned 90° around centre (200, 300) give the frame (175, 250, 50, 100).
    if (m_transformed) {
        const QRectF bounds(-m_boundsSize.width() / 2, -m_boundsSize.height() / 2, m_boundsSize.width(), m_boundsSize.height());
        return m_transform.mapRect(bounds).translated(m_center);
    }
    // Someone may have moved the widget directly (a container sliding screens); then the pixels win.
    if (geometry() == m_frameGeometry)
        return m_frame;
    return QRectF(geometry());
}

void View::setFrame(const QRectF& frame)
{
    // Reported while frame() still gives the old value.
    if (Q_UNLIKELY(AnimationEngine::isEngaged()))
        AnimationEngine::willChange(this, AnimationEngine::Property::Frame, this->frame(), frame);
    applyGeometry(frame);
}

void View::applyGeometry(const QRectF& frame)
{
    if (m_transformed) {
        // The frame of a transformed view is its bounding box: keep the centre there and take
        // back the scale to find the bounds.
        const QSizeF scales = axisScales(m_transform);
        m_center = frame.center();
        // Example: scale 2 and a frame of 200×100 give bounds of 100×50; an axis with zero scale
        // gets zero size.
        m_boundsSize = QSizeF(scales.width() > 0 ? frame.width() / scales.width() : 0, scales.height() > 0 ? frame.height() / scales.height() : 0);
        applyTransformedGeometry();
        return;
    }
    commitFrame(frame);
}

void View::commitFrame(const QRectF& frame)
{
    // The fractional frame is stored along with its snapped rect, so frame() can tell its own
    // geometry from a direct move; setGeometry runs even when nothing changed, and frameChanged
    // fires only when the fractional frame did.
    const bool changed = frame != m_frame;
    m_frame = frame;
    m_frameGeometry = PixelGrid::rectFor(frame);
    setGeometry(m_frameGeometry);
    if (changed)
        emit frameChanged(m_frame);
}

QRectF View::bounds() const
{
    // Bounds always start at (0, 0); while transformed, their size is the stored one, not the
    // frame's.
    if (m_transformed)
        return QRectF(QPointF(0, 0), m_boundsSize);
    return QRectF(QPointF(0, 0), frame().size());
}

QPointF View::center() const { return m_transformed ? m_center : frame().center(); }

void View::setCenter(const QPointF& center)
{
    if (Q_UNLIKELY(AnimationEngine::isEngaged()))
        AnimationEngine::willChange(this, AnimationEngine::Property::Center, this->center(), center);
    // A transformed view moves only its centre, keeping its bounds and transform.
    if (m_transformed) {
        m_center = center;
        applyTransformedGeometry();
        return;
    }
    const QRectF current = frame();
    applyGeometry(QRectF(center - QPointF(current.width() / 2, current.height() / 2), current.size()));
}

// Each edge setter moves the frame and keeps its size; setWidth and setHeight keep the top-left
// corner.
void View::setLeft(qreal left) { setFrame(frame().translated(left - frame().left(), 0)); }

void View::setTop(qreal top) { setFrame(frame().translated(0, top - frame().top())); }

void View::setRight(qreal right) { setFrame(frame().translated(right - frame().right(), 0)); }

void View::setBottom(qreal bottom) { setFrame(frame().translated(0, bottom - frame().bottom())); }

void View::setWidth(qreal width)
{
    QRectF rect = frame();
    rect.setWidth(width);
    setFrame(rect);
}

void View::setHeight(qreal height)
{
    QRectF rect = frame();
    rect.setHeight(height);
    setFrame(rect);
}

void View::setOrigin(const QPointF& origin) { setFrame(QRectF(origin, frame().size())); }

void View::setSize(const QSizeF& size) { setFrame(QRectF(frame().topLeft(), size)); }

QColor View::backgroundColor() const { return m_backgroundColor; }

void View::setBackgroundColor(const QColor& color)
{
    // Reported even when the colour is unchanged, since the report comes before the equality
    // check.
    if (Q_UNLIKELY(AnimationEngine::isEngaged()))
        AnimationEngine::willChange(this, AnimationEngine::Property::BackgroundColor, m_backgroundColor, color);
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    update();
}

void View::setCornerRadius(qreal radius)
{
    radius = qMax<qreal>(radius, 0);
    // Adding 1 to both sides keeps the comparison meaningful near zero, where qFuzzyCompare is
    // unreliable; a negative radius has already become 0.
    if (qFuzzyCompare(m_cornerRadius + 1, radius + 1))
        return;
    m_cornerRadius = radius;
    updateClipMask();
    update();
}

void View::setBorderWidth(qreal width)
{
    m_borderWidth = qMax<qreal>(width, 0);
    update();
}

void View::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void View::setClipsToBounds(bool clips)
{
    if (m_clipsToBounds == clips)
        return;
    m_clipsToBounds = clips;
    updateClipMask();
    update();
}

void View::setAlpha(qreal alpha)
{
    // Clamped first, so both the engine and the stored value see 1 for an input of 1.5.
    alpha = qBound<qreal>(0, alpha, 1);
    if (Q_UNLIKELY(AnimationEngine::isEngaged()))
        AnimationEngine::willChange(this, AnimationEngine::Property::Alpha, m_alpha, alpha);
    if (m_alpha == alpha)
        return;
    m_alpha = alpha;
    // Opaque views, the common case in scrolling lists, carry no effect at all; the effect that
    // fades a view with its subviews exists only while the view is translucent.
    if (alpha >= 1) {
        setGraphicsEffect(nullptr);
    } else {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
    }
    // Below 0.01 the view also lets touches through.
    updateMouseTransparency();
}

void View::setTransform(const QTransform& transform)
{
    if (Q_UNLIKELY(AnimationEngine::isEngaged()))
        AnimationEngine::willChange(this, AnimationEngine::Property::Transform, m_transform, transform);
    if (transform == m_transform)
        return;
    // Leaving the untransformed state captures the current frame as centre and bounds, and later
    // transforms reuse them. Example: a 100×50 frame at (0, 0) scaled by 2 becomes (-50, -25, 200,
    // 100), and the identity brings back (0, 0, 100, 50).
    if (!m_transformed) {
        const QRectF current = frame();
        m_center = current.center();
        m_boundsSize = current.size();
    }
    m_transform = transform;
    if (transform.isIdentity()) {
        m_transformed = false;
        const QSizeF size = m_boundsSize;
        applyGeometry(QRectF(m_center - QPointF(size.width() / 2, size.height() / 2), size));
    } else {
        m_transformed = true;
        applyTransformedGeometry();
    }
    update();
}

void View::applyTransformedGeometry()
{
    // Recomputes the bounding box from centre, bounds and transform, and commits it as the
    // widget's snapped geometry.
    commitFrame(frame());
    update();
}

void View::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    QWidget::setVisible(visible);
    // hiddenChanged fires only when isHidden actually flips.
    if (isHidden() != wasHidden)
        emit hiddenChanged(isHidden());
}

QTransform View::contentTransform() const
{
    if (!m_transformed)
        return QTransform();
    // Maps bounds coordinates into the widget: the bounds centre goes to the origin, the transform
    // applies, then the result moves to the centre's place inside the widget. Example: bounds
    // 100×50, scale 2, centre (50, 25) and widget at (-50, -25): the bounds point (0, 0) lands at
    // widget (0, 0).
    const QPointF centreInWidget = m_center - QPointF(geometry().topLeft());
    return QTransform::fromTranslate(-m_boundsSize.width() / 2, -m_boundsSize.height() / 2) * m_transform
           * QTransform::fromTranslate(centreInWidget.x(), centreInWidget.y());
}

void View::setTag(int tag) { m_tag = tag; }

View* View::viewWithTag(int tag) { return findTag(this, tag); }

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteractionEnabled = enabled;
    updateMouseTransparency();
}

void View::updateMouseTransparency()
{
    // WA_TransparentForMouseEvents lets presses fall through to whatever lies beneath, both for a
    // disabled view and for a nearly invisible one.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_userInteractionEnabled || m_alpha < kMinimumTouchableAlpha);
}

View* View::superview() const { return qobject_cast<View*>(parentWidget()); }

// Qt keeps a widget's children in stacking order, bottom first; insertSubviewAbove relies on that
// order.
QList<QWidget*> View::subviews() const { return findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

void View::addSubview(QWidget* subview)
{
    if (!subview || subview == this)
        return;
    // A view hidden before it is added stays hidden, as on the phone; QWidget would forget it.
    const bool hidden = subview->isHidden() && subview->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (subview->parentWidget() != this)
        subview->setParent(this);
    // Raised even when it is already a child, so adding it again brings it to the front.
    subview->raise();
    if (!hidden)
        subview->show();
}

void View::insertSubviewBelow(QWidget* subview, QWidget* sibling)
{
    addSubview(subview);
    // With a sibling that is not a subview of this view, the subview stays at the front where
    // addSubview put it.
    if (subview && sibling && sibling->parentWidget() == this && sibling != subview)
        subview->stackUnder(sibling);
}

void View::insertSubviewAbove(QWidget* subview, QWidget* sibling)
{
    addSubview(subview);
    if (!subview || !sibling || sibling->parentWidget() != this || sibling == subview)
        return;
    // Above the sibling means below whatever was above it.
    const QList<QWidget*> siblings = subviews();
    const qsizetype index = siblings.indexOf(sibling);
    // Example: subviews [A, S, B] and X inserted above S give [A, S, X, B]; with S at the front, X
    // stays on top.
    for (qsizetype i = index + 1; i < siblings.size(); ++i) {
        if (siblings.at(i) != subview) {
            subview->stackUnder(siblings.at(i));
            return;
        }
    }
}

void View::bringSubviewToFront(QWidget* subview)
{
    if (subview && subview->parentWidget() == this)
        subview->raise();
}

void View::sendSubviewToBack(QWidget* subview)
{
    if (subview && subview->parentWidget() == this)
        subview->lower();
}

void View::removeFromSuperview()
{
    hide();
    deleteLater();
}

// The default fit is the current size, so sizeToFit changes nothing unless a subclass overrides
// this.
QSizeF View::sizeThatFits(const QSizeF& size) const
{
    Q_UNUSED(size)
    return bounds().size();
}

void View::sizeToFit() { setSize(sizeThatFits(bounds().size())); }

void View::setNeedsLayout()
{
    // Repeated calls before the queued pass coalesce into one layoutSubviews call.
    if (m_needsLayout)
        return;
    m_needsLayout = true;
    QMetaObject::invokeMethod(
        this, [this] { layoutIfNeeded(); }, Qt::QueuedConnection);
}

void View::layoutIfNeeded()
{
    if (m_needsLayout)
        runLayout();
}

void View::runLayout()
{
    // The flag is cleared before layoutSubviews, so a layout that asks for another one schedules a
    // fresh pass.
    m_needsLayout = false;
    // Records the size that resizeEvent compares against.
    m_laidOutSize = bounds().size();
    layoutSubviews();
}

void View::addGestureRecognizer(GestureRecognizer* recognizer)
{
    if (recognizer)
        recognizer->attachTo(this);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer)
{
    // Only a recognizer attached to this view is removed, and it is deleted rather than detached.
    if (recognizer && recognizer->view() == this)
        recognizer->deleteLater();
}

QList<GestureRecognizer*> View::gestureRecognizers() const { return GestureRecognizer::attachedTo(this); }

void View::paintEvent(QPaintEvent* event)
{
    const bool hasBackground = m_backgroundColor.alpha() > 0;
    const bool hasBorder = m_borderWidth > 0 && m_borderColor.alpha() > 0;
    // A view with nothing to paint skips creating a painter.
    if (!hasBackground && !hasBorder && !m_drawsContent)
        return;
    QPainter painter(this);
    if (m_transformed) {
        // While transformed, the painter works in bounds coordinates, smoothed for the turned or
        // scaled edges.
        painter.setTransform(contentTransform());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    const QRectF rect = bounds();
    if (hasBackground) {
        if (m_cornerRadius > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_backgroundColor);
            painter.drawRoundedRect(rect, m_cornerRadius, m_cornerRadius);
            painter.restore();
        } else if (m_transformed) {
            painter.fillRect(rect, m_backgroundColor);
        } else {
            // An untransformed view without corners fills only the damaged area.
            painter.fillRect(event->rect(), m_backgroundColor);
        }
    }
    if (m_drawsContent) {
        // The content's painter changes are undone before the border is drawn, and only when a
        // border follows.
        if (hasBorder) {
            painter.save();
            drawContent(painter);
            painter.restore();
        } else {
            drawContent(painter);
        }
    }
    if (hasBorder) {
        // The border lies inside the bounds, over the content, as on the phone.
        const qreal half = m_borderWidth / 2;
        // Example: a 2-point border on 100×50 strokes (1, 1, 98, 48), with the radius reduced by
        // 1.
        const QRectF line = rect.adjusted(half, half, -half, -half);
        // Straight, untransformed edges stay aliased and crisp.
        painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0 || m_transformed);
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        if (m_cornerRadius > 0) {
            const qreal radius = qMax<qreal>(m_cornerRadius - half, 0);
            painter.drawRoundedRect(line, radius, radius);
        } else {
            painter.drawRect(line);
        }
    }
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rounded mask follows the widget's new size.
    updateClipMask();
    // A transform changes the widget's size but not the bounds: only a new bounds size lays out.
    if (bounds().size() != m_laidOutSize || m_needsLayout)
        runLayout();
}

void View::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // Only a rounded, clipping view depends on which children exist.
    if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) && m_clipsToBounds && m_cornerRadius > 0)
        updateClipMask();
}

void View::updateClipMask()
{
    // Rounded clipping of subviews needs a widget mask (aliased at the corners). The view's own
    // drawing is rounded with antialiasing instead, so a view without subviews carries no mask.
    bool hasSubviews = false;
    if (m_clipsToBounds && m_cornerRadius > 0) {
        for (QObject* child : children()) {
            if (child->isWidgetType()) {
                hasSubviews = true;
                break;
            }
        }
    }
    if (hasSubviews) {
        QPainterPath path;
        // Built from the widget rect, and aliased because a mask is a region of whole pixels.
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
        m_maskApplied = true;
    } else if (m_maskApplied) {
        clearMask();
        m_maskApplied = false;
    }
}
