#pragma once

#include "platform/ui/View.h"

#include <QPixmap>

#include <functional>

// A horizontal slider: a thumb picture on a track drawn from two stretched pictures, the part
// left of the thumb filled. Pressing on the track moves the thumb there; dragging moves it along.
// Each move by the user reports valueChanged while dragging (continuous) or once on release;
// setting the value in code does not report.
class Slider : public View
{
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    float value() const { return m_value; }
    void setValue(float value);
    float minimumValue() const { return m_minimum; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return m_maximum; }
    void setMaximumValue(float maximum);

    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    void setThumbImage(const QPixmap& image);
    QPixmap thumbImage() const { return m_thumb; }
    void setMinimumTrackImage(const QPixmap& image);
    void setMaximumTrackImage(const QPixmap& image);

    void onValueChanged(std::function<void(Slider*)> action);
    // Where the thumb's centre lies for the current value, in the slider's bounds.
    QPointF thumbCenter() const;
    // The value a touch at `x` (in the slider's bounds) gives.
    float valueAtX(qreal x) const;

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal thumbWidth() const;
    void moveTo(qreal x);
    void report();

    QList<std::function<void(Slider*)>> m_actions;
    QPixmap m_thumb;
    QPixmap m_minimumTrack;
    QPixmap m_maximumTrack;
    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    bool m_continuous = true;
    bool m_dragging = false;
    bool m_movedWhileDragging = false;
};
