/*
 * Builds the trail row once, in the constructor, at fixed frames measured from the screen width,
 * and setValueForCell fills it for each trail it is given. A text column stands 8 points right of
 * the picture, with the title and the attention count on top. Under them are stacked icon rows,
 * each label starting 6 points past its 14-point icon. The star names pass through
 * starLineForStarIDs before they are shown, so a long list stays on one line.
 */
#include "content/trails/cells/StarTrailCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kMargin = 10;
constexpr double kIconSize = 14;
constexpr double kIconGap = 6;
constexpr double kDateWidth = 81;
// Names beyond this count are folded into a total by starLineForStarIDs.
constexpr int kShownStarCount = 3;

ImageView* makeIcon(View* parent, const QRectF& frame, const char* image)
{
    auto* icon = new ImageView(frame, parent);
    icon->setContentMode(ContentMode::AspectFit);
    icon->setBackgroundColor(Qt::transparent);
    icon->setImage(ImageLibrary::named(QLatin1String(image)));
    return icon;
}

} // namespace

StarTrailCell::StarTrailCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    // The row takes the full screen width and kRowHeight, the same height the lists give it,
    // before buildViews lays out against that width.
    setFrame(QRectF(0, 0, Screen::width(), kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    buildViews();
}

void StarTrailCell::buildViews()
{
    const double w = Screen::width();
    View* content = contentView();

    m_imgView = new ImageView(QRectF(kMargin, kMargin, 108, 81.5), content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setBackgroundColor(Palette::kPicturePlaceholder);
    m_imgView->setContentMode(ContentMode::ScaleToFill);

    // With the picture at x 10 and 108 wide, the text starts at 126. Its width, w − 136, ends the
    // title at w − 10, matching the left margin; on a 375-wide screen that is 239 wide, ending at
    // 365.
    const double textLeft = m_imgView->right() + 8;
    const double textWidth = w - m_imgView->right() - 18;
    m_titleLab = makeLabel(content, QRectF(textLeft, m_imgView->top(), textWidth, Label::lineHeight(Metrics::kBodyFontSize)),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText, .name = "titleLab" });
    m_attentionNumLab = makeLabel(content, QRectF(textLeft, m_titleLab->bottom() + 9, textWidth, Label::lineHeight(Metrics::kCaptionFontSize)),
        { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kHighlightText, .name = "attentionNumLab" });

    ImageView* starIcon = makeIcon(content, QRectF(textLeft, m_attentionNumLab->bottom() + 7, kIconSize, kIconSize), "trail_icon_star.png");
    // The star label starts past the icon and its gap (126 + 14 + 6 = 146), and later rows align
    // to it.
    m_starLab = makeLabel(content, QRectF(starIcon->right() + kIconGap, starIcon->top(), textWidth - kIconSize - kIconGap, kIconSize),
        { .fontSize = Metrics::kDetailFontSize, .color = Palette::kSecondaryText, .name = "starLab" });

    ImageView* dateIcon = makeIcon(content, QRectF(textLeft, starIcon->bottom() + 7, kIconSize, kIconSize), "trail_icon_date");
    // The date sits at the star label's left with a fixed 81-point width, so the place icon lands
    // at 146 + 81 + 15 = 242 whatever the date text.
    m_dateLab = makeLabel(content, QRectF(m_starLab->left(), dateIcon->top(), kDateWidth, kIconSize),
        { .fontSize = Metrics::kDetailFontSize, .color = Palette::kSecondaryText, .name = "dateLab" });

    ImageView* placeIcon = makeIcon(content, QRectF(m_dateLab->right() + 15, dateIcon->top(), kIconSize, kIconSize), "trail_icon_locatio");
    const double placeLeft = placeIcon->right() + kIconGap;
    // The address label runs to the title's right edge: from 262 to w − 10, so 103 points on a
    // 375-wide screen.
    m_addressLab = makeLabel(content, QRectF(placeLeft, placeIcon->top(), m_titleLab->right() - placeLeft, kIconSize),
        { .fontSize = Metrics::kDetailFontSize, .color = Palette::kSecondaryText, .name = "addressLab" });

    // A half-point line in the row's last half-point, inset 10 on each side.
    auto* separator = new View(QRectF(kMargin, kRowHeight - 0.5, w - 2 * kMargin, 0.5), content);
    separator->setBackgroundColor(Palette::kRowSeparator);
}

QString StarTrailCell::starLineForStarIDs(const QString& starIDs)
{
    // split keeps empty parts, so "a,,b,c" counts four names, and an empty text is one name and
    // comes back as it is.
    const QStringList names = starIDs.split(QLatin1Char(','));
    // For example, "a,b,c,d,e" has 5 names, more than 3, and gives "a,b,c等共5位".
    if (names.size() <= kShownStarCount)
        return starIDs;
    // Joined by hand rather than through arg(): a star name may itself hold a "%1".
    return names.mid(0, kShownStarCount).join(QLatin1Char(',')) + QStringLiteral("等共") + QString::number(names.size()) + QStringLiteral("位");
}

void StarTrailCell::setValueForCell(const StarTrailModel& model)
{
    m_imgView->setImageWithURL(model.imgURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    m_titleLab->setText(model.title);
    m_starLab->setText(starLineForStarIDs(model.starIDs));
    m_dateLab->setText(model.holdTime);
    m_addressLab->setText(model.city);
    // collectCount is a text and is inserted as the server sent it.
    m_attentionNumLab->setText(QStringLiteral("%1人想追").arg(model.collectCount));
}
