#pragma once

#include "platform/services/map/AnnotationView.h"

// A marker drawn as a pin, in one of three colours unless it is given an image of its own, that
// can fall onto its place when it is first shown.
class PinAnnotationView : public AnnotationView
{
    Q_OBJECT
public:
    enum class PinColor { Red, Green, Purple };

    PinAnnotationView(PointAnnotation* annotation, const QString& reuseIdentifier, QWidget* parent = nullptr);

    PinColor pinColor() const { return m_pinColor; }
    void setPinColor(PinColor color);
    bool animatesDrop() const { return m_animatesDrop; }
    void setAnimatesDrop(bool animates) { m_animatesDrop = animates; }

    static constexpr double kDropSeconds = 0.3;

protected:
    void drawContent(QPainter& painter) override;

private:
    PinColor m_pinColor = PinColor::Red;
    bool m_animatesDrop = false;
};
