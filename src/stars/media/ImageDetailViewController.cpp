/*
 * Builds one of two screens in viewDidLoad, from mediaAry and position, which must be set before
 * the view loads. A picture opens a horizontal pager of cells over the whole list, with a save
 * button. A video opens a single player view. Saving reads the loaded picture of the page under
 * the pager and hands it to the photo album, and both refusal and the album's answer end in the
 * same HUD report. Teardown detaches the pager and deletes the player at once.
 */
#include "stars/media/ImageDetailViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewFlowLayout.h"
#include "platform/ui/widgets/Button.h"
#include "stars/media/AVPlayerView.h"
#include "stars/media/ImageDetailCollectionViewCell.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kBarButtonSide = 44;
} // namespace

ImageDetailViewController::ImageDetailViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("ImageDetailViewController"));
}

ImageDetailViewController::~ImageDetailViewController()
{
    // Cleared so that the pager, which may be destroyed after this controller, makes no call back
    // into it.
    if (m_imgDetailCollectionView) {
        m_imgDetailCollectionView->setDataSource(nullptr);
        m_imgDetailCollectionView->setDelegate(nullptr);
    }
    // The video ends with the screen, at once.
    delete m_playerView.data();
}

void ImageDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kPictureShade);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("资源详情")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // An opener's index outside its list opens the nearest item; an empty list shows nothing.
    if (m_mediaAry.isEmpty())
        return;
    // With 5 items, a position of 7 opens item 4 and a position of -2 opens item 0.
    const int position = std::clamp(m_position, 0, int(m_mediaAry.size()) - 1);
    const HighlightsModel& opened = m_mediaAry.at(position);
    // Only the opened item picks the mode. Once paging, videos in the list appear as their still
    // pictures.
    if (opened.isPicture())
        buildPager(position);
    else
        buildVideo(opened);
}

void ImageDetailViewController::buildPager(int position)
{
    // Only the pager mode gets a save button; a video screen has none.
    auto* save = new Button(QRectF(0, 0, kBarButtonSide, kBarButtonSide));
    m_saveButton = save;
    save->setObjectName(QStringLiteral("saveButton"));
    save->setImage(ImageLibrary::named(QStringLiteral("icon_media_download.png")));
    save->onTouchUpInside(guardedCallback(this, [this](Button*) { rightBarButtonItemClick(); }));
    navigationItem()->setRightBarButtonItem(save);

    const double w = Screen::width();
    const double h = Screen::height() - NavigationController::barHeight;
    // Each page is W wide and followed by a gap of 20, so a paging step of W + 20 moves exactly
    // one item; the footer is the gap after the last one.
    auto* layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize(QSizeF(w, h));
    layout->setMinimumLineSpacing(kPageGap);
    layout->setMinimumInteritemSpacing(0);
    layout->setFooterReferenceSize(QSizeF(kPageGap, h));

    // The pager is a gap wider than the screen, so each paging step is W + 20. The gap of each
    // page lies past the screen edge.
    auto* pager = new CollectionView(QRectF(0, 0, w + kPageGap, h), layout, view());
    m_imgDetailCollectionView = pager;
    pager->setObjectName(QStringLiteral("imgDetailCollectionView"));
    pager->setBackgroundColor(Qt::transparent);
    pager->setAllowsSelection(true);
    pager->setShowsHorizontalScrollIndicator(false);
    pager->setPagingEnabled(true);
    pager->registerClass<ImageDetailCollectionViewCell>(cellIdentifier());
    pager->setDataSource(this);
    pager->setDelegate(this);
    // Reloaded before the offset is set, so the target page exists. With W 375 and position 3, the
    // offset is 3 × 395 = 1185, set without animation.
    pager->reloadData();
    pager->setContentOffset(QPointF(position * (w + kPageGap), 0), false);
}

void ImageDetailViewController::buildVideo(const HighlightsModel& model)
{
    // Covers the area below the bar. The pager stays null, so currentIndex gives -1 and there is
    // nothing to save.
    auto* player = new AVPlayerView(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), model.videoURL, view());
    m_playerView = player;
}

int ImageDetailViewController::currentIndex() const
{
    CollectionView* pager = m_imgDetailCollectionView.data();
    // A zero width would divide by zero below.
    if (!pager || m_mediaAry.isEmpty() || pager->frameWidth() <= 0)
        return -1;
    // The page under the pager's left edge, never one the list does not have (a bounce past
    // either end reads as the first or the last page).
    const int index = int(std::floor(pager->contentOffset().x() / pager->frameWidth()));
    // With a frame 395 wide, offset 1185 reads 3, and 1300 (3.29) also reads 3.
    return std::clamp(index, 0, int(m_mediaAry.size()) - 1);
}

void ImageDetailViewController::rightBarButtonItemClick()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    // A page scrolled out of sight may have no cell here, which leads to the null-picture path
    // below.
    auto* page = qobject_cast<ImageDetailCollectionViewCell*>(m_imgDetailCollectionView->cellForItemAtIndexPath(IndexPath(0, index)));
    // Only a downloaded picture is saved: the placeholder or a failed picture is no photo of the
    // highlight.
    const QImage picture = page ? page->loadedImage() : QImage();
    if (picture.isNull()) {
        // Refusal goes through the same report as the album's answer, so the user sees the failure
        // text.
        imageDidFinishSaving(QStringLiteral("no picture loaded"));
        return;
    }
    // Guarded, so an answer after the controller has gone is dropped.
    PhotoAlbum::shared()->saveImage(picture, guardedCallback(this, [this](const QString& error) { imageDidFinishSaving(error); }));
}

void ImageDetailViewController::imageDidFinishSaving(const QString& error)
{
    // The error's wording is never shown: any non-empty error shows the failure text.
    MyTools::showTextHUDInView(MyTools::getMainWindow(), error.isEmpty() ? savedText() : saveFailedText());
}

void ImageDetailViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// A single section holding every highlight of the list.
int ImageDetailViewController::numberOfItemsInSection(CollectionView*, int) { return int(m_mediaAry.size()); }

CollectionViewCell* ImageDetailViewController::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<ImageDetailCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(cellIdentifier(), indexPath));
    // A row outside the list returns the cell unfilled.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_mediaAry.size())
        return cell;
    // A page that comes back always starts unzoomed.
    cell->resetting();
    cell->setValueForCellWithHighlightsModel(m_mediaAry.at(indexPath.row));
    return cell;
}
