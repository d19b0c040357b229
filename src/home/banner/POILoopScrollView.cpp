/*
 * Builds and drives the looping banner. The constructor builds the fixed parts once: the scroll
 * area, the dark strip, the title and the dots. Pages come either as views the owner hands over,
 * plus the two copies, or from the maker and filler given to setLoopPages. numberOfLoopViews picks
 * between the two sources by whether a filler is set. reloadData lays the pages into n + 2 slots
 * one width wide and rests on slot 1. From then on scrollViewDidScroll moves the dot, reports page
 * changes, jumps at the copies and reuses made pages, while a self-rescheduling tick advances one
 * width.
 */
#include "home/banner/POILoopScrollView.h"

#include "platform/foundation/TrackingMode.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Label.h"
#include "platform/ui/widgets/PageControl.h"

#include <QDebug>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// The wait between ticks after the first; m_times counts these ticks against animatedTime.
constexpr double kTickSeconds = 1.0;
const QColor kCurrentDot(253, 201, 0);
} // namespace

POILoopScrollView::POILoopScrollView(QWidget* parent)
    : POILoopScrollView(QRectF(), parent)
{
}

POILoopScrollView::POILoopScrollView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    // loadView must come first, because reloadData reads the scroll area, dots and title it
    // creates; with no pages yet the reload only resets the offset and returns.
    loadView();
    reloadData();
}

POILoopScrollView::~POILoopScrollView()
{
    // The pending tick belongs to this view and goes with it.
    m_loopScrollView->setDelegate(nullptr);
    // Only the guarded pointers are dropped here, not the views they point to.
    m_loopViews.clear();
}

// The fixed parts are sized from the frame at this moment; m_builtSize keeps that size, and
// reloadData places the dots and title from it rather than from the current frame.
void POILoopScrollView::loadView()
{
    const double W = frameWidth();
    const double H = frameHeight();
    m_builtSize = QSizeF(W, H);

    m_loopScrollView = new ScrollView(QRectF(0, 0, W, H), this);
    m_loopScrollView->setObjectName(QStringLiteral("loopScrollView"));
    m_loopScrollView->setBackgroundColor(Qt::transparent);
    // Paging makes a released drag settle on a whole width, so at rest the offset is a multiple of
    // the slot width.
    m_loopScrollView->setPagingEnabled(true);
    m_loopScrollView->setShowsHorizontalScrollIndicator(false);
    m_loopScrollView->setShowsVerticalScrollIndicator(false);
    m_loopScrollView->setDelegate(this);
    // Taps are caught on the scroll area itself, since placed pages let mouse events pass through.
    m_loopScrollView->addGestureRecognizer(new TapGestureRecognizer([this](TapGestureRecognizer*) { loopViewDidSelectd(); }));

    // Created after the scroll area, so it is drawn over the pages.
    auto* strip = new View(QRectF(0, H - kStripHeight, W, kStripHeight), this);
    strip->setObjectName(QStringLiteral("titleStrip"));
    strip->setBackgroundColor(Qt::black);
    strip->setAlpha(0.5);

    // Spans the strip less 10 on each side for now; reloadData narrows it to leave the dots their
    // room.
    m_currentTitleLab
        = makeLabel(this, QRectF(10, H - kStripHeight, W - 20, kStripHeight), { .fontSize = 15, .color = Qt::white, .name = "currentTitleLab" });

    m_loopPageControl = new PageControl(QRectF(10, H - 15, W - 20, 10), this);
    m_loopPageControl->setObjectName(QStringLiteral("loopPageControl"));
    // Lets taps on the dots fall through to the banner beneath.
    m_loopPageControl->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loopPageControl->setBackgroundColor(Qt::transparent);
    m_loopPageControl->setCurrentPageIndicatorTintColor(kCurrentDot);
    m_loopPageControl->setPageIndicatorTintColor(Qt::white);
    m_loopPageControl->setNumberOfPages(0);
    m_loopPageControl->setCurrentPage(0);
}

void POILoopScrollView::addLoopViewsWithView(QObject* view)
{
    // Going back to pages given as views drops the maker, the filler and the views they made.
    if (m_fill)
        setLoopPages(0, {}, {});
    if (auto* widget = qobject_cast<QWidget*>(view))
        m_loopViews.append(adopt(widget));
}

void POILoopScrollView::addLoopViewsWithArray(const QList<QObject*>& views)
{
    if (m_fill)
        setLoopPages(0, {}, {});
    // Kept in the given order; page i is the i-th view that passed the cast.
    for (QObject* element : views) {
        if (auto* widget = qobject_cast<QWidget*>(element))
            m_loopViews.append(adopt(widget));
        else
            qDebug().noquote() << "loopView isn't UIView Class," << element;
    }
}

// The replaced copy is not deleted here; if it sits in the scroll content, the next reloadData
// deletes it, since it is no longer kept.
void POILoopScrollView::addFirstLoopView(QWidget* view) { m_firstLoopView = adopt(view); }

void POILoopScrollView::addLastLoopView(QWidget* view) { m_lastLoopView = adopt(view); }

QWidget* POILoopScrollView::adopt(QWidget* view)
{
    // A view handed over without an owner belongs to the banner from now on.
    if (view && !view->parent()) {
        // Hidden so that it does not show as a child of the banner before placePage moves it into
        // the scroll content.
        view->hide();
        view->setParent(this);
    }
    // The view comes back as given, null included.
    return view;
}

// Views placed in the scroll content stay visible; the next reloadData deletes those that are no
// longer kept.
void POILoopScrollView::removeAllLoopViews() { m_loopViews.clear(); }

void POILoopScrollView::setLoopPages(int count, PageMaker make, PageFiller fill)
{
    // Views given earlier that were placed are deleted by the next reloadData, since they are no
    // longer kept.
    m_loopViews.clear();
    // The views made so far are another maker's.
    for (const MadePage& page : std::as_const(m_madePages))
        delete page.view.data();
    m_madePages.clear();
    // A negative count counts as zero, and so does a missing maker or filler.
    m_pageCount = std::max(0, count);
    m_make = std::move(make);
    m_fill = std::move(fill);
    if (!m_make || !m_fill)
        m_pageCount = 0;
}

void POILoopScrollView::reloadData()
{
    View* content = m_loopScrollView->contentView();
    // Only direct children: the pages sit right under the content view.
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Made pages are dealt with below.
        if (std::any_of(m_madePages.cbegin(), m_madePages.cend(), [child](const MadePage& page) { return page.view == child; }))
            continue;
        // Pages that stay are laid out again below; the others go with the scroll content.
        const bool kept = m_loopViews.contains(child) || child == m_firstLoopView || child == m_lastLoopView;
        // Taken out of the content so that deleting the rest cannot reach them; placePage puts
        // them back.
        if (kept) {
            // Kept by the banner while out of the scroll area.
            child->hide();
            child->setParent(this);
        } else
            child->deleteLater();
    }
    m_loopScrollView->setContentOffset(QPointF(0, 0), false);

    // Views destroyed elsewhere leave null pointers; they are dropped before counting, so n counts
    // live pages only.
    m_loopViews.removeIf([](const QPointer<QWidget>& view) { return view.isNull(); });
    // Made pages are filled again for what they show after this reload.
    m_madePages.removeIf([](const MadePage& page) { return page.view.isNull(); });
    // Every made page is marked free and hidden, so placeVisiblePages refills them for the slots
    // in view.
    for (MadePage& page : m_madePages) {
        page.slot = -1;
        page.view->hide();
    }
    const int n = numberOfLoopViews();
    // With no pages nothing is laid out and the tick is not started.
    if (n == 0)
        return;

    const double W = m_builtSize.width();
    const double H = m_builtSize.height();
    // The slot size is the scroll area's current size, which may differ from m_builtSize.
    const double w = m_loopScrollView->frameWidth();
    const double h = m_loopScrollView->frameHeight();
    // 13 points a dot, right-aligned; from four pages on the control's dots (7 wide, 9 apart) need
    // more, and the control grows leftwards so that the first and last dots are not cut.
    const double dots = std::max(kDotWidth * n, PageControl::sizeForNumberOfPages(n).width());
    // The dots' right edge sits 10 in from the screen's right edge, not the banner's: with 2 pages
    // the dots are at least 26 wide, so on a 375-wide screen they start at 339 or further left.
    m_loopPageControl->setFrame(QRectF(Screen::width() - 10 - dots, H - kStripHeight, dots, kStripHeight));
    m_currentTitleLab->setWidth(W - 20 - dots);

    if (!m_fill) {
        // Page i goes to slot i + 1, the last page's copy to slot 0 and the first page's copy to
        // slot n + 1: with 3 pages that is slots 1 to 3, then 0 and 4.
        for (int i = 0; i < n; ++i)
            placePage(m_loopViews.at(i), i + 1);
        placePage(m_lastLoopView, 0);
        placePage(m_firstLoopView, n + 1);
    }

    // Two slots beyond the pages hold the copies: with 3 pages and w = 320 the content is 1600
    // wide.
    m_loopScrollView->setContentSize(QSizeF((n + 2) * w, h));
    m_loopPageControl->setNumberOfPages(n);
    // Rests on slot 1, the first real page, without animation.
    m_loopScrollView->setContentOffset(QPointF(w, 0), false);
    m_isScrolling = false;
    placeVisiblePages();

    // m_againLoad stays true after this, so later reloads start no second chain of ticks; the
    // first tick comes animatedTime seconds later and each later one kTickSeconds after the last.
    if (m_animated && !m_againLoad) {
        m_againLoad = true;
        scheduleTick(m_animatedTime);
    }
}

void POILoopScrollView::placePage(QWidget* view, int slot)
{
    if (!view)
        return;
    const double w = m_loopScrollView->frameWidth();
    const double h = m_loopScrollView->frameHeight();
    // Views already in the content keep their place in it and are only moved.
    if (view->parentWidget() != m_loopScrollView->contentView())
        m_loopScrollView->addSubview(view);
    view->setGeometry(QRectF(slot * w, 0, w, h).toRect());
    // Views of the platform's own type get their frame as well, so it agrees with the geometry
    // just set.
    if (auto* asView = qobject_cast<View*>(view))
        asView->setFrame(QRectF(slot * w, 0, w, h));
    // Taps pass through the page to the scroll area and its tap recognizer.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->show();
}

void POILoopScrollView::placeVisiblePages()
{
    const int n = numberOfLoopViews();
    const double w = m_loopScrollView->frameWidth();
    // Pages given as views are placed once by reloadData and need nothing here.
    if (!m_fill || n == 0 || w <= 0)
        return;
    // The slots the scroll area shows: one at rest, two while it moves between them.
    const double x = m_loopScrollView->contentOffset().x();
    // First slot in view, floor(x / w), and the last, ceil((x + w) / w) - 1, both clamped to the
    // slots: with w = 320, x = 320 gives slot 1 only, and x = 400 gives slots 1 and 2.
    const int first = int(std::clamp(std::floor(x / w), 0.0, double(n + 1)));
    const int last = int(std::clamp(std::ceil((x + w) / w) - 1, double(first), double(n + 1)));
    for (MadePage& page : m_madePages) {
        // Pages whose slot has left the view are freed and hidden for reuse.
        if (page.slot >= 0 && (page.slot < first || page.slot > last)) {
            page.slot = -1;
            page.view->hide();
        }
    }
    for (int slot = first; slot <= last; ++slot) {
        const auto shown = std::find_if(m_madePages.cbegin(), m_madePages.cend(), [slot](const MadePage& page) { return page.slot == slot; });
        if (shown != m_madePages.cend())
            continue;
        // A free page is reused first, and a new one is made only when none is free, so at most
        // one view is made for each slot in view at once.
        auto free = std::find_if(m_madePages.begin(), m_madePages.end(), [](const MadePage& page) { return page.slot < 0; });
        if (free == m_madePages.end()) {
            QWidget* made = m_make();
            // If the maker returns null, the remaining slots stay empty until the next call.
            if (!made)
                return;
            m_madePages.append({ made, -1 });
            free = std::prev(m_madePages.end());
        }
        free->slot = slot;
        // Slot 0 copies the last page and slot n + 1 the first.
        m_fill(free->view, slot == 0 ? n - 1 : slot == n + 1 ? 0 : slot - 1);
        placePage(free->view, slot);
    }
}

void POILoopScrollView::scheduleTick(double seconds)
{
    // Each tick schedules the next, so the chain, once started, runs for the banner's life.
    Dispatch::afterOutsideTracking(this, seconds, [this] { loopScrollAnimated(); });
}

void POILoopScrollView::loopScrollAnimated()
{
    // The count is reset to 0 whenever the offset is between pages, the animated advance included.
    // With animatedTime 3, the next advance therefore comes three ticks after the motion stops.
    m_times += 1;
    if (m_animated && m_times >= m_animatedTime) {
        const double w = m_loopScrollView->frameWidth();
        const double x = m_loopScrollView->contentOffset().x();
        if (w > 0) {
            // k is the whole slot in view, truncated, and the banner animates to the next one.
            // From slot n it reaches the first page's copy, and scrollViewDidScroll then jumps
            // back to slot 1.
            const auto k = qint64(x / w);
            m_loopScrollView->setContentOffset(QPointF((k + 1) * w, 0), true);
        }
    }
    // Rescheduled even when not animated, so switching animation off only stops the advancing.
    scheduleTick(kTickSeconds);
}

void POILoopScrollView::scrollViewDidScroll(ScrollView* scrollView)
{
    const int n = numberOfLoopViews();
    const double w = scrollView->frameWidth();
    if (n == 0 || w <= 0)
        return;
    double x = scrollView->contentOffset().x();

    // p is the nearest slot, (x + w / 2) / w rounded down; below half a width it counts as slot n.
    const qint64 p = x < w / 2 ? n : qint64((x + w / 2) / w);
    // Past the middle of the first page's copy the dot is page 0; otherwise it is p - 1. With n =
    // 3 and w = 320: x = 100 gives page 2, x = 500 page 1, and x = 1150 page 0.
    m_loopPageControl->setCurrentPage(x > n * w + w / 2 ? 0 : int(p - 1));
    // Reported only when the page differs from the last one stored.
    if (m_loopPageControl->currentPage() != m_currentPage) {
        m_currentPage = m_loopPageControl->currentPage();
        if (POILoopScrollViewDelegate* delegate = m_delegate.get())
            delegate->loopScrollViewDidCurrentPageChangedWithPage(this, m_currentPage);
    }

    // At or before slot 0 the view jumps to slot n, the real last page, and at or past slot n + 1
    // it jumps to slot 1. Neither jump is animated, and each copy looks like the page it jumps to.
    if (x <= 0)
        scrollView->setContentOffset(QPointF(n * w, 0), false);
    else if (x >= scrollView->contentSize().width() - w)
        scrollView->setContentOffset(QPointF(w, 0), false);

    placeVisiblePages();
    // Read again, since the jump may have moved it.
    x = scrollView->contentOffset().x();
    const qint64 whole = qint64(w);
    // Between pages when the whole offset is not a multiple of the whole width: with w = 320, x =
    // 480 leaves 160, so it is between. This also restarts the tick count.
    const bool betweenPages = whole > 0 && qint64(x) % whole != 0;
    if (betweenPages)
        m_times = 0;
    m_isScrolling = betweenPages;
}

// Each of the three end reports clears the flag, so a tap is accepted after any of them.
void POILoopScrollView::scrollViewDidEndDecelerating(ScrollView*) { m_isScrolling = false; }

void POILoopScrollView::scrollViewDidEndDragging(ScrollView*, bool) { m_isScrolling = false; }

void POILoopScrollView::scrollViewDidEndScrollingAnimation(ScrollView*) { m_isScrolling = false; }

void POILoopScrollView::loopViewDidSelectd()
{
    const int n = numberOfLoopViews();
    const double w = m_loopScrollView->frameWidth();
    // Taps while moving are ignored, so that an index between pages is never reported.
    if (m_isScrolling || n == 0 || w <= 0 || m_loopScrollView->isMoving())
        return;
    const double x = m_loopScrollView->contentOffset().x();
    // The nearest slot less one: with w = 320, x = 640 gives slot 2, index 1.
    const qint64 index = qint64((x + w / 2) / w) - 1;
    if (POILoopScrollViewDelegate* delegate = m_delegate.get())
        delegate->loopScrollViewDidSelectWithIndex(this, index);
}

QImage POILoopScrollView::imageConvertWithView(QWidget* view)
{
    if (!view)
        return {};
    // Premultiplied ARGB filled with transparency, so parts the view does not paint stay clear.
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    // Scale 1 makes the image's pixels match the view's size in points.
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    view->render(&image);
    return image;
}
