/*
 * Builds the performer strip item. The avatar and name are placed once at construction, from the
 * width getStarCollectionViewCellWidth gives. Each fill sets only the picture and the name.
 * getStarCollectionViewCellHeight adds up the same parts the constructor lays out, so an item
 * sized by the two class operations fits its views exactly.
 */
#include "content/stars/cells/StarCollectionViewCell.h"

#include "core/style/Palette.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kItemsAcross = 5;
constexpr double kStripMargins = 76;
constexpr double kAvatarTop = 10;
constexpr double kNameGap = 8;
constexpr double kBottomMargin = 10;

} // namespace

StarCollectionViewCell::StarCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    const double w = getStarCollectionViewCellWidth();
    setBackgroundColor(Qt::transparent);
    View* content = contentView();

    // The avatar is as tall as it is wide, with a corner radius of half that, so it is round. On a
    // 375 screen it is (375 - 76) / 5 = 59.8 across.
    m_starHeadImgView = new ImageView(QRectF(0, kAvatarTop, w, w), content);
    m_starHeadImgView->setObjectName(QStringLiteral("starHeadImgView"));
    m_starHeadImgView->setBackgroundColor(Qt::transparent);
    m_starHeadImgView->setCornerRadius(w / 2);
    m_starHeadImgView->setClipsToBounds(true);

    m_starNameLab = new Label(QRectF(0, m_starHeadImgView->bottom() + kNameGap, w, Label::lineHeight(kNameFontSize)), content);
    m_starNameLab->setObjectName(QStringLiteral("starNameLab"));
    m_starNameLab->setFontSize(kNameFontSize);
    m_starNameLab->setTextColor(Palette::kStarStripName);
    m_starNameLab->setTextAlignment(Qt::AlignCenter);
    m_starNameLab->setBackgroundColor(Qt::transparent);
    m_starNameLab->setLineBreakMode(Label::LineBreakMode::TruncateTail);
}

void StarCollectionViewCell::setValueForStarCell(const StarModel& model)
{
    m_starHeadImgView->setImageWithURL(model.headImgURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    m_starNameLab->setText(model.starName);
}

double StarCollectionViewCell::getStarCollectionViewCellWidth() { return (Screen::width() - kStripMargins) / kItemsAcross; }

double StarCollectionViewCell::getStarCollectionViewCellHeight()
{
    // With a 59.8 avatar and a name line of L, the height is 10 + 59.8 + 8 + L + 10 = 87.8 + L.
    return kAvatarTop + getStarCollectionViewCellWidth() + kNameGap + Label::lineHeight(kNameFontSize) + kBottomMargin;
}
