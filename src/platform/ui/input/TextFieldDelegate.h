#pragma once

#include "platform/ui/input/TextRange.h"

#include <QString>

class TextField;

// What a text field asks and tells the object that manages it. Every operation has the answer a
// field without a delegate gets. A delegate that is a QObject is forgotten when it is destroyed.
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(TextField* textField) { return true; }
    virtual void textFieldDidBeginEditing(TextField* textField) {}
    virtual bool textFieldShouldEndEditing(TextField* textField) { return true; }
    virtual void textFieldDidEndEditing(TextField* textField) {}
    // Before a change made by the user: `range` of the current text is about to be replaced by
    // `replacement` (empty for a deletion). False refuses the change; the text stays as it was.
    virtual bool textFieldShouldChangeCharactersInRange(TextField* textField, TextRange range, const QString& replacement) { return true; }
    // The clear button was tapped; false keeps the text.
    virtual bool textFieldShouldClear(TextField* textField) { return true; }
    // The return key was pressed. The field itself does nothing more; true also emits
    // editingDidEndOnExit().
    virtual bool textFieldShouldReturn(TextField* textField) { return true; }
};
