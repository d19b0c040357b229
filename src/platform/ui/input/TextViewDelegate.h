#pragma once

#include "platform/ui/input/TextRange.h"

#include <QString>

class TextView;

// What a text view asks and tells the object that manages it. Every operation has the answer a
// view without a delegate gets. A delegate that is a QObject is forgotten when it is destroyed.
class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;

    // False keeps the view from becoming the first responder: a tap or a focus change into it
    // does not begin editing and the keyboard does not come.
    virtual bool textViewShouldBeginEditing(TextView* textView) { return true; }
    virtual void textViewDidBeginEditing(TextView* textView) {}
    virtual bool textViewShouldEndEditing(TextView* textView) { return true; }
    virtual void textViewDidEndEditing(TextView* textView) {}
    // Before a change made by the user (a line break is the replacement "\n"); false refuses it.
    virtual bool textViewShouldChangeTextInRange(TextView* textView, TextRange range, const QString& replacement) { return true; }
    // After every change made by the user, never after setText().
    virtual void textViewDidChange(TextView* textView) {}
};
