#pragma once

#include "content/stars/records/HighlightsModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;

// "精彩花絮": every highlight of one star trail or one activity, three to a row, 18 a page, with
// pull-down refresh and pull-up loading. Opened by the trail's or the activity's id and the kind
// of resource; a tap on an item opens the media viewer on it. A first load that brings nothing
// shows the no-network page, whose button asks again.
class StarMediaViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate, public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit StarMediaViewController(QObject* parent = nullptr);
    ~StarMediaViewController() override;

    QString resourceID() const { return m_resourceID; }
    void setResourceID(const QString& resourceID) { m_resourceID = resourceID; }
    // 1 (any value but 0) for a star trail, 0 for an activity.
    int resourceType() const { return m_resourceType; }
    void setResourceType(int resourceType) { m_resourceType = resourceType; }

    static constexpr int kPageSize = 18;
    static QString cellIdentifier() { return QStringLiteral("HighlightsCollectionViewCellID"); }

    // Sends one page request from the row offset `page`.
    void getMediaResource();
    // The common end of every request: the spinner goes, and the grid or the placeholder shows.
    void endLoadData();
    // A failed page: the spinner, the header and the footer it began end; the items stay.
    void endRefreshing();
    void showNoNetView(bool show);
    void reloadNetworkBtnClick() override;

    // The row offset of the next request (not a page number).
    qint64 page() const { return m_page; }
    const QList<HighlightsModel>& resourceAry() const { return m_resourceAry; }
    CollectionView* starMediaCollectionView() const { return m_starMediaCollectionView.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildGrid();
    void mediaResourceArrived(const ApiReply& reply, qint64 page);
    void leftBarButtonItemClick();

    QString m_resourceID;
    int m_resourceType = 0;
    qint64 m_page = 0;
    QList<HighlightsModel> m_resourceAry;
    QPointer<CollectionView> m_starMediaCollectionView;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
    // One page on the wire at a time: a pull-down cancels a pull-up still running, and the other
    // way round.
    ListPages m_pages;
};
