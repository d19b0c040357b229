#pragma once

#include "platform/ui/View.h"

class Button;
class Label;
class Slider;

// The control bar over the bottom of a live room's video: play or pause, elapsed time, a seek
// slider, the duration and the full-screen button. The owner wires the buttons and the slider.
class PlayerBottomView : public View
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 60;
    // What both time labels show until the first value arrives.
    static QString noTimeText() { return QStringLiteral("//://"); }
    // "minutes:seconds" of whole seconds, minutes not limited to two digits: 3725 is "62:05".
    static QString timeText(qint64 seconds);

    explicit PlayerBottomView(const QRectF& frame, QWidget* parent = nullptr);

    View* bgView() const { return m_bgView; }
    // Selected: the video is not playing.
    Button* playBtn() const { return m_playBtn; }
    Button* fullBtn() const { return m_fullBtn; }
    Label* playTimeLab() const { return m_playTimeLab; }
    Label* totalTimeLab() const { return m_totalTimeLab; }
    Slider* progressSlider() const { return m_progressSlider; }

    void layoutSubviews() override;

private:
    View* m_bgView = nullptr;
    Button* m_playBtn = nullptr;
    Button* m_fullBtn = nullptr;
    Label* m_playTimeLab = nullptr;
    Label* m_totalTimeLab = nullptr;
    Slider* m_progressSlider = nullptr;
};
