#pragma once

#include "platform/ui/View.h"

class QVariantAnimation;

// An on/off switch of the phone's size (51 × 31 points, whatever the frame asks), its knob
// sliding across. A tap toggles it and reports valueChanged; setting it in code does not report.
class Switch : public View
{
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);
    explicit Switch(const QPointF& origin, QWidget* parent = nullptr);
    ~Switch() override;

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& color);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    QColor thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const QColor& color);

    void onValueChanged(std::function<void(Switch*)> action);
    QSizeF sizeThatFits(const QSizeF& size) const override;

    static constexpr qreal kWidth = 51;
    static constexpr qreal kHeight = 31;

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<std::function<void(Switch*)>> m_actions;
    QVariantAnimation* m_knob = nullptr;
    QColor m_onTint = SystemColors::kSwitchOn;
    QColor m_tint = SystemColors::kSwitchOff;
    QColor m_thumbTint = SystemColors::kSwitchThumb;
    qreal m_position = 0; // 0 off, 1 on
    bool m_on = false;
    bool m_pressed = false;
};
