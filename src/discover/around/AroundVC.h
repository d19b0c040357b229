#pragma once

#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "discover/records/StarAroundModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegateFlowLayout.h"

#include <QList>
#include <QPointer>

class ApiReply;
class CollectionView;

// The merchandise grid "偶像周边": two columns of picture, title and price, twenty a page, refreshed
// by pulling down and extended by pulling up; an item opens its shop page ("澜叶商城"). One page is
// on its way at a time: a pull-down cancels a pull-up's page, and a pull-up a pull-down's.
class AroundVC : public ViewController, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit AroundVC(QObject* parent = nullptr);
    ~AroundVC() override;

    static constexpr int kPageSize = 20;
    static QString failureText() { return QStringLiteral("加载失败"); }
    static QString shopTitle() { return QStringLiteral("澜叶商城"); }

    CollectionView* collectionView() const { return m_collectionView; }
    const QList<StarAroundModel>& dataArr() const { return m_dataArr; }
    qint64 startRow() const { return m_startRow; }

    void requestData();
    // Pull-down: from row 0; the rows stay until the first page replaces them.
    void refreshFirstPage();
    // Pull-up: from the rows held.
    void loadMore();

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout, const IndexPath& indexPath) override;
    QMarginsF insetForSectionAtIndex(CollectionView* collectionView, CollectionViewLayout* layout, int section) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void loadNavigationBar();
    void pageArrived(qint64 offset, const ApiReply& reply);
    void endRefreshing();

    QPointer<CollectionView> m_collectionView;
    QList<StarAroundModel> m_dataArr;
    qint64 m_startRow = 0;
    RequestScope m_requests;
    ListPages m_pages{ m_requests, QStringLiteral("page"), ListPages::Wire::OnePage,
        [this] { return m_collectionView ? m_collectionView->refreshFooter() : nullptr; } };
};
