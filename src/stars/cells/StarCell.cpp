/*
 * Builds an 80-point star row against the screen width: a round head picture, a name label and a
 * bottom separator. setCellValueFromModel overwrites both the picture and the name on every call.
 * It loads the picture from the star's URL, passing the default head image named by
 * kPlaceholderImage.
 */
#include "stars/cells/StarCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kHeadSize = 60;
constexpr double kMargin = 10;
constexpr double kTextLeft = 80;

} // namespace

StarCell::StarCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    View* content = contentView();

    // The 60-point head sits 10 points from the top and left, leaving 10 below it in the 80-point
    // row. A corner radius of half its side, with clipping, makes it a circle.
    m_headImgView = new ImageView(QRectF(kMargin, kMargin, kHeadSize, kHeadSize), content);
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    m_headImgView->setContentMode(ContentMode::AspectFit);
    m_headImgView->setBackgroundColor(Qt::transparent);
    m_headImgView->setCornerRadius(kHeadSize / 2);
    m_headImgView->setClipsToBounds(true);

    // The name starts at x 80, 10 past the head. It spans the full row height, so it is centred
    // vertically, and stops 10 short of the right edge.
    m_nameLab = new Label(QRectF(kTextLeft, 0, w - kTextLeft - kMargin, kRowHeight), content);
    m_nameLab->setObjectName(QStringLiteral("nameLab"));
    m_nameLab->setFontSize(kNameFontSize);
    m_nameLab->setTextColor(Palette::kTitleText);
    m_nameLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLab->setBackgroundColor(Qt::transparent);
    m_nameLab->setText(QStringLiteral("名字"));

    auto* separator = new View(QRectF(kTextLeft, kRowHeight - 0.5, w - kTextLeft - kMargin, 0.5), content);
    separator->setBackgroundColor(Palette::kStarRowSeparator);
}

void StarCell::setCellValueFromModel(const StarModel& model)
{
    m_headImgView->setImageWithURL(model.headImgURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    m_nameLab->setText(model.starName);
}
