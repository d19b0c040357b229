/*
 * Builds a fan row against the screen width: a round head picture, a follow button whose selected
 * state shows the followed image, a name between them and a bottom line. setValueForCell reads the
 * fan's fields through JsonText, and sets the button's selected state from the fan's focusStatus
 * flag.
 */
#include "stars/detail/FansCell.h"

#include "core/style/Palette.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/records/StarFansModel.h"

namespace {

constexpr double kHeadSide = 40;
// The platform's brown, seen until the head picture arrives.

} // namespace

FansCell::FansCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    setBackgroundColor(Qt::transparent);
    View* content = contentView();

    // The 40-point head is centred vertically in the row and made round by a 20-point corner
    // radius with clipping.
    m_headImgView = new ImageView(QRectF(10, (kRowHeight - kHeadSide) * 0.5, kHeadSide, kHeadSide), content);
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    m_headImgView->setBackgroundColor(Palette::kFanHeadWaiting);
    m_headImgView->setCornerRadius(kHeadSide / 2);
    m_headImgView->setClipsToBounds(true);

    // The 56 by 26 button ends 10 points from the right edge and is centred vertically.
    m_concernBtn = new Button(QRectF(w - 66, (kRowHeight - 26) * 0.5, 56, 26), content);
    m_concernBtn->setObjectName(QStringLiteral("concernBtn"));
    m_concernBtn->setBackgroundImage(ImageLibrary::named(QLatin1String(kFollowImage)), Button::Normal);
    m_concernBtn->setBackgroundImage(ImageLibrary::named(QLatin1String(kFollowedImage)), Button::Selected);
    m_concernBtn->setBackgroundColor(Qt::transparent);

    // The head and button are built first because the name's frame comes from their edges. The
    // name starts 7 past the head's right edge, at x 57, and ends 7 before the button, so on a
    // 375-point screen it is 245 wide.
    const double nameLeft = m_headImgView->right() + 7;
    m_nameLab = new Label(QRectF(nameLeft, m_headImgView->top(), m_concernBtn->left() - m_headImgView->right() - 14, kHeadSide), content);
    m_nameLab->setObjectName(QStringLiteral("nameLab"));
    m_nameLab->setTextColor(Palette::kRowTitleText);
    m_nameLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLab->setFontSize(14);
    m_nameLab->setBackgroundColor(Qt::transparent);

    // The 1-point line fills the row's last point, inset 10 on both sides.
    auto* line = new View(QRectF(10, kRowHeight - 1, w - 20, 1), content);
    line->setBackgroundColor(Palette::kLightLine);
}

void FansCell::setValueForCell(const StarFansModel& fan)
{
    m_headImgView->setImageWithURL(JsonText::asSent(fan.headImgURL), ImageLibrary::imageNamed(QStringLiteral("User_Head_Default.png")));
    m_concernBtn->setSelected(JsonText::flag(fan.focusStatus));
    m_nameLab->setText(JsonText::asSent(fan.nickName));
}
