/*
 * Builds the highlights strip: a fixed-height clipped panel with a titled section header and a
 * horizontal row of cells, for which the strip is its own data source and delegate. setHighlights
 * replaces the list and reloads the row, and the row then calls numberOfItemsInSection and
 * cellForItemAtIndexPath against that list. A tap opens the image viewer on the navigation stack
 * of the screen given to setScreen. The destructor detaches the row from the strip before the
 * strip's own parts are torn down.
 */
#include "content/stars/strips/HighlightsStripView.h"

#include "content/stars/cells/HighlightsCollectionViewCell.h"
#include "core/comments/DetailHeaderSectionView.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/widgets/Label.h"

namespace {

const QString kHighlightsCellID = QStringLiteral("HighlightsCollectionViewCellID");
constexpr double kHeaderHeight = 41;
constexpr double kItemWidth = 87;
constexpr double kItemHeight = 79;
constexpr double kItemSpacing = 10;
// The row starts 10 below the 41-high header, at 51, and ends at 51 + 79 = 130, inside the
// 140-high block.
constexpr double kRowTop = kHeaderHeight + 10;

} // namespace

HighlightsStripView::HighlightsStripView(double top, QWidget* parent)
    : View(QRectF(0, top, Screen::width(), kHeight), parent)
{
    const double w = Screen::width();
    setObjectName(QStringLiteral("highlightsBgView"));
    setBackgroundColor(Palette::kPanelBackground);
    // Anything laid out past the block's 140-point height is cut off.
    setClipsToBounds(true);

    m_highlightsHeaderView = new DetailHeaderSectionView(QStringLiteral("HighlightsHeader"), this);
    m_highlightsHeaderView->setObjectName(QStringLiteral("highlightsHeaderView"));
    m_highlightsHeaderView->setFrame(QRectF(0, 0, w, kHeaderHeight));
    m_highlightsHeaderView->titleLab()->setText(QStringLiteral("精彩花絮"));

    auto* layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize(QSizeF(kItemWidth, kItemHeight));
    layout->setMinimumLineSpacing(kItemSpacing);
    // The row is inset 10 on each side, giving a width of w - 20, and is one item high, so the
    // horizontal layout holds a single row.
    m_highlightsCollectionView = new CollectionView(QRectF(10, kRowTop, w - 20, kItemHeight), layout, this);
    m_highlightsCollectionView->setObjectName(QStringLiteral("highlightsCollectionView"));
    m_highlightsCollectionView->setBackgroundColor(Qt::transparent);
    m_highlightsCollectionView->setShowsHorizontalScrollIndicator(false);
    // The cell class is registered under the same id that cellForItemAtIndexPath dequeues with.
    m_highlightsCollectionView->registerClass<HighlightsCollectionViewCell>(kHighlightsCellID);
    m_highlightsCollectionView->setDataSource(this);
    m_highlightsCollectionView->setDelegate(this);
}

HighlightsStripView::~HighlightsStripView()
{
    // The row goes after this part of the strip: it must not ask it for anything any more.
    m_highlightsCollectionView->setDataSource(nullptr);
    m_highlightsCollectionView->setDelegate(nullptr);
}

void HighlightsStripView::setHighlights(const QList<HighlightsModel>& highlights)
{
    m_highlights = highlights;
    m_highlightsCollectionView->reloadData();
}

int HighlightsStripView::numberOfItemsInSection(CollectionView*, int) { return int(m_highlights.size()); }

CollectionViewCell* HighlightsStripView::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<HighlightsCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kHighlightsCellID, indexPath));
    // An index outside the list gives back the dequeued cell without filling it.
    if (cell && indexPath.row >= 0 && indexPath.row < m_highlights.size())
        cell->setValueForCellWithHighlightsModel(m_highlights.at(indexPath.row));
    return cell;
}

void HighlightsStripView::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath)
{
    // m_screen is a QPointer, so a screen that was never set or has since been destroyed reads as
    // null, and the tap does nothing.
    if (!m_screen || indexPath.row < 0 || indexPath.row >= m_highlights.size())
        return;
    // The viewer gets the whole list and the tapped index, so it opens at that picture among all
    // the highlights.
    Router::open(Route::imageDetail(m_highlights, indexPath.row), m_screen->navigationController());
}
