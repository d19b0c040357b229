#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class ImageView;
class Label;
class TextField;
class View;

// The pieces the login, registration and registration-completion forms share: the background
// picture, the error panel with its text, and the white input row holding a borderless field.
namespace AccountFormParts {

inline constexpr double kErrorPanelHeight = 35.5;
inline constexpr double kRowHeight = 47;

// "login_bg.png" over the whole of `parent`.
ImageView* addBackground(View* parent);
// The error panel ("login_prompt_bg.png" stretched, alpha 0) at `frame`; `text` receives its label
// (white, 16 points, centred, 3 points shorter than the panel).
ImageView* addErrorPanel(View* parent, const QRectF& frame, Label** text);
// A white row with a 0.5-point border of `border` and a field inset 8 points on each side: no
// border, text 16 points in Palette::kFieldText, a clear button while editing, return key "Done".
TextField* addInputRow(View* parent, const QRectF& frame, const QColor& border, const QString& placeholder, View** row = nullptr);
// A centred label of the system font.
Label* addLabel(View* parent, const QRectF& frame, const QString& text, double fontSize, const QColor& color);

} // namespace AccountFormParts
