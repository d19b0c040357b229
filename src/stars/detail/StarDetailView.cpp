/*
 * Builds the body of a star's page and fills it from a star record. The constructor makes a header
 * container, lets buildHeader and then buildStrip fill it, and hands it to a full-screen plain
 * list as that list's header view. It then lays a replacement navigation bar over the list,
 * starting fully transparent. setValueForStar fills the labels and the follow button and asks for
 * the head picture. When the picture arrives, headImageDidArrive puts a blurred copy behind the
 * header, unless the same address and size come back while a background is already shown.
 */
#include "stars/detail/StarDetailView.h"

#include "core/style/Palette.h"
#include "platform/foundation/GuardedCallback.h"

#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageBlur.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/records/StarDetailModel.h"

#include <QPointer>

namespace {

// Side of the round head picture; a corner radius of half of it turns the square into a circle.
constexpr double kHeadSide = 76;
// Alpha of the whole follow button, and of its selected title colour, while the star is followed.
constexpr double kFollowedAlpha = 0.7;
// Picture shown in the head view until the downloaded one arrives, and kept if the download fails.
const char* const kPlaceholder = "User_Head_Default.png";

} // namespace

StarDetailView::StarDetailView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height()), parent)
{
    setObjectName(QStringLiteral("starDetailView"));
    setBackgroundColor(Qt::transparent);
    const double w = frameWidth();

    // Made without a parent: it is placed only by becoming the list's header view below.
    auto* container = new View(QRectF(0, 0, w, kHeaderHeight));
    container->setObjectName(QStringLiteral("starHeaderView"));
    container->setBackgroundColor(Palette::kFormBackground);
    // buildStrip must run after buildHeader, because it places the strip at the bottom of
    // m_headBgImgView, which buildHeader creates.
    buildHeader(container);
    buildStrip(container);

    // The list fills the whole view, so the header scrolls away with the rows.
    m_starTabView = new TableView(QRectF(0, 0, w, frameHeight()), TableView::Style::Plain, this);
    m_starTabView->setObjectName(QStringLiteral("starTabView"));
    m_starTabView->setTableHeaderView(container);
    m_starTabView->setTableFooterView(new View(QRectF(0, 0, w, 0)));
    m_starTabView->setBackgroundColor(Palette::kStripBackground);
    m_starTabView->setShowsVerticalScrollIndicator(false);
    m_starTabView->setSeparatorStyle(TableView::SeparatorStyle::None);

    // Added after the list, so it draws above it; the controller raises its alpha from 0 as the
    // list scrolls up.
    m_replaceNavImgView = new ImageView(QRectF(0, 0, w, NavigationController::barHeight), this);
    m_replaceNavImgView->setObjectName(QStringLiteral("replaceNavImgView"));
    m_replaceNavImgView->setBackgroundColor(Qt::transparent);
    m_replaceNavImgView->setImage(ImageLibrary::named(QStringLiteral("NavBar_White.png")));
    m_replaceNavImgView->setAlpha(0);
    // The name sits below the status bar, within the bar's content height.
    m_navNameLab = new Label(QRectF(0, NavigationController::statusBarHeight, w, NavigationController::barContentHeight), m_replaceNavImgView);
    m_navNameLab->setObjectName(QStringLiteral("navNameLab"));
    m_navNameLab->setTextColor(Palette::kRowTitleText);
    m_navNameLab->setTextAlignment(Qt::AlignCenter);
    m_navNameLab->setFontSize(19);
}

void StarDetailView::buildHeader(View* container)
{
    const double w = container->frameWidth();
    m_headBgImgView = new ImageView(QRectF(0, 0, w, kBlurHeight), container);
    m_headBgImgView->setObjectName(QStringLiteral("headBgImgView"));
    m_headBgImgView->setBackgroundColor(Qt::transparent);
    m_headBgImgView->setUserInteractionEnabled(true);

    m_headImgView = new ImageView(QRectF(0, 0, kHeadSide, kHeadSide), m_headBgImgView);
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    // The centre y is 38 + 58 = 96, so the circle spans 58 to 134 inside the blurred area.
    m_headImgView->setCenter(QPointF(w * 0.5, kHeadSide / 2 + 58));
    m_headImgView->setCornerRadius(kHeadSide / 2);
    m_headImgView->setClipsToBounds(true);
    m_headImgView->setBorderWidth(2);
    m_headImgView->setBorderColor(Palette::kStripBackground);
    m_headImgView->setBackgroundColor(Qt::transparent);

    // Stacked from the head down: name 147 to 166, follower count 175 to 187, follow button 196 to
    // 226, all inside the blurred area's height of 240.
    m_nameLab = new Label(QRectF(0, m_headImgView->bottom() + 13, w, 19), m_headBgImgView);
    m_nameLab->setObjectName(QStringLiteral("nameLab"));
    m_nameLab->setTextColor(Palette::kRowTitleText);
    m_nameLab->setTextAlignment(Qt::AlignCenter);
    m_nameLab->setFontSize(19);

    m_fansNumLab = new Label(QRectF(m_nameLab->left(), m_nameLab->bottom() + 9, m_nameLab->frameWidth(), 12), m_headBgImgView);
    m_fansNumLab->setObjectName(QStringLiteral("fansNumLab"));
    m_fansNumLab->setTextColor(Palette::kFieldText);
    m_fansNumLab->setTextAlignment(Qt::AlignCenter);
    m_fansNumLab->setFontSize(12);

    // Centred horizontally: the x is half of the width left over beside the 80-wide button.
    m_concernBtn = new Button(QRectF((w - 80) * 0.5, m_fansNumLab->bottom() + 9, 80, 30), m_headBgImgView);
    m_concernBtn->setObjectName(QStringLiteral("concernBtn"));
    m_concernBtn->setCornerRadius(5);
    m_concernBtn->setClipsToBounds(true);
    // The normal state asks the user to follow; the selected state says "followed" in the title
    // colour faded to kFollowedAlpha.
    m_concernBtn->setTitle(QStringLiteral("关注"), Button::Normal);
    m_concernBtn->setTitleColor(Palette::kLinkTitle, Button::Normal);
    m_concernBtn->setTitle(QStringLiteral("已关注"), Button::Selected);
    QColor faded = Palette::kLinkTitle;
    faded.setAlphaF(kFollowedAlpha);
    m_concernBtn->setTitleColor(faded, Button::Selected);
    m_concernBtn->setTitleFontSize(15);
    m_concernBtn->setBackgroundColor(Palette::kFollowFill);
}

void StarDetailView::buildStrip(View* container)
{
    const double w = container->frameWidth();
    auto* strip = new View(QRectF(0, m_headBgImgView->bottom(), w, kStripHeight), container);
    strip->setObjectName(QStringLiteral("nextTrailStrip"));
    strip->setBackgroundColor(Palette::kStripBackground);

    auto* icon = new ImageView(QRectF(10, 14, 16, 16), strip);
    icon->setImage(ImageLibrary::named(QStringLiteral("icon_schedule_detail_date.png")));
    auto* title = new Label(QRectF(icon->right() + 5, 0, 60, 45), strip);
    title->setObjectName(QStringLiteral("nextTrailTitle"));
    title->setTextColor(Palette::kRowTitleText);
    title->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setFontSize(14);
    title->setText(QStringLiteral("下个行程"));
    // The arrow's right edge is 10 from the view's edge. It is vertically centred in the 45-high
    // title row: (45 - 10) / 2 = 17.5.
    auto* arrow = new ImageView(QRectF(w - 16, (title->frameHeight() - 10) * 0.5, 6, 10), strip);
    arrow->setImage(ImageLibrary::named(QStringLiteral("icon_sechedule_arrow_r.png")));

    // The "更多" button ends 6 before the arrow.
    m_moreBtn = new Button(QRectF(arrow->left() - 30, 0, 24, title->frameHeight()), strip);
    m_moreBtn->setObjectName(QStringLiteral("moreBtn"));
    m_moreBtn->setBackgroundColor(Qt::transparent);
    m_moreBtn->setTitle(QStringLiteral("更多"), Button::Normal);
    m_moreBtn->setTitleColor(Palette::kFieldText, Button::Normal);
    m_moreBtn->setTitleFontSize(12);
}

void StarDetailView::setValueForStar(const StarDetailModel& star)
{
    // The address is captured so that the arrival can be compared with the last blurred picture.
    const QString address = JsonText::asSent(star.headImgURL);
    m_headImgView->setImageWithURL(address, ImageLibrary::imageNamed(QLatin1String(kPlaceholder)),
        guardedCallback(this, [this, address](const QImage& image, bool, const QString& error) {
            // Only a non-null image with no error text makes a background; otherwise the
            // placeholder stays and the background is left as it was.
            if (!image.isNull() && error.isEmpty())
                headImageDidArrive(address, image);
        }));
    const QString name = JsonText::asSent(star.starName);
    m_nameLab->setText(name);
    m_fansNumLab->setText(QStringLiteral("粉丝 %1").arg(JsonText::describe(star.attentionedCount)));
    m_navNameLab->setText(name);
    // One flag drives both the selected title and the faded alpha, so the two change together on
    // each refresh.
    const bool followed = JsonText::flag(star.isAttention);
    m_concernBtn->setSelected(followed);
    m_concernBtn->setAlpha(followed ? kFollowedAlpha : 1);
}

void StarDetailView::headImageDidArrive(const QString& address, const QImage& image)
{
    // The same picture handed back by the cache (after a follow toggle) keeps its background.
    if (address == m_blurredAddress && image.size() == m_blurredSize && !m_headBgImgView->image().isNull())
        return;
    // Recording the address and size lets the next delivery of the same picture skip the blur;
    // blurCount counts each blur actually made.
    m_blurredAddress = address;
    m_blurredSize = image.size();
    ++m_blurCount;
    m_headBgImgView->setImage(ImageBlur::applyLightEffect(image));
}
