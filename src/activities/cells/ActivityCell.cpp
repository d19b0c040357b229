/*
 * Builds one table row for an activity and fills it from an ActivityModel. The constructor sizes
 * the cell to the screen width and rowHeight and builds every view once. The cover image spans the
 * width, with a price tag at its top left and a half-transparent strip at its foot that carries
 * the title, date, ended mark, place, count and like button. setValueForCell writes the model's
 * texts and states into those views, then layoutTexts resizes the date, count and address to what
 * they now hold.
 */
#include "activities/cells/ActivityCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

// The cover keeps the width-to-height ratio 375 to 238: on a 375-wide screen the cover is 238 high
// and the row is 246, the cover plus kGapBelow.
constexpr double kCoverAspect = 238.0 / 375.0;
constexpr double kGapBelow = 8;
constexpr double kMargin = 10;
constexpr double kStripHeight = 68;
constexpr double kIconSize = 14;
constexpr double kDateWidth = 110;
constexpr double kEndWidth = 40;
constexpr double kEndGap = 7;
constexpr double kCountWidth = 100;
constexpr double kCountHeight = 16;
constexpr double kLikeWidth = 18;
constexpr double kLikeFromCount = 23;
constexpr double kPlaceFromLike = 5;
constexpr double kTagFontSize = 11;

// A transparent image view showing a library image, placed in the given parent at the given frame.
ImageView* makeIcon(View* parent, const QRectF& frame, const char* image)
{
    auto* icon = new ImageView(frame, parent);
    icon->setBackgroundColor(Qt::transparent);
    icon->setImage(ImageLibrary::named(QLatin1String(image)));
    return icon;
}

} // namespace

ActivityCell::ActivityCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    // The cell takes the same height that rowHeight reports, so its views are laid out for the
    // height the table gives the row.
    setFrame(QRectF(0, 0, Screen::width(), rowHeight()));
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    buildViews();
}

double ActivityCell::coverHeight() { return Screen::width() * kCoverAspect; }

double ActivityCell::rowHeight() { return coverHeight() + kGapBelow; }

void ActivityCell::buildViews()
{
    View* content = contentView();
    m_imgView = new ImageView(QRectF(0, 0, Screen::width(), coverHeight()), content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setContentMode(ContentMode::AspectFill);
    m_imgView->setClipsToBounds(true);
    m_imgView->setBackgroundColor(Qt::transparent);
    // The cover and all it carries take no touches: a touch anywhere on it selects the row.
    m_imgView->setUserInteractionEnabled(false);
    buildTag(content);
    buildStrip();
}

void ActivityCell::buildTag(View* content)
{
    // The tag shows the price image normally and the free image when highlighted; setValueForCell
    // chooses between them.
    m_tagImgView = makeIcon(content, QRectF(kMargin, 16, 60, 20), "icon_activity_price.png");
    m_tagImgView->setObjectName(QStringLiteral("tagImgView"));
    m_tagImgView->setHighlightedImage(ImageLibrary::named(QStringLiteral("icon_activity_free.png")));
    // The price text starts 9 in from the tag's left edge and fills the rest of it: 51 wide and 20
    // high on the 60 by 20 tag.
    m_tagLab = makeLabel(m_tagImgView, QRectF(9, 0, m_tagImgView->frameWidth() - 9, m_tagImgView->frameHeight()),
        { .fontSize = kTagFontSize, .color = Palette::kTextOnPicture, .alignment = Qt::AlignHCenter, .name = "tagLab" });
}

void ActivityCell::buildStrip()
{
    const double coverWidth = m_imgView->frameWidth();
    // The strip covers the bottom 68 points of the cover at half alpha. The texts below are
    // children of the cover, not of the strip, so they sit over it rather than inside it.
    auto* strip = new View(QRectF(0, m_imgView->frameHeight() - kStripHeight, coverWidth, kStripHeight), m_imgView);
    strip->setBackgroundColor(Palette::kActivityStrip);
    strip->setAlpha(0.5);

    // On a 375-wide screen the title starts at 238 - 68 + 7 = 177 and is 355 wide, leaving kMargin
    // free on each side.
    m_titleLab = makeLabel(m_imgView, QRectF(kMargin, strip->top() + 7, strip->frameWidth() - 2 * kMargin, 15),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTextOnPicture, .name = "titleLab" });

    // The clock sits 7 below the title, at 177 + 15 + 7 = 199 on a 375-wide screen, and the date
    // starts 8 to its right.
    ImageView* clock = makeIcon(m_imgView, QRectF(m_titleLab->left(), m_titleLab->bottom() + 7, kIconSize, kIconSize), "icon_activity_time.png");
    m_dateLab = makeLabel(m_imgView, QRectF(clock->right() + 8, clock->top(), kDateWidth, clock->frameHeight()),
        { .fontSize = Metrics::kCaptionFontSize, .color = m_titleLab->textColor(), .name = "dateLab" });

    // The ended mark follows the date at kEndGap. It stays hidden until a model says the activity
    // has ended.
    m_endLab = makeLabel(m_imgView, QRectF(m_dateLab->right() + kEndGap, m_dateLab->top(), kEndWidth, m_dateLab->frameHeight()),
        { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kQuietText, .alignment = Qt::AlignHCenter, .name = "endLab" });
    m_endLab->setBackgroundColor(Palette::kEndedMarkBackground);
    m_endLab->setCornerRadius(3);
    m_endLab->setClipsToBounds(true);
    m_endLab->setText(QStringLiteral("已结束"));
    m_endLab->setHidden(true);

    // The place icon sits 6 below the clock and has the clock's size. Its tag lets it be found by
    // tag, and its highlighted image marks an online activity.
    m_placeIcon
        = makeIcon(m_imgView, QRectF(clock->left(), clock->bottom() + 6, clock->frameWidth(), clock->frameHeight()), "icon_activity_location.png");
    m_placeIcon->setTag(kPlaceIconTag);
    m_placeIcon->setHighlightedImage(ImageLibrary::named(QStringLiteral("icon_activity_list_online.png")));
    // The address starts with zero width; layoutTexts gives it the room left before the like
    // button.
    m_addressLab = makeLabel(m_imgView, QRectF(m_dateLab->left(), m_placeIcon->top(), 0, m_dateLab->frameHeight()),
        { .fontSize = Metrics::kCaptionFontSize, .color = m_titleLab->textColor(), .name = "addressLab" });

    // The count is right-aligned and ends at the title's right edge, 2 points above the address
    // row.
    m_attentionNumLab = makeLabel(m_imgView, QRectF(m_titleLab->right() - kCountWidth, m_addressLab->top() - 2, kCountWidth, kCountHeight),
        { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kTextOnPicture, .alignment = Qt::AlignRight, .name = "attentionNumLab" });

    // The like button sits kLikeFromCount left of the count and shows the liked image when
    // selected.
    m_attentionBtn = new Button(
        QRectF(m_attentionNumLab->left() - kLikeFromCount, m_attentionNumLab->top(), kLikeWidth, m_attentionNumLab->frameHeight()), m_imgView);
    m_attentionBtn->setObjectName(QStringLiteral("attentionBtn"));
    m_attentionBtn->setBackgroundColor(Qt::transparent);
    m_attentionBtn->setImage(ImageLibrary::named(QStringLiteral("icon_activity_list_like.png")), Button::Normal);
    m_attentionBtn->setImage(ImageLibrary::named(QStringLiteral("icon_activity_list_liked.png")), Button::Selected);
}

// An online activity shows a fixed text. When the province and the city are the same string it
// shows once; otherwise the two are joined with a space.
QString ActivityCell::placeText(const ActivityModel& activity)
{
    if (activity.isOnline())
        return QStringLiteral("线上活动");
    if (activity.province == activity.city)
        return activity.province;
    return activity.province + QLatin1Char(' ') + activity.city;
}

// The texts are set before layoutTexts runs, because the widths it computes are measured from
// them.
void ActivityCell::setValueForCell(const ActivityModel& activity)
{
    m_imgView->setImageWithURL(activity.imgCoverURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    m_titleLab->setText(activity.title);
    m_dateLab->setText(activity.actBeginTime);
    m_placeIcon->setHighlighted(activity.isOnline());
    m_addressLab->setText(placeText(activity));
    // The count arrives as a string and gets a fixed suffix, so it is shown as the model gives it.
    m_attentionNumLab->setText(activity.collectCount + QStringLiteral("想参加"));
    m_attentionBtn->setSelected(activity.isCollected());

    // Only an activity paid in money shows the price image and its amount. Any other activity
    // shows the free image and an empty tag text.
    const bool inMoney = activity.isPaidInMoney();
    m_tagImgView->setHighlighted(!inMoney);
    m_tagLab->setText(inMoney ? QStringLiteral("￥") + activity.rmb : QString());

    // The ended mark shows only when the model reports the activity as ended.
    m_endLab->setHidden(!activity.isEnded());
    layoutTexts();
}

void ActivityCell::layoutTexts()
{
    // The date and the count are as wide as their texts, at most half the title each.
    const double half = m_titleLab->frameWidth() / 2;
    // The date takes its measured text width, but at most half the title's width: on a 375-wide
    // screen at most 177.5.
    m_dateLab->setWidth(TextMetrics::sizeInBox(m_dateLab->text(), Metrics::kCaptionFontSize, QSizeF(half, m_dateLab->frameHeight())).width());
    // The ended mark moves to stay kEndGap to the right of the date's new right edge.
    m_endLab->setLeft(m_dateLab->right() + kEndGap);

    const double countWidth
        = TextMetrics::sizeInBox(m_attentionNumLab->text(), Metrics::kCaptionFontSize, QSizeF(half, TextMetrics::kMeasuringBoxExtent)).width();
    // The count keeps its right edge at the title's right edge and grows leftward with its text.
    m_attentionNumLab->setFrame(QRectF(m_titleLab->right() - countWidth, m_attentionNumLab->top(), countWidth, m_attentionNumLab->frameHeight()));
    m_attentionBtn->setLeft(m_attentionNumLab->left() - kLikeFromCount);
    // Example: if the title ends at 365 and the count measures 60, the count starts at 305 and the
    // button at 282. The address starts at 32, so it gets 282 - 32 - 5 = 245.
    m_addressLab->setWidth(m_attentionBtn->left() - m_addressLab->left() - kPlaceFromLike);
}
