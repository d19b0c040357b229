/*
 * Builds one row of a list of join channels and turns a channel into a route. The constructor
 * fixes the row at kRowHeight and lays out the logo, name, price and a trailing arrow in absolute
 * frames from the screen width. setValueForCell changes only the logo, the name and the price
 * text. routeForChannel and openChannel send the channel's address and name to a web page screen.
 */
#include "content/activities/cells/JoinWayCell.h"

#include "core/navigation/Router.h"
#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kMargin = 10;
constexpr double kLogoSize = 25;
constexpr double kNameGap = 7;
constexpr double kPriceGap = 10;
constexpr double kArrowWidth = 8;
constexpr double kArrowFromRight = 18;

} // namespace

JoinWayCell::JoinWayCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    buildViews();
}

void JoinWayCell::buildViews()
{
    const double w = Screen::width();
    const double h = kRowHeight;
    View* content = contentView();

    // The logo is centred vertically: its top is half of what the row's height leaves around a
    // 25-point square.
    m_logoImgView = new ImageView(QRectF(kMargin, (h - kLogoSize) / 2, kLogoSize, kLogoSize), content);
    m_logoImgView->setObjectName(QStringLiteral("logoImgView"));
    m_logoImgView->setBackgroundColor(Qt::transparent);

    // The arrow column ends 10 points from the right edge (from w − 18, 8 wide) and shows its
    // image centred without scaling.
    auto* arrow = new ImageView(QRectF(w - kArrowFromRight, 0, kArrowWidth, h), content);
    arrow->setContentMode(ContentMode::Center);
    arrow->setBackgroundColor(Qt::transparent);
    arrow->setImage(ImageLibrary::named(QStringLiteral("Icon_StarTrail_Arrow.png")));

    // The name runs from 7 points after the logo to the middle of the row, x 42 to 187.5 at width
    // 375; the price then fills from 10 points past the name to 10 points before the arrow, 197.5
    // to 347, right-aligned.
    const double nameLeft = m_logoImgView->right() + kNameGap;
    m_channelLab = makeLabel(content, QRectF(nameLeft, 0, w / 2 - nameLeft, h),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kTitleText, .name = "channelLab" });
    const double priceLeft = m_channelLab->right() + kPriceGap;
    m_priceLab = makeLabel(content, QRectF(priceLeft, 0, arrow->left() - priceLeft - kPriceGap, h),
        { .fontSize = Metrics::kBodyFontSize, .color = Palette::kHighlightText, .alignment = Qt::AlignRight, .name = "priceLab" });

    auto* hairline = new View(QRectF(m_logoImgView->left(), h - 0.5, w - 2 * m_logoImgView->left(), 0.5), content);
    hairline->setBackgroundColor(Palette::kRowSeparator);
}

void JoinWayCell::setValueForCell(const JoinWayModel& channel)
{
    m_logoImgView->setImageWithURL(channel.logoURL);
    m_channelLab->setText(channel.channelName);
    // The price text is shown as received after the yuan sign, with no formatting to two decimals.
    m_priceLab->setText(QStringLiteral("￥") + channel.rmb);
}

Route JoinWayCell::routeForChannel(const JoinWayModel& channel) { return Route::webPage(channel.channelURL, channel.channelName); }

// With a navigation controller the page opens in it; otherwise it goes through the one-argument
// Router::open. Either way it returns what Router::open returns.
ViewController* JoinWayCell::openChannel(const JoinWayModel& channel, NavigationController* navigation)
{
    const Route route = routeForChannel(channel);
    return navigation ? Router::open(route, navigation) : Router::open(route);
}
