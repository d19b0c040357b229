/*
 * Draws a marker's image, turns a press and a release inside it into a tap, and manages its
 * callout. Setters that change the size, offset or annotation emit geometryNeedsUpdate so the map
 * places the view again. The callout is either a view given through setPaopaoView or a stock title
 * bubble that updateCallout makes when first needed. Both are parented to the map, not to the
 * marker, so updateCallout places them above the marker's frame and the destructor deletes them
 * itself.
 */
#include "platform/services/map/AnnotationView.h"

#include "platform/services/map/PointAnnotation.h"
#include "platform/ui/widgets/Label.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Points between the marker's top edge and the callout's bottom edge.
constexpr double kCalloutGap = 2;
// Fixed height of the stock bubble; its width follows the title.
constexpr double kStockCalloutHeight = 30;
} // namespace

AnnotationView::AnnotationView(PointAnnotation* annotation, const QString& reuseIdentifier, QWidget* parent)
    : View(parent)
    , m_annotation(annotation)
    , m_reuseIdentifier(reuseIdentifier)
{
    setObjectName(QStringLiteral("AnnotationView"));
    setDrawsContent(true);
}

AnnotationView::~AnnotationView()
{
    // The callouts live beside the marker on the map, not inside it.
    delete m_paopaoView.data();
    delete m_stockCallout.data();
}

void AnnotationView::setAnnotation(PointAnnotation* annotation)
{
    m_annotation = annotation;
    // The stock bubble carries the old annotation's title, so it is dropped; updateCallout builds
    // a new one the next time it is needed.
    if (m_stockCallout)
        delete m_stockCallout.data();
    emit geometryNeedsUpdate(this);
}

void AnnotationView::setImage(const QPixmap& image)
{
    m_image = image;
    // A null image keeps the current size.
    if (!image.isNull())
        setSize(QSizeF(image.deviceIndependentSize()));
    update();
    emit geometryNeedsUpdate(this);
}

void AnnotationView::setImage(const QImage& image) { setImage(QPixmap::fromImage(image)); }

void AnnotationView::setCenterOffset(const QPointF& offset)
{
    m_centerOffset = offset;
    emit geometryNeedsUpdate(this);
}

void AnnotationView::setPaopaoView(View* callout)
{
    // Setting the same callout again keeps it; any other previous callout is deleted later.
    if (m_paopaoView && m_paopaoView != callout)
        m_paopaoView->deleteLater();
    m_paopaoView = callout;
    // Hidden until updateCallout decides it should show.
    if (callout)
        callout->setVisible(false);
    updateCallout();
}

View* AnnotationView::calloutView() const { return m_paopaoView ? m_paopaoView.data() : m_stockCallout.data(); }

void AnnotationView::setSelected(bool selected)
{
    m_selected = selected;
    updateCallout();
}

void AnnotationView::updateCallout()
{
    QWidget* map = parentWidget();
    // The stock bubble is made only when there is no custom callout and the marker is selected,
    // allows callouts, has a titled annotation and sits in a map.
    if (!m_paopaoView && !m_stockCallout && m_selected && m_canShowCallout && m_annotation && !m_annotation->title().isEmpty() && map) {
        auto* bubble = new Label(map);
        bubble->setObjectName(QStringLiteral("stockCallout"));
        bubble->setText(m_annotation->title());
        bubble->setFontSize(13);
        bubble->setTextAlignment(Qt::AlignCenter);
        bubble->setBackgroundColor(Qt::white);
        bubble->setCornerRadius(6);
        bubble->setBorderWidth(0.5);
        bubble->setBorderColor(QColor(180, 180, 180));
        // Width fitted to the title within 240 points, plus 20 points of padding: a title that
        // fits in 60 gives an 80-point bubble.
        const QSizeF fits = bubble->sizeThatFits(QSizeF(240, kStockCalloutHeight));
        bubble->setSize(QSizeF(fits.width() + 20, kStockCalloutHeight));
        m_stockCallout = bubble;
    }
    View* callout = calloutView();
    if (!callout)
        return;
    const bool show = m_selected && m_canShowCallout && map && isVisible();
    if (show) {
        if (callout->parentWidget() != map)
            callout->setParent(map);
        const QRectF mine = frame();
        const QSizeF size = callout->frameSizeF();
        // Centres the callout over the marker with its bottom kCalloutGap above the marker's top:
        // a marker frame spanning x 100 to 140 with its top at 200 and an 80x30 callout give the
        // frame (80, 168, 80, 30).
        callout->setFrame(QRectF(mine.center().x() - size.width() / 2, mine.top() - kCalloutGap - size.height(), size.width(), size.height()));
        callout->raise();
    }
    // This also hides the callout when the marker is deselected, hidden or not in a map.
    callout->setVisible(show);
}

void AnnotationView::drawContent(QPainter& painter)
{
    if (!m_image.isNull())
        painter.drawPixmap(bounds(), m_image, QRectF(QPointF(0, 0), m_image.size()));
}

void AnnotationView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
}

void AnnotationView::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs the press to have started on this view and the release to land inside it.
    if (m_pressed && rect().contains(event->position().toPoint()))
        emit tapped(this);
    m_pressed = false;
    event->accept();
}
