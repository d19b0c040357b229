/*
 * Builds the performer strip of a detail screen. At the top sits a header drawn as a single button
 * with painted decorations and a performer count; under it is a fixed, non-scrolling row of star
 * cells, served by the strip itself. setPerformers stores the list, switches between the count and
 * an empty-state label, and reloads the row. A tapped cell opens that star's itinerary on the
 * navigation stack of the screen given to setScreen. The strip's height is the header plus one
 * cell height taken from StarCollectionViewCell, so the row exactly fills the space under the
 * header.
 */
#include "content/stars/strips/PerformerStripView.h"

#include "content/stars/cells/StarCollectionViewCell.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/Decorated.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

namespace {

const QString kStarCellID = QStringLiteral("StarCollectionViewCellID");
// The thickness of the header's bottom rule: half a point.
constexpr double kLineHeight = 0.5;
constexpr double kItemSpacing = 14;

} // namespace

PerformerStripView::PerformerStripView(double top, QWidget* parent)
    : View(QRectF(0, top, Screen::width(), kHeaderHeight + StarCollectionViewCell::getStarCollectionViewCellHeight()), parent)
{
    const double w = Screen::width();
    const double cellHeight = StarCollectionViewCell::getStarCollectionViewCellHeight();
    setObjectName(QStringLiteral("starListView"));
    setBackgroundColor(Palette::kPanelBackground);

    // The icon, the arrow and the line never take a touch: the header draws them itself rather
    // than holding a widget for each.
    auto* header = new Decorated<Button>(QRectF(0, 0, w, kHeaderHeight), this);
    m_moreStarBtn = header;
    m_moreStarBtn->setObjectName(QStringLiteral("moreStarBtn"));
    m_moreStarBtn->setBackgroundColor(Qt::transparent);
    // The icon is 19 wide at x 10, and the title then starts 8 further on, at 37.
    header->addDecoration(QRectF(10, 0, 19, kHeaderHeight), ImageLibrary::named(QStringLiteral("Icon_StarTrail_Recommend.png")), ContentMode::Center);
    // The labels sit inside the header button and are placed in its coordinates.
    makeLabel(m_moreStarBtn, QRectF(37, 0, 60, kHeaderHeight), { .fontSize = Metrics::kNavigationTitleFontSize, .color = Palette::kTitleText })
        ->setText(QStringLiteral("出演者"));
    // The count label is right-aligned from 107 to 107 + (w - 135) = w - 28, leaving 10 points
    // before the arrow, which spans w - 18 to w - 10.
    m_performerNumLab = makeLabel(m_moreStarBtn, QRectF(107, 0, w - 135, kHeaderHeight),
        { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kSecondaryText, .alignment = Qt::AlignRight });
    m_performerNumLab->setObjectName(QStringLiteral("performerNumLab"));
    header->addDecoration(QRectF(w - 18, 0, 8, kHeaderHeight), ImageLibrary::named(QStringLiteral("Icon_StarTrail_Arrow.png")), ContentMode::Center);
    // The rule is inset 10 on each side and drawn along the header's bottom edge, at y =
    // kHeaderHeight - 0.5.
    header->addDecoration(QRectF(10, kHeaderHeight - kLineHeight, w - 20, kLineHeight), Palette::kPaleLine);

    auto* layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // The item size comes from the same cell metrics as the strip's height, so one row of cells
    // fills the strip under the header.
    layout->setItemSize(QSizeF(StarCollectionViewCell::getStarCollectionViewCellWidth(), cellHeight));
    layout->setMinimumLineSpacing(kItemSpacing);
    m_starCollectionView = new CollectionView(QRectF(10, kHeaderHeight, w - 20, cellHeight), layout, this);
    m_starCollectionView->setObjectName(QStringLiteral("starCollectionView"));
    m_starCollectionView->setBackgroundColor(Qt::transparent);
    m_starCollectionView->setShowsHorizontalScrollIndicator(false);
    // As many performers as fit the width; the header opens the full list.
    m_starCollectionView->setScrollEnabled(false);
    m_starCollectionView->registerClass<StarCollectionViewCell>(kStarCellID);
    // The label is made without a parent and sized to the row's bounds, then installed as the
    // row's background view so it shows behind the cells.
    m_noPerformerLab = makeLabel(nullptr, m_starCollectionView->bounds(),
        { .fontSize = Metrics::kCaptionFontSize, .color = Palette::kHintText, .alignment = Qt::AlignHCenter });
    m_noPerformerLab->setObjectName(QStringLiteral("noPerformerLab"));
    m_noPerformerLab->setText(QStringLiteral("暂无相关数据"));
    m_noPerformerLab->setHidden(true);
    m_starCollectionView->setBackgroundView(m_noPerformerLab);
    m_starCollectionView->setDataSource(this);
    m_starCollectionView->setDelegate(this);
}

PerformerStripView::~PerformerStripView()
{
    // The row goes after this part of the strip: it must not ask it for anything any more.
    m_starCollectionView->setDataSource(nullptr);
    m_starCollectionView->setDelegate(nullptr);
}

void PerformerStripView::setPerformers(const QList<StarModel>& performers)
{
    m_performers = performers;
    const bool none = m_performers.isEmpty();
    // An empty list shows "暂无相关数据" and hides the count; three performers hide that label and show
    // "3人".
    m_noPerformerLab->setHidden(!none);
    m_performerNumLab->setHidden(none);
    // The count text is set even while it is hidden, so it is already current when the list fills
    // again.
    m_performerNumLab->setText(QStringLiteral("%1人").arg(m_performers.size()));
    m_starCollectionView->reloadData();
}

int PerformerStripView::numberOfItemsInSection(CollectionView*, int) { return int(m_performers.size()); }

CollectionViewCell* PerformerStripView::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<StarCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kStarCellID, indexPath));
    // An index outside the list gives back the dequeued cell without filling it.
    if (cell && indexPath.row >= 0 && indexPath.row < m_performers.size())
        cell->setValueForStarCell(m_performers.at(indexPath.row));
    return cell;
}

void PerformerStripView::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath)
{
    // With no live screen or an index outside the list, the tap does nothing.
    if (!m_screen || indexPath.row < 0 || indexPath.row >= m_performers.size())
        return;
    const StarModel& star = m_performers.at(indexPath.row);
    // The itinerary route carries the tapped star's id, name and head picture as the record holds
    // them.
    Router::open(Route::starItinerary(star.starInfoID, star.starName, star.headImgURL), m_screen->navigationController());
}
