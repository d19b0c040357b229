/*
 * Builds a trip row once at construction, placing each subview at fixed offsets or relative to
 * views already placed. Each reuse then fills it from a StarTravelModel. The title, star and city
 * views are children of the bubble image, so their offsets count from its corner.
 */
#include "trails/itinerary/TravelCell.h"

#include "content/trails/cells/StarTrailCell.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "trails/itinerary/ItineraryDates.h"

namespace {

// Passed as the placeholder image for the tag icon's URL load.
const char* const kTagPlaceholder = "icon_schedule_awards.png";

// Small fixed image, centred in its frame on a clear background.
ImageView* makeIcon(View* parent, const QRectF& frame, const char* image)
{
    auto* icon = new ImageView(frame, parent);
    icon->setContentMode(ContentMode::Center);
    icon->setBackgroundColor(Qt::transparent);
    icon->setImage(ImageLibrary::named(QLatin1String(image)));
    return icon;
}

} // namespace

TravelCell::TravelCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), kRowHeight));
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    buildViews();
}

void TravelCell::buildViews()
{
    const double w = Screen::width();
    View* content = contentView();

    // A two-point line at x 34 spans the full row height, so the lines of stacked rows join. The
    // 30-point icon from x 20 to 50 is centred on it at 35.
    auto* timeLine = new View(QRectF(34, 0, 2, kRowHeight), content);
    timeLine->setObjectName(QStringLiteral("timeLine"));
    timeLine->setBackgroundColor(Palette::kTimelineLine);
    timeLine->setAlpha(0.8);

    m_iconImgView = new ImageView(QRectF(20, 39, 30, 30), content);
    m_iconImgView->setObjectName(QStringLiteral("iconImgView"));
    m_iconImgView->setBackgroundColor(Qt::transparent);

    // The date starts 18 points right of the icon and ends 20 points short of the row's edge: 50 +
    // 18 + (w - 88) = w - 20.
    m_dateLab = makeLabel(
        content, QRectF(m_iconImgView->right() + 18, 17, w - 88, 12), { .fontSize = 12, .color = Palette::kTripDateText, .name = "dateLab" });

    // The bubble spans from x 55 to w - 20, matching the date's right edge, and sits four points
    // below the date.
    m_contentBgImgView = new ImageView(QRectF(m_iconImgView->right() + 5, m_dateLab->bottom() + 4, w - 75, 77), content);
    m_contentBgImgView->setObjectName(QStringLiteral("contentBgImgView"));
    m_contentBgImgView->setBackgroundColor(Qt::transparent);
    m_contentBgImgView->setImage(ImageLibrary::named(QStringLiteral("schedule_inforframe.png")), EdgeInsets(34, 20, 10, 20));

    const double frameWidth = m_contentBgImgView->frameWidth();
    // The title keeps 13 points on each side; the star and city lines start after a 14-point icon
    // and a 5-point gap.
    m_titleLab
        = makeLabel(m_contentBgImgView, QRectF(13, 7, frameWidth - 26, 14), { .fontSize = 14, .color = Palette::kTitleText, .name = "titleLab" });
    m_starIconImgView = makeIcon(m_contentBgImgView, QRectF(13, m_titleLab->bottom() + 10, 14, 14), "icon_travel_list_star.png");
    m_starLab = makeLabel(m_contentBgImgView, QRectF(m_starIconImgView->right() + 5, m_starIconImgView->top(), frameWidth - 39, 14),
        { .fontSize = 12, .color = Palette::kSecondaryText, .name = "starLab" });
    m_locationIconImgView = makeIcon(m_contentBgImgView, QRectF(13, m_starIconImgView->bottom() + 8, 14, 14), "icon_travel_list_location.png");
    m_addressLab = makeLabel(m_contentBgImgView, QRectF(m_locationIconImgView->right() + 5, m_locationIconImgView->top(), frameWidth - 39, 14),
        { .fontSize = 12, .color = Palette::kSecondaryText, .name = "addressLab" });
}

void TravelCell::setValueForCell(const StarTravelModel& model)
{
    // Every field is set on every call, so a reused cell keeps nothing of its previous trip.
    m_iconImgView->setImageWithURL(model.tagImgURL, ImageLibrary::imageNamed(QLatin1String(kTagPlaceholder)));
    m_dateLab->setText(ItineraryDates::rowDateText(model.holdTime));
    m_titleLab->setText(model.title);
    m_addressLab->setText(model.city);
    m_starLab->setText(StarTrailCell::starLineForStarIDs(model.starIDs));
}
