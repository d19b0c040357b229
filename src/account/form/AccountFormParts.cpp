/*
 * Builds the child views that the account forms share and returns each one so the caller can keep
 * or adjust it. Each helper creates its view inside `parent`; addErrorPanel and addInputRow can
 * also hand back an inner piece through an out-pointer, and write it only when that pointer is
 * non-null. The error panel's text label is made with addLabel.
 */
#include "account/form/AccountFormParts.h"

#include "core/style/Palette.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace AccountFormParts {

ImageView* addBackground(View* parent)
{
    // Sized from the parent's frame size at the moment of the call, so the parent needs its final
    // size before this runs.
    auto* background = new ImageView(QRectF(QPointF(0, 0), parent->frameSizeF()), parent);
    background->setObjectName(QStringLiteral("backgroundImgView"));
    // On screen as long as the form is: painted where it shows rather than held as a screenful of pixels.
    background->setDrawing(ImageLibrary::drawingNamed(QStringLiteral("login_bg.png")));
    return background;
}

ImageView* addErrorPanel(View* parent, const QRectF& frame, Label** text)
{
    auto* panel = new ImageView(frame, parent);
    panel->setObjectName(QStringLiteral("promptImgView"));
    panel->setImage(ImageLibrary::named(QStringLiteral("login_prompt_bg.png")), EdgeInsets{ 2, 10, 15, 10 });
    // The panel starts fully transparent; the caller shows it by raising its alpha.
    panel->setAlpha(0);
    // The label is 3 points shorter than the panel, so its centred text sits higher: a 35.5-point
    // panel gets a 32.5-point label.
    auto* label = addLabel(panel, QRectF(0, 0, frame.width(), frame.height() - 3), QString(), 16, Palette::kTextOnPicture);
    label->setObjectName(QStringLiteral("promptLab"));
    if (text)
        *text = label;
    return panel;
}

TextField* addInputRow(View* parent, const QRectF& frame, const QColor& border, const QString& placeholder, View** row)
{
    auto* box = new View(frame, parent);
    box->setBackgroundColor(Palette::kPanelBackground);
    box->setBorderWidth(0.5);
    box->setBorderColor(border);
    // The field is inset 8 points on both sides and always kRowHeight tall, whatever the frame's
    // height: a 295-point row gives a field 279 wide at x 8.
    auto* field = new TextField(QRectF(8, 0, frame.width() - 16, kRowHeight), box);
    field->setFontSize(16);
    field->setTextColor(Palette::kFieldText);
    field->setTextAlignment(Qt::AlignLeft);
    field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    field->setReturnKeyType(TextInput::ReturnKeyType::Done);
    field->setPlaceholder(placeholder);
    if (row)
        *row = box;
    return field;
}

Label* addLabel(View* parent, const QRectF& frame, const QString& text, double fontSize, const QColor& color)
{
    return makeLabel(parent, frame, { .fontSize = fontSize, .color = color, .alignment = Qt::AlignHCenter, .text = text });
}

} // namespace AccountFormParts
