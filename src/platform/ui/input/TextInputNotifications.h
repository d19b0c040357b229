#pragma once

#include <QString>

// Notifications a text field or text view posts through NotificationCenter::defaultCenter(), with
// the input as the object and no user info. "Did change" follows every change made by the user
// (typing, deleting, pasting, the clear button), never a change of the text made in code.
namespace TextInputNotifications {

inline const QString textFieldTextDidBeginEditing = QStringLiteral("UITextFieldTextDidBeginEditingNotification");
inline const QString textFieldTextDidChange = QStringLiteral("UITextFieldTextDidChangeNotification");
inline const QString textFieldTextDidEndEditing = QStringLiteral("UITextFieldTextDidEndEditingNotification");

inline const QString textViewTextDidBeginEditing = QStringLiteral("UITextViewTextDidBeginEditingNotification");
inline const QString textViewTextDidChange = QStringLiteral("UITextViewTextDidChangeNotification");
inline const QString textViewTextDidEndEditing = QStringLiteral("UITextViewTextDidEndEditingNotification");

} // namespace TextInputNotifications
