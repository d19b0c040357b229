#pragma once

#include "content/stars/records/HighlightsModel.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegate.h"

#include <QList>
#include <QPointer>

class CollectionView;
class DetailHeaderSectionView;

// The highlights of a trail or an activity, as both detail screens show them: a block 140 points
// high that clips its content, a section header "精彩花絮" and under it one row of pictures 87 × 79,
// 10 apart, that scrolls sideways. The strip serves its row itself; a tapped picture opens the
// viewer at its place from the screen set with setScreen(). The screen attaches the header's
// action (it opens all the media) and decides how the block shows without highlights.
class HighlightsStripView : public View, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kHeight = 140;

    // Screen-wide at `top` of `parent`.
    HighlightsStripView(double top, QWidget* parent);
    ~HighlightsStripView() override;

    DetailHeaderSectionView* highlightsHeaderView() const { return m_highlightsHeaderView; }
    CollectionView* highlightsCollectionView() const { return m_highlightsCollectionView; }

    // Shows the highlights; the row reloads.
    void setHighlights(const QList<HighlightsModel>& highlights);
    const QList<HighlightsModel>& highlights() const { return m_highlights; }
    // The screen whose navigation stack a tapped picture opens on.
    void setScreen(ViewController* screen) { m_screen = screen; }

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

private:
    DetailHeaderSectionView* m_highlightsHeaderView = nullptr;
    CollectionView* m_highlightsCollectionView = nullptr;
    QList<HighlightsModel> m_highlights;
    QPointer<ViewController> m_screen;
};
