#pragma once

class AlertView;

// What an alert tells the object that manages it. A delegate that is a QObject is forgotten when
// it is destroyed.
class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;

    // A button was tapped: index 0 is the cancel button when the alert has one, the other buttons
    // follow in the order they were given.
    virtual void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {}
    // The alert has gone from the screen (after a tap, or after dismissWithClickedButtonIndex()).
    virtual void alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex) {}
};
