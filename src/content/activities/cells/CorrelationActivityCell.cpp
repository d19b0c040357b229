/*
 * Builds the compact activity row once and refills it for each activity, laying every view out in
 * absolute frames derived from the screen width. The constructor fixes the row at kRowHeight and
 * builds the views. setValueForCellWithModel then sets the texts and images and recomputes the two
 * frames that depend on content: the title's height and the count's place at the right edge.
 */
#include "content/activities/cells/CorrelationActivityCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <cmath>

namespace {

// Gap around the cover, between the cover and the text column, and between the count and the row's
// right edge.
constexpr double kMargin = 10;
constexpr double kCoverWidth = 126;
constexpr double kCoverHeight = 80;
// Starting height of the title only; setValueForCellWithModel replaces it with the height of the
// text measured within two lines.
constexpr double kTitleHeight = 36;
constexpr int kTitleLines = 2;
constexpr double kIconSize = 14;
constexpr double kIconGap = 6;
// Fixed width of the place label; until the first fill, the count takes what is left of the column
// to its right.
constexpr double kAddressWidth = 120;

// Icons keep their aspect ratio within the frame on a clear background, unlike the cover, which is
// stretched to fill.
ImageView* makeIcon(View* parent, const QRectF& frame)
{
    auto* icon = new ImageView(frame, parent);
    icon->setContentMode(ContentMode::AspectFit);
    icon->setBackgroundColor(Qt::transparent);
    return icon;
}

} // namespace

CorrelationActivityCell::CorrelationActivityCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    buildViews();
}

void CorrelationActivityCell::buildViews()
{
    // With a 375-point screen the cover spans x 10 to 136, so the title starts at 146 and is 375 −
    // 136 − 18 = 221 wide, ending at 367; the date, place and count below are measured from that
    // span.
    const double w = Screen::width();
    // Everything lies on the row itself, above its content view.
    m_imgView = new ImageView(QRectF(kMargin, kMargin, kCoverWidth, kCoverHeight), this);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setContentMode(ContentMode::ScaleToFill);
    m_imgView->setBackgroundColor(Qt::transparent);

    m_titleLab = makeLabel(this, QRectF(m_imgView->right() + kMargin, m_imgView->top(), w - m_imgView->right() - 18, kTitleHeight),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText, .name = "titleLab" });
    m_titleLab->setNumberOfLines(kTitleLines);
    m_titleLab->setLineBreakMode(Label::LineBreakMode::TruncateTail);

    // The calendar icon sits 48 points above the row's foot (y 52 in a 100-point row) and the
    // place icon 7 points below it (y 73), so both detail lines stay near the bottom whatever the
    // title's height.
    ImageView* calendar = makeIcon(this, QRectF(m_titleLab->left(), kRowHeight - 48, kIconSize, kIconSize));
    calendar->setImage(ImageLibrary::named(QStringLiteral("trail_icon_date.png")));
    m_dateLab = makeLabel(this, QRectF(calendar->right() + kIconGap, calendar->top(), m_titleLab->frameWidth() - kIconSize - kIconGap, kIconSize),
        { .fontSize = Metrics::kDetailFontSize, .color = Palette::kQuietText, .name = "dateLab" });

    m_addressIconImg = makeIcon(this, QRectF(calendar->left(), calendar->bottom() + 7, kIconSize, kIconSize));
    m_addressIconImg->setObjectName(QStringLiteral("addressIconImg"));
    m_addressLab = makeLabel(this, QRectF(m_dateLab->left(), m_addressIconImg->top(), kAddressWidth, m_addressIconImg->frameHeight()),
        { .fontSize = Metrics::kDetailFontSize, .color = Palette::kQuietText, .name = "addressLab" });
    // The count starts one icon gap after the place label (166 + 120 + 6 = 292 at a 375 width) and
    // runs to the title's right edge; this frame holds only until setValueForCellWithModel moves
    // it.
    const double countLeft = m_addressLab->right() + kIconGap;
    m_attentionNumLab = makeLabel(this, QRectF(countLeft, m_addressLab->top(), m_titleLab->right() - countLeft, m_addressLab->frameHeight()),
        { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kHighlightText, .alignment = Qt::AlignRight, .name = "attentionNumLab" });

    // Half-point separator on the row's last half point, inset on both sides by the cover's left
    // margin.
    auto* hairline = new View(QRectF(m_imgView->left(), kRowHeight - 0.5, w - 2 * m_imgView->left(), 0.5), this);
    hairline->setBackgroundColor(Palette::kRowSeparator);
}

void CorrelationActivityCell::setValueForCellWithModel(const ActivityModel& activity)
{
    m_imgView->setImageWithURL(activity.imgCoverURL, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));

    m_titleLab->setText(activity.title);
    // The title is measured in a box two laid-out lines tall at the label's width, so a long title
    // is capped at two lines and a short one shrinks the label to one line; the height is rounded
    // up to a whole point.
    const QSizeF titleBox(m_titleLab->frameWidth(), kTitleLines * Label::laidOutLineHeight(Metrics::kBodyFontSize));
    const double titleHeight = TextMetrics::sizeInBox(activity.title, Metrics::kBodyFontSize, titleBox).height();
    m_titleLab->setHeight(std::ceil(titleHeight));

    // An online activity gets the online icon and the online text in place of the place icon and
    // the province and city.
    const bool online = activity.isOnline();
    m_addressIconImg->setImage(ImageLibrary::named(QLatin1String(online ? kOnlineImage : kPlaceImage)));
    m_dateLab->setText(activity.actBeginTime);
    // This row runs province and city together, with no test for equal names.
    m_addressLab->setText(online ? QStringLiteral("线上活动") : activity.province + activity.city);
    m_attentionNumLab->setText(activity.collectCount + QStringLiteral("人想追"));

    // The count ends 10 points from the row's right edge, as wide as its text at the place's size.
    const double countWidth = TextMetrics::singleLineWidth(m_attentionNumLab->text(), m_addressLab->frameHeight());
    // With a 375-wide row and a count 40 points wide, the frame runs from 325 to 365, on the place
    // label's top and height.
    m_attentionNumLab->setFrame(QRectF(frameWidth() - countWidth - kMargin, m_addressLab->top(), countWidth, m_addressLab->frameHeight()));
}
