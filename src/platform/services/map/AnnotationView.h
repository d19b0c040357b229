#pragma once

#include "platform/ui/View.h"

#include <QPixmap>
#include <QPointer>

#include "platform/services/map/PointAnnotation.h"

// The view of a marker on the map: its image, drawn with its centre on the marker's point moved
// by the centre offset, and an optional callout that opens above it when the user taps it. The
// map view reuses marker views by their reuse identifier.
class AnnotationView : public View
{
    Q_OBJECT
public:
    AnnotationView(PointAnnotation* annotation, const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~AnnotationView() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    PointAnnotation* annotation() const { return m_annotation.data(); }
    void setAnnotation(PointAnnotation* annotation);

    // Setting an image sizes the view to it.
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    void setImage(const QImage& image);
    // Points from the marker's point to the view's centre.
    QPointF centerOffset() const { return m_centerOffset; }
    void setCenterOffset(const QPointF& offset);
    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool can) { m_canShowCallout = can; }
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool draggable) { m_draggable = draggable; }

    // The callout shown instead of the stock title bubble; the marker view owns it until it is
    // replaced or removed from its superview. Null clears it.
    View* paopaoView() const { return m_paopaoView.data(); }
    void setPaopaoView(View* callout);
    // The stock callout of a marker with a title and no callout of its own (made on first show).
    View* calloutView() const;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

Q_SIGNALS:
    void tapped(AnnotationView* view);
    // The view's size, offset or callout changed: the map places it again.
    void geometryNeedsUpdate(AnnotationView* view);

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class MapView;
    void updateCallout();

    QPointer<PointAnnotation> m_annotation;
    QString m_reuseIdentifier;
    QPixmap m_image;
    QPointF m_centerOffset;
    bool m_canShowCallout = false;
    bool m_draggable = false;
    bool m_selected = false;
    bool m_pressed = false;
    QPointer<View> m_paopaoView;
    QPointer<View> m_stockCallout;
};
