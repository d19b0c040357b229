/*
 * Builds the first-run guide: a paged, non-bouncing scroll view of three full-screen pictures, a
 * page control laid over it, and an enter button placed on the last picture. The page control and
 * the scroll view keep each other in step: a dot tap scrolls to that page, and scrolling picks the
 * dot whose page covers the middle of the view. Pressing enter writes and synchronizes the
 * first-run flag before the leave animation starts. The leaving flag stops a second press from
 * starting the animation again.
 */
#include "core/app/GuideView.h"

#include "core/style/Palette.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/PageControl.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Room under the page control and under the enter button, by the screen's height: the pictures of
// each phone size leave their own.
double pageControlGap(double screenHeight)
{
    // Heights are rounded to whole points before matching, so 667.0 and 666.6 both give 40; an
    // unlisted height gives no gap and puts the control's bottom edge on the screen's bottom.
    switch (int(std::lround(screenHeight))) {
    case 480:
        return 20;
    case 568:
        return 34;
    case 667:
        return 40;
    case 736:
        return 45;
    default:
        return 0;
    }
}

double enterButtonGap(double screenHeight)
{
    // Heights are rounded the same way; the button ends 3 points above this gap, so an unlisted
    // height leaves it 3 points above the page's bottom.
    switch (int(std::lround(screenHeight))) {
    case 480:
        return 40;
    case 568:
        return 66;
    case 667:
        return 73;
    case 736:
        return 82;
    default:
        return 0;
    }
}

} // namespace

// build() runs here, so every child exists once the guide is constructed; the callback is moved in
// and later handed to the leave animation.
GuideView::GuideView(QWidget* parent, std::function<void()> whenGone)
    : View(QRectF(QPointF(0, 0), Screen::size()), parent)
    , m_whenGone(std::move(whenGone))
{
    setObjectName(QStringLiteral("guideView"));
    setBackgroundColor(Qt::transparent);
    build();
}

GuideView::~GuideView()
{
    // The scroll view goes with the guide's children, after the guide has stopped being a delegate.
    if (m_guideScrollView)
        m_guideScrollView->setDelegate(nullptr);
}

QString GuideView::firstRunFlagKey()
{
    // When the application version is unset, the compile-time version takes its place, so the flag
    // still has a key.
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(MIRELO_VERSION) : version;
}

// Only presence is checked: a key stored with false would still count as seen.
bool GuideView::hasSeenGuide() { return UserDefaults::standard().contains(firstRunFlagKey()); }

// Sizes are rounded to whole points and the page gets a leading zero, so page 2 on a 375 by 667
// screen ends in _02_375x667.png.
QString GuideView::guideImageName(int page) { return QString::asprintf("MireloGuide_0%d_%.0fx%.0f.png", page, Screen::width(), Screen::height()); }

void GuideView::build()
{
    const double width = frameWidth();
    const double height = frameHeight();

    auto* scrollView = new ScrollView(QRectF(0, 0, width, height), this);
    scrollView->setObjectName(QStringLiteral("guideScrollView"));
    scrollView->setBackgroundColor(Qt::transparent);
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    // The content is three frames wide, so paging stops at offsets 0, width and twice width.
    scrollView->setContentSize(QSizeF(kPages * width, height));
    // Delegate callbacks reach scrollViewDidScroll, which moves the page dots.
    scrollView->setDelegate(this);
    m_guideScrollView = scrollView;

    // Kept so the enter button can be placed on the last page; with kPages at 3 the loop always
    // sets it.
    ImageView* lastPage = nullptr;
    for (int page = 0; page < kPages; ++page) {
        // Page i sits at x = i × width in the content, e.g. the third page at 750 on a 375-wide
        // screen; addSubview gives it its parent.
        auto* imageView = new ImageView(QRectF(page * width, 0, width, height));
        // Pictures are numbered from 1 and pages from 0.
        imageView->setImage(ImageLibrary::named(guideImageName(page + 1)));
        // Tags counted from kFirstPageTag let page() find each picture again.
        imageView->setTag(kFirstPageTag + page);
        // Interaction stays on so the enter button inside the last picture can take touches.
        imageView->setUserInteractionEnabled(true);
        imageView->setBackgroundColor(Qt::transparent);
        scrollView->addSubview(imageView);
        lastPage = imageView;
    }

    // A centred control, 100 by 10, whose bottom edge sits pageControlGap above the screen's
    // bottom: on a 667-high screen y = 667 - 10 - 40 = 617. Its parent is the guide, so it stays
    // put while the pages scroll.
    auto* control = new PageControl(QRectF(width / 2 - 50, height - 10 - pageControlGap(height), 100, 10), this);
    control->setObjectName(QStringLiteral("guidePageControl"));
    control->setPageIndicatorTintColor(Palette::kAccentLight);
    control->setCurrentPageIndicatorTintColor(Palette::kAccent);
    control->setNumberOfPages(kPages);
    control->setCurrentPage(0);
    control->onValueChanged([this](PageControl* changed) { pageChanged(changed); });
    m_pageControl = control;

    // A child of the last page, so it scrolls and zooms with that page; it is 133 wide and
    // centred, and on a 667-high screen y = 667 - 39 - 73 = 555.
    auto* enter = new Button(QRectF((width - 133) / 2, lastPage->frameHeight() - 39 - enterButtonGap(height), 133, 36), lastPage);
    enter->setObjectName(QStringLiteral("guideEnterButton"));
    enter->setBackgroundColor(Palette::kAccent);
    enter->setCornerRadius(18);
    enter->setClipsToBounds(true);
    enter->setTitle(QStringLiteral("开启2.0全新体验"));
    enter->setTitleColor(Palette::kTextOnAccent);
    enter->setTitleFontSize(14);
    enter->onTouchUpInside([this](Button* tapped) { pressEnterButton(tapped); });
    m_enterButton = enter;

    scrollView->show();
    control->show();
    // The control was made after the scroll view; raising it keeps the dots on top.
    control->raise();
}

View* GuideView::page(int page) const
{
    if (!m_guideScrollView)
        return nullptr;
    // The pages were added to the content view, so the tag search starts there.
    return m_guideScrollView->contentView()->viewWithTag(kFirstPageTag + page);
}

void GuideView::pageChanged(PageControl* control)
{
    if (!control || !m_guideScrollView)
        return;
    // Scrolls with animation to page × width, e.g. page 2 on a 375-wide view goes to offset 750.
    m_guideScrollView->setContentOffset(QPointF(control->currentPage() * m_guideScrollView->frameWidth(), 0), true);
}

void GuideView::scrollViewDidScroll(ScrollView* scrollView)
{
    if (scrollView != m_guideScrollView || !m_pageControl)
        return;
    const double width = scrollView->frameWidth();
    if (width <= 0)
        return;
    // Adding half a width rounds to the nearest page: on a 375-wide view, offset 200 gives
    // trunc(387.5) = 387 and 387 / 375 gives page 1, while offset 180 gives 367 and page 0.
    const double offset = std::trunc(scrollView->contentOffset().x() + width / 2);
    m_pageControl->setCurrentPage(int(std::trunc(offset / width)));
}

void GuideView::pressEnterButton(Button* button)
{
    Q_UNUSED(button)
    if (m_leaving)
        return;
    // Set before the flag is written and the animation starts, so a press that arrives meanwhile
    // returns above.
    m_leaving = true;
    // Synchronized at once, so the flag is stored before the animation runs and the next launch
    // shows the advertisement instead.
    UserDefaults::standard().setBool(true, firstRunFlagKey());
    UserDefaults::standard().synchronize();
    leave();
}

void GuideView::leave()
{
    // Looked up before the animation; if it is missing, the animation block changes nothing and
    // animateAway still receives whenGone.
    View* lastPage = page(kPages - 1);
    Animation::animateAway(
        this, kLeaveSeconds,
        [lastPage] {
            if (!lastPage)
                return;
            // The last page, with its button, fades out while growing to twice its size.
            lastPage->setAlpha(0);
            lastPage->setTransform(QTransform::fromScale(2, 2));
        },
        m_whenGone);
}
