#pragma once

#include <QPointF>

// The chat screen, told by the input bar when the keyboard comes up and when to send.
class ChatToolbarDelegate
{
public:
    virtual ~ChatToolbarDelegate() = default;
    // `origin`: the bar's top right above the keyboard; `keyboardPlusTextViewHeight`: the
    // keyboard's height plus the bar's; `duration`: the keyboard's slide.
    virtual void changeViewFrameWithOrigin(const QPointF& origin, double keyboardPlusTextViewHeight, double duration) = 0;
    virtual void sendMessageClick() = 0;
};
