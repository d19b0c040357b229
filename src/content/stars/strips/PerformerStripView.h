#pragma once

#include "content/stars/records/StarModel.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegate.h"

#include <QList>
#include <QPointer>

class Button;
class CollectionView;
class Label;

// The performers of a trail or an activity, as both detail screens show them: a header button
// (an icon, "出演者", the count, an arrow, a line under it) over one row of performer cells, as many
// as fit the width, with "暂无相关数据" in the row's place when there are none. The strip serves its
// row itself; a tapped performer opens the star's itinerary from the screen set with setScreen().
// The screen attaches the header's action (it opens the full list).
class PerformerStripView : public View, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 41;

    // Screen-wide at `top` of `parent`: the header and one row of cells.
    PerformerStripView(double top, QWidget* parent);
    ~PerformerStripView() override;

    Button* moreStarBtn() const { return m_moreStarBtn; }
    Label* performerNumLab() const { return m_performerNumLab; }
    CollectionView* starCollectionView() const { return m_starCollectionView; }
    // The "暂无相关数据" notice, hidden until the first setPerformers() without performers.
    Label* noPerformerLab() const { return m_noPerformerLab; }

    // Shows the performers: the count ("3人") or, without any, the notice; the row reloads.
    void setPerformers(const QList<StarModel>& performers);
    const QList<StarModel>& performers() const { return m_performers; }
    // The screen whose navigation stack a tapped performer opens on.
    void setScreen(ViewController* screen) { m_screen = screen; }

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

private:
    Button* m_moreStarBtn = nullptr;
    Label* m_performerNumLab = nullptr;
    CollectionView* m_starCollectionView = nullptr;
    Label* m_noPerformerLab = nullptr;
    QList<StarModel> m_performers;
    QPointer<ViewController> m_screen;
};
