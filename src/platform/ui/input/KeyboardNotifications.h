#pragma once

#include <QString>

// Names and user-info keys of the notifications the soft keyboard posts through
// NotificationCenter::defaultCenter(), with the keyboard as the notification's object.
//
// A keyboard that comes up posts willChangeFrame then willShow, and didChangeFrame then didShow
// once its slide has ended; one that goes down posts willChangeFrame, willHide, then
// didChangeFrame, didHide. When focus passes from one input to another the keyboard stays up and
// posts willChangeFrame/didChangeFrame only if its height changes.
//
// User info of every keyboard notification:
//   frameBeginUserInfoKey        QRectF, the frame before the change, in the window's coordinates
//   frameEndUserInfoKey          QRectF, the frame after the change, in the window's coordinates;
//                                a keyboard going down ends just below the window (y = its height)
//   animationDurationUserInfoKey double, seconds of the slide (0.25)
//   animationCurveUserInfoKey    int, a QEasingCurve::Type value for animations that follow it
//   isLocalUserInfoKey           bool, always true: the keyboard belongs to this application
namespace KeyboardNotifications {

inline const QString keyboardWillShow = QStringLiteral("UIKeyboardWillShowNotification");
inline const QString keyboardDidShow = QStringLiteral("UIKeyboardDidShowNotification");
inline const QString keyboardWillHide = QStringLiteral("UIKeyboardWillHideNotification");
inline const QString keyboardDidHide = QStringLiteral("UIKeyboardDidHideNotification");
inline const QString keyboardWillChangeFrame = QStringLiteral("UIKeyboardWillChangeFrameNotification");
inline const QString keyboardDidChangeFrame = QStringLiteral("UIKeyboardDidChangeFrameNotification");

inline const QString frameBeginUserInfoKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
inline const QString frameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
inline const QString animationDurationUserInfoKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
inline const QString animationCurveUserInfoKey = QStringLiteral("UIKeyboardAnimationCurveUserInfoKey");
inline const QString isLocalUserInfoKey = QStringLiteral("UIKeyboardIsLocalUserInfoKey");

} // namespace KeyboardNotifications
