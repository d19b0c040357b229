/*
 * Builds the load-more footer that sits right below its scroll view's content and decides when it
 * starts loading. Offset changes start it while scrolling towards the end, once the visible bottom
 * passes the end of content plus a share of the footer's height. Pan-state changes start it on
 * release: a short list when it has been pulled above rest, a long one when its end is reached. A
 * click inside the footer starts it too. Each start clears m_armed, and it is set again when the
 * end leaves the view or a drag begins, so one arrival at the end loads one page.
 */
#include "platform/ui/scroll/RefreshFooter.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/scroll/RefreshSpinner.h"
#include "platform/ui/scroll/ScrollView.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
// Rounding of offsets to whole pixels must not keep the footer from starting.
constexpr double kTolerance = 1.0;
constexpr int kSpinnerGap = 10;
} // namespace

RefreshFooter::RefreshFooter(std::function<void()> refreshingCallback, QWidget* parent)
    : RefreshComponent(std::move(refreshingCallback), parent)
{
    m_titles.insert(State::Idle, QStringLiteral("点击或上拉加载更多"));
    m_titles.insert(State::Refreshing, QStringLiteral("正在加载更多的数据..."));
    m_titles.insert(State::NoMoreData, QStringLiteral("没有更多数据了"));
}

void RefreshFooter::prepare()
{
    resize(width(), int(kDefaultHeight));
    m_stateLabel = new QLabel(this);
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setFont(SystemFont::boldOfSize(14));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_stateLabel->palette();
    palette.setColor(QPalette::WindowText, SystemColors::kRefreshText);
    m_stateLabel->setPalette(palette);
    // Clicks pass through the label, so the footer's own mouseReleaseEvent sees them.
    m_stateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner = new RefreshSpinner(this);
    // Until prepare() has made the label and spinner, updateLook() and placeSubviews() do nothing.
    updateLook();
}

void RefreshFooter::placeSubviews()
{
    if (!m_stateLabel)
        return;
    m_stateLabel->setGeometry(0, 0, width(), height());
    // The spinner sits just left of the text.
    const int textWidth = m_stateLabel->fontMetrics().horizontalAdvance(m_stateLabel->text());
    // Width 320 with text 100 wide: x = (320 - 100) / 2 - 10 - 20 = 80, so the spinner ends 10
    // points before the text at 110; y = (44 - 20) / 2 = 12.
    m_spinner->move((width() - textWidth) / 2 - kSpinnerGap - RefreshSpinner::kSize, (height() - RefreshSpinner::kSize) / 2);
}

void RefreshFooter::placeInScrollView()
{
    ScrollView* scroll = scrollView();
    if (!scroll)
        return;
    const QPointF offset = scroll->contentOffset();
    // The top edge sits at the content's bottom in view coordinates and follows the scrolling.
    setFrame(QRectF(-offset.x(), scroll->contentSize().height() - offset.y(), scroll->width(), height()));
}

void RefreshFooter::setTitle(const QString& title, State state)
{
    m_titles.insert(state, title);
    updateLook();
}

void RefreshFooter::setState(State state)
{
    // The old state is read before the base call, so the look is redone only on a real change.
    const State old = this->state();
    RefreshComponent::setState(state);
    if (state != old)
        updateLook();
}

void RefreshFooter::updateLook()
{
    if (!m_stateLabel)
        return;
    m_stateLabel->setText(m_titles.value(state()));
    if (state() == State::Refreshing)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    placeSubviews();
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(State::NoMoreData); }

void RefreshFooter::resetNoMoreData()
{
    if (state() == State::NoMoreData)
        setState(State::Idle);
}

void RefreshFooter::setAutomaticallyHidden(bool hidden)
{
    m_automaticallyHidden = hidden;
    updateHiddenForRows();
}

void RefreshFooter::setVisible(bool visible)
{
    RefreshComponent::setVisible(visible);
    updateOccupiedInset();
}

void RefreshFooter::resizeEvent(QResizeEvent* event)
{
    RefreshComponent::resizeEvent(event);
    updateOccupiedInset();
}

// A hidden footer claims no inset; a shown one claims its height at the bottom. This is redone on
// visibility changes and on resize.
void RefreshFooter::updateOccupiedInset() { setOccupiedInset(isHidden() ? QMarginsF() : QMarginsF(0, 0, 0, height())); }

void RefreshFooter::updateHiddenForRows()
{
    ScrollView* scroll = scrollView();
    if (!scroll || !m_automaticallyHidden)
        return;
    int rows = scroll->numberOfItemsForRefresh();
    // A negative count means the view knows no rows, so any content height counts as one row.
    if (rows < 0)
        rows = scroll->contentSize().height() > 0 ? 1 : 0;
    setHidden(rows == 0);
}

void RefreshFooter::scrollViewDidReloadData()
{
    updateHiddenForRows();
    updateOccupiedInset();
    rearmIfEndLeftView();
}

void RefreshFooter::scrollViewContentSizeDidChange()
{
    // Plain scroll views know no rows: their content size stands for them.
    if (scrollView() && scrollView()->numberOfItemsForRefresh() < 0)
        updateHiddenForRows();
    rearmIfEndLeftView();
}

void RefreshFooter::rearmIfEndLeftView()
{
    // New rows pushed the end out of view: the next arrival there loads again.
    ScrollView* scroll = scrollView();
    // Offset 200, view height 500 and end 1000: 700 < 1000, so the end is out of view and a later
    // arrival may load again.
    if (scroll && scroll->contentOffset().y() + scroll->height() < endOfContent())
        m_armed = true;
}

double RefreshFooter::endOfContent() const
{
    ScrollView* scroll = scrollView();
    return scroll->contentSize().height() + scroll->contentInset().bottom();
}

bool RefreshFooter::listIsShort() const
{
    ScrollView* scroll = scrollView();
    // Top inset 0, content 300 and view 500: 300 <= 500, so the list is short and starts only on
    // release.
    return scroll->adjustedContentInset().top() + scroll->contentSize().height() <= scroll->height();
}

bool RefreshFooter::canStart() const
{
    ScrollView* scroll = scrollView();
    return scroll && state() == State::Idle && m_automaticallyRefresh && !isHidden() && scroll->contentSize().height() > 0;
}

void RefreshFooter::scrollViewContentOffsetDidChange(const QPointF& oldOffset, const QPointF& newOffset)
{
    ScrollView* scroll = scrollView();
    if (!scroll)
        return;
    const double visibleBottom = newOffset.y() + scroll->height();
    if (visibleBottom < endOfContent()) {
        m_armed = true; // the end is out of view again
        return;
    }
    // Lists shorter than the screen start on release (below); long ones when scrolled to the end.
    if (!canStart() || listIsShort() || !m_armed || newOffset.y() <= oldOffset.y())
        return;
    // End 1000, footer 44, percent 1: it starts once the visible bottom reaches 1043, which with a
    // 500-high view is offset 543.
    if (visibleBottom >= endOfContent() + height() * m_triggerPercent - kTolerance) {
        m_armed = false;
        beginRefreshing();
    }
}

void RefreshFooter::scrollViewPanStateDidChange()
{
    ScrollView* scroll = scrollView();
    if (!scroll)
        return;
    // The press begins a new pull, so the footer may start again on its release.
    if (scroll->isDragging()) {
        m_armed = true; // a new pull may load again
        return;
    }
    if (!canStart())
        return;
    const double y = scroll->contentOffset().y();
    if (listIsShort()) {
        // Pulled up and let go.
        if (y > -scroll->adjustedContentInset().top() + kTolerance) {
            m_armed = false;
            beginRefreshing();
        }
    } else if (m_armed && y + scroll->height() >= endOfContent() + height() * m_triggerPercent - kTolerance) {
        m_armed = false;
        beginRefreshing();
    }
}

// Accepting the press is what makes the matching release come to this widget.
void RefreshFooter::mousePressEvent(QMouseEvent* event) { event->accept(); }

void RefreshFooter::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Only Idle starts here; unlike the scroll paths, a tap skips the other canStart() checks.
    if (state() == State::Idle && rect().contains(event->position().toPoint()))
        beginRefreshing();
}
