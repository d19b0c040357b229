#pragma once

class ActionSheet;

// What an action sheet tells the object that manages it. A delegate that is a QObject is
// forgotten when it is destroyed.
class ActionSheetDelegate
{
public:
    virtual ~ActionSheetDelegate() = default;

    // A button was tapped: the destructive button (when there is one) is index 0, the other
    // buttons follow in the order given, and the cancel button comes last.
    virtual void actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) {}
};
