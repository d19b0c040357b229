/*
 * Builds the itinerary content view top to bottom: an optional summary button, the month strip
 * directly under it, the paging scroll view filling the rest, and the follow bar parked just below
 * the bottom edge. The constructor runs the three builders in that order because each later one
 * reads frames set by the earlier one. The strip's top comes from the summary's bottom, and the
 * pages' top from the strip's bottom. After construction, setValueForLastTravel only refills and
 * recentres the summary lines, and showBottomViewByStarIsFocused titles the follow bar and slides
 * it up into view.
 */
#include "trails/itinerary/TravelView.h"

#include "content/trails/cells/StarTrailCell.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/WallClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "trails/itinerary/ItineraryDates.h"
#include "trails/itinerary/StarHeadLayout.h"

#include <cmath>

namespace {

// Side of the square star and location icons, shared by the builder and by the recentring in
// setValueForLastTravel.
constexpr double kIconSize = 14;
// Space between an icon and its label; part of the width that is centred as one group.
constexpr double kIconGap = 6;

// Creates a child image view that shows the image centred at its own size, tagged with the
// caller's tag.
ImageView* makeIcon(View* parent, const QRectF& frame, const char* image, int tag)
{
    auto* icon = new ImageView(frame, parent);
    icon->setContentMode(ContentMode::Center);
    icon->setImage(ImageLibrary::named(QLatin1String(image)));
    icon->setTag(tag);
    return icon;
}

// The width of one line of text in the system font, at most `limit`, rounded up.
double fittedWidth(const QString& text, double points, double limit)
{
    // Rounding up keeps a fractional measured width from clipping the last glyph, and the limit
    // keeps long text inside the line. For example, 80.3 becomes 81, and a 200-point text with
    // limit 150 gets 150.
    return std::min(limit, std::ceil(MyTools::widthForSingleLineWithString(text, points)));
}

} // namespace

// Only the origin of the given frame is kept, so callers may pass an empty rect.
TravelView::TravelView(const QRectF& frame, const QString& starName, bool hasNewTravel, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width(), Screen::height() - NavigationController::barHeight)), parent)
    , m_starName(starName)
{
    setObjectName(QStringLiteral("TravelView"));
    setBackgroundColor(Palette::kGreyPageBackground);
    setClipsToBounds(true);
    // Only with a summary do the head fields get created; without it every summary pointer stays
    // null.
    if (hasNewTravel)
        buildSummary();
    // With a summary, the strip starts two points above the button's bottom, overlapping its
    // background; without one it starts at the top.
    buildStrip(m_headBtn ? m_headBtn->bottom() - 2 : 0);
    buildFollowBar();
}

void TravelView::buildSummary()
{
    const double w = Screen::width();
    // The 400-point height is provisional; it is replaced once the last label exists.
    m_headBtn = new Button(QRectF(0, 0, w, 400), this);
    m_headBtn->setObjectName(QStringLiteral("headBtn"));
    m_headBtn->setBackgroundColor(Qt::transparent);
    const QPixmap background = ImageLibrary::named(QStringLiteral("NavBar.png"));
    // The same image in both states means a press does not change the look; the insets keep
    // 10-point caps unstretched.
    m_headBtn->setBackgroundImage(background, Button::Normal, EdgeInsets(10, 10, 10, 10));
    m_headBtn->setBackgroundImage(background, Button::Highlighted, EdgeInsets(10, 10, 10, 10));

    // The 133-point badge width is a starting value; setValueForLastTravel resizes it around the
    // real date text.
    m_dateLab = makeLabel(m_headBtn, QRectF((w - 133) / 2, 11, 133, 26),
        { .fontSize = 14, .color = Palette::kHighlightText, .alignment = Qt::AlignHCenter, .name = "dateLab" });
    m_dateLab->setBackgroundColor(Palette::kItineraryDateBadge);
    m_dateLab->setCornerRadius(4);
    m_dateLab->setClipsToBounds(true);
    m_dateLab->setAlpha(0.9);
    m_titleLab = makeLabel(m_headBtn, QRectF(32, 51, w - 64, 21),
        { .fontSize = 21, .bold = true, .color = Palette::kRowTitleText, .alignment = Qt::AlignHCenter, .name = "titleLab" });
    // Icons start at the centre line and labels at the left edge with the widest allowed width;
    // their final positions are set once text is known.
    m_starIcon = makeIcon(m_headBtn, QRectF(w / 2, 88, kIconSize, kIconSize), "icon_travel_star.png", 101);
    m_starLab = makeLabel(m_headBtn, QRectF(0, 88, w - 76, kIconSize),
        { .fontSize = 12, .color = Palette::kTitleText, .alignment = Qt::AlignHCenter, .name = "starLab" });
    m_addressIcon = makeIcon(m_headBtn, QRectF(w / 2, 110, kIconSize, kIconSize), "icon_travel_location.png", 102);
    m_addressLab = makeLabel(m_headBtn, QRectF(0, 110, w - 76, kIconSize),
        { .fontSize = 12, .color = Palette::kTitleText, .alignment = Qt::AlignHCenter, .name = "addressLab" });
    // The labels lie inside the button: a tap anywhere on the block is a tap on it.
    for (View* part : { static_cast<View*>(m_dateLab), static_cast<View*>(m_titleLab), static_cast<View*>(m_starIcon), static_cast<View*>(m_starLab),
             static_cast<View*>(m_addressIcon), static_cast<View*>(m_addressLab) })
        part->setUserInteractionEnabled(false);
    // The button ends 17 points under the address line, for example 110 + 14 + 17 = 141.
    m_headBtn->setHeight(m_addressLab->bottom() + 17);
}

void TravelView::buildStrip(double top)
{
    const double w = Screen::width();
    m_calendarCollectionView = new CollectionView(QRectF(0, top, w, StarHeadLayout::kItemHeight), new StarHeadLayout, this);
    m_calendarCollectionView->setObjectName(QStringLiteral("calendarCollectionView"));
    m_calendarCollectionView->setBackgroundColor(Palette::kPanelBackground);
    m_calendarCollectionView->setAllowsSelection(true);
    m_calendarCollectionView->setShowsHorizontalScrollIndicator(false);
    m_calendarCollectionView->setPagingEnabled(false);
    // The separators at one and two thirds of the width mark the strip's three visible slots. They
    // ignore touches so taps fall through to the strip.
    for (double x : { w / 3, 2 * w / 3 }) {
        auto* separator = new View(QRectF(x, top + 15, 1, 20), this);
        separator->setBackgroundColor(Palette::kLightLine);
        separator->setUserInteractionEnabled(false);
    }

    const double pagesTop = m_calendarCollectionView->bottom();
    // The pages take the height left under the strip. The content size is one page here and is
    // widened by the owner once the month count is known.
    m_travelScrollView = new ScrollView(QRectF(0, pagesTop, w, frameHeight() - pagesTop), this);
    m_travelScrollView->setObjectName(QStringLiteral("travelScrollView"));
    m_travelScrollView->setPagingEnabled(true);
    m_travelScrollView->setBackgroundColor(Qt::transparent);
    m_travelScrollView->setBounces(false);
    m_travelScrollView->setShowsHorizontalScrollIndicator(false);
    m_travelScrollView->setShowsVerticalScrollIndicator(false);
    m_travelScrollView->setContentSize(QSizeF(w, m_travelScrollView->frameHeight()));
}

AttributedString TravelView::followText(const QString& lead, const QString& starName)
{
    AttributedString text(lead + starName);
    // The lead gets a 14-point run in the follow colour.
    text.addRun({ .start = 0, .length = int(lead.size()), .color = Palette::kFollowFill, .fontSize = 14, .bold = {}, .link = {} });
    // The name is found by searching for it, as a name such as "关注" may also stand in the lead.
    const int nameAt = starName.isEmpty() ? -1 : int(text.text().indexOf(starName, lead.size()));
    if (nameAt >= 0)
        text.addRun({ .start = nameAt, .length = int(starName.size()), .color = Palette::kTextOnPicture, .fontSize = 18, .bold = {}, .link = {} });
    return text;
}

void TravelView::buildFollowBar()
{
    const double w = Screen::width();
    // Both titles are built once and kept. The owner tells the shown state by comparing the
    // button's title text with them.
    m_noAttentionAttStr = followText(QStringLiteral("+关注  "), m_starName);
    m_attentionAttStr = followText(QStringLiteral("取消关注  "), m_starName);

    // y equals the view's height, so the bar sits just outside the clipped bounds and stays
    // invisible until it is slid in. The shade and the transparent button share one frame.
    const QRectF below(0, frameHeight(), w, kFollowBarHeight);
    m_bottomView = new View(below, this);
    m_bottomView->setBackgroundColor(Palette::kPictureShade);
    m_bottomView->setAlpha(0.8);
    m_bottomView->setTag(103);
    m_attentionBtn = new Button(below, this);
    m_attentionBtn->setObjectName(QStringLiteral("attentionBtn"));
    m_attentionBtn->setBackgroundColor(Qt::transparent);
    m_attentionBtn->setShowsTouchWhenHighlighted(true);
    m_attentionBtn->setAttributedTitle(m_noAttentionAttStr);
}

void TravelView::setValueForLastTravel(const StarTravelModel& travel)
{
    // The summary labels exist only when the summary was built; otherwise they are null and
    // nothing is filled.
    if (!m_headBtn)
        return;
    const double w = Screen::width();
    // The date text depends on the current UTC time as well as the trip's time.
    m_dateLab->setText(ItineraryDates::summaryDateText(travel.holdTime, WallClock::nowUtc()));
    m_titleLab->setText(travel.title);
    m_addressLab->setText(travel.city);
    m_starLab->setText(StarTrailCell::starLineForStarIDs(travel.starIDs));

    // The badge is 30 points wider than its text, 15 on each side. For example, text 70 wide gives
    // 100, with left (w − 100) / 2.
    const double badgeWidth = fittedWidth(m_dateLab->text(), 14, w - 64) + 30;
    m_dateLab->setFrame(QRectF((w - badgeWidth) / 2, m_dateLab->top(), badgeWidth, m_dateLab->frameHeight()));
    m_starLab->setWidth(fittedWidth(m_starLab->text(), 12, w - 76));
    m_addressLab->setWidth(fittedWidth(m_addressLab->text(), 12, w - 76));
    // Both rows share one left edge computed from the wider label, so the icons line up while the
    // group stays centred. For example, w = 375 and widest = 100 give iconLeft = (375 − 120) / 2 =
    // 127.5 and label left 147.5.
    const double widest = std::max(m_starLab->frameWidth(), m_addressLab->frameWidth());
    const double iconLeft = (w - (widest + kIconGap + kIconSize)) / 2;
    m_starIcon->setLeft(iconLeft);
    m_addressIcon->setLeft(iconLeft);
    m_starLab->setLeft(m_starIcon->right() + kIconGap);
    m_addressLab->setLeft(m_addressIcon->right() + kIconGap);
}

void TravelView::showBottomViewByStarIsFocused(bool focused)
{
    // The title is set at once, before the slide. A repeat call re-titles the bar and animates to
    // the same frame.
    m_attentionBtn->setAttributedTitle(focused ? m_attentionAttStr : m_noAttentionAttStr);
    // The bar's shown place is the bottom 49 points of the view.
    const QRectF shown(0, frameHeight() - kFollowBarHeight, Screen::width(), kFollowBarHeight);
    Animation::animate(0.05, [this, shown] {
        m_bottomView->setFrame(shown);
        m_attentionBtn->setFrame(shown);
    });
}
