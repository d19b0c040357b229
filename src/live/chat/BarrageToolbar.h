#pragma once

#include "platform/ui/View.h"

class Button;
class ImageView;
class Label;
class TextView;

// The chat list's input bar: a pen icon, a text area and a send button. The bar grows upwards with
// its text, up to five lines, keeping its bottom edge at originalBottom(), which the screen sets
// whenever the keyboard moves; past five lines the text scrolls inside the text area. The return
// key starts a new line: only the button sends.
class BarrageToolbar : public View
{
    Q_OBJECT
public:
    // The frame's origin is kept; the bar is the screen's width × 49 points.
    explicit BarrageToolbar(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    ImageView* leftImgView() const { return m_leftImgView; }
    TextView* chatTextView() const { return m_chatTextView; }
    Label* placeholderLab() const { return m_placeholderLab; }
    Button* sendBtn() const { return m_sendBtn; }

    // The y of the bar's bottom edge, which stays put when the bar's height changes.
    double originalBottom() const { return m_originalBottom; }
    void setOriginalBottom(double bottom) { m_originalBottom = bottom; }

    // Fits the text area and the bar to the text: runs on every change of the text.
    void computeChatTextViewHeight();
    // Five lines of the text's font, rounded up to a whole point.
    double maxChatTextViewHeight() const;

    static constexpr double kHeight = 49;
    static constexpr double kSendHeight = 35;
    // Room above and below the text area (and under the send button).
    static constexpr double kInset = 7;
    static constexpr int kMaxLines = 5;
    static QString placeholderText() { return QStringLiteral("发个弹幕"); }

private:
    ImageView* m_leftImgView = nullptr;
    TextView* m_chatTextView = nullptr;
    Label* m_placeholderLab = nullptr;
    Button* m_sendBtn = nullptr;
    double m_originalBottom = 0;
};
