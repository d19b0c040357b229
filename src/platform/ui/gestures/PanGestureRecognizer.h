#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

#include <QList>

// A drag: Began once the touch has moved a few points, Changed with every move, Ended at the
// release. The translation runs from the press (or from where setTranslation() put it); the
// velocity is measured over the last tenth of a second, in points per second.
class PanGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    explicit PanGestureRecognizer(std::function<void(PanGestureRecognizer*)> action = {}, QObject* parent = nullptr);

    QPointF translation() const;
    void setTranslation(const QPointF& translation);
    QPointF velocity() const;
    // Where the touch that makes this pan went down, in the view's coordinates.
    QPointF startLocation() const { return m_start; }

    static constexpr qreal kMinimumMovement = 10;

protected:
    void touchBegan(const QPointF& position, qint64 time) override;
    void touchMoved(const QPointF& position, qint64 time) override;
    void touchEnded(const QPointF& position, qint64 time) override;
    void resetGesture() override;
    bool isTracking() const override { return m_pressed; }
    // Subclasses refuse touches that start in the wrong place.
    virtual bool acceptsStart(const QPointF& position) const { return true; }

private:
    struct Sample
    {
        QPointF position;
        qint64 time;
    };
    void addSample(const QPointF& position, qint64 time);

    QList<Sample> m_samples;
    QPointF m_start;
    QPointF m_current;
    QPointF m_origin; // the point translations count from
    QPointF m_velocity;
    bool m_pressed = false;
};
