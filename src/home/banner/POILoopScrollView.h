#pragma once

#include "home/banner/POILoopScrollViewDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/scroll/DelegatePointer.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <functional>

class Label;
class PageControl;
class ScrollView;

// A banner that shows its pages one width at a time and wraps around at both ends: a copy of the
// last page sits before the first and a copy of the first after the last, and reaching a copy
// jumps without animation to the page it copies. Once switched on it advances by itself after
// `animatedTime` one-second ticks at rest; the ticks wait while a finger tracks any scroll view.
// Dots mark the page and a title line sits on a dark strip along the bottom; the owner sets the
// title's text. Pages are plain views: the banner knows nothing of what they show.
class POILoopScrollView : public View, public ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit POILoopScrollView(QWidget* parent = nullptr);
    explicit POILoopScrollView(const QRectF& frame, QWidget* parent = nullptr);
    ~POILoopScrollView() override;

    // Appends one page; anything but a view is ignored.
    void addLoopViewsWithView(QObject* view);
    // Appends every element that is a view; the others are logged and skipped.
    void addLoopViewsWithArray(const QList<QObject*>& views);
    // The copies shown after the last page and before the first; each replaces the earlier one.
    void addFirstLoopView(QWidget* view);
    void addLastLoopView(QWidget* view);
    // Forgets the pages; the copies stay and the scroll area shows its old content until reloadData.
    void removeAllLoopViews();

    // Pages made as they come into view, for a banner of any number of pages: `count` pages,
    // page i shown by a view that `fill` sets up for i (the copies before the first and after the
    // last page too). Only the pages in view have a view, one or two, made by `make` at first
    // and filled again as the banner moves on: a banner of thousands costs what one of two does.
    // Takes the place of pages added as views; `reloadData` lays them out.
    using PageMaker = std::function<QWidget*()>;
    using PageFiller = std::function<void(QWidget* page, int index)>;
    void setLoopPages(int count, PageMaker make, PageFiller fill);
    // Lays the pages out and shows the first one; the first reload that finds pages while
    // `animated` is on starts the tick.
    void reloadData();

    bool isAnimated() const { return m_animated; }
    void setAnimated(bool animated) { m_animated = animated; }
    double animatedTime() const { return m_animatedTime; }
    void setAnimatedTime(double seconds) { m_animatedTime = seconds; }
    bool againLoad() const { return m_againLoad; }
    void setAgainLoad(bool againLoad) { m_againLoad = againLoad; }
    qint64 currentPage() const { return m_currentPage; }
    void setCurrentPage(qint64 page) { m_currentPage = page; }

    // Not owned; a QObject delegate is watched.
    POILoopScrollViewDelegate* loopScrollViewDelegate() const { return m_delegate.get(); }
    void setLoopScrollViewDelegate(POILoopScrollViewDelegate* delegate) { m_delegate.reset(delegate); }

    Label* currentTitleLab() const { return m_currentTitleLab; }
    void setCurrentTitleLab(Label* label) { m_currentTitleLab = label; }
    ScrollView* loopScrollView() const { return m_loopScrollView; }
    PageControl* loopPageControl() const { return m_loopPageControl; }
    int numberOfLoopViews() const { return m_fill ? m_pageCount : int(m_loopViews.size()); }
    // The views that show pages made by `setLoopPages`, in view or kept for later.
    int numberOfMadePages() const { return int(m_madePages.size()); }
    bool isScrolling() const { return m_isScrolling; }

    // The view drawn into a new picture of its size at scale 1.
    static QImage imageConvertWithView(QWidget* view);

    // The tap on the scroll area.
    void loopViewDidSelectd();

    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) override;

    static constexpr double kDotWidth = 13;
    static constexpr double kStripHeight = 30;

private:
    void loadView();
    void loopScrollAnimated();
    void scheduleTick(double seconds);
    QWidget* adopt(QWidget* view);
    // Pages made on demand: gives the slots in view a view each, filled for their page.
    void placeVisiblePages();
    void placePage(QWidget* view, int slot);

    QList<QPointer<QWidget>> m_loopViews;
    QPointer<QWidget> m_firstLoopView;
    QPointer<QWidget> m_lastLoopView;
    struct MadePage
    {
        QPointer<QWidget> view;
        // The slot of the scroll area it shows, -1 while it is not in view.
        int slot = -1;
    };
    int m_pageCount = 0;
    PageMaker m_make;
    PageFiller m_fill;
    QList<MadePage> m_madePages;
    ScrollView* m_loopScrollView = nullptr;
    PageControl* m_loopPageControl = nullptr;
    Label* m_currentTitleLab = nullptr;
    DelegatePointer<POILoopScrollViewDelegate> m_delegate;
    QSizeF m_builtSize;

    bool m_animated = false;
    double m_animatedTime = 3.0;
    bool m_againLoad = false;
    qint64 m_currentPage = 0;
    double m_times = 0;
    bool m_isScrolling = false;
};
