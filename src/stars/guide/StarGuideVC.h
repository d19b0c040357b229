#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "content/stars/records/MyStarModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegateFlowLayout.h"
#include "stars/guide/AfterExitCellDelegate.h"

class Button;
class CollectionView;

// The follow guide: right after the login of a user who follows no star, a grid of suggested
// stars ("QueryGuideStarList", thirty a page, more on pull-up) from which the user picks at
// least one and follows them in one batch ("BatchPayOrCancelAttentionStar"). A successful batch
// ends the login: "LOGIN_SUCCEED_NOTIFICATION" with the guide as object, then the whole presented
// login stack goes. There is no way to skip it.
class StarGuideVC : public ViewController,
                    public CollectionViewDataSource,
                    public CollectionViewDelegateFlowLayout,
                    public AfterExitCellDelegate,
                    public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    static inline const QString kCellID = QStringLiteral("starCollectionViewCell");
    static inline const QString kHeadViewID = QStringLiteral("cellHeadView");

    explicit StarGuideVC(QObject* parent = nullptr);
    ~StarGuideVC() override;

    CollectionView* starCollectionView() const { return m_starCollectionView; }
    View* headView() const { return m_headView; }
    View* bottomView() const { return m_bottomView; }
    Button* followedBtn() const { return m_followedBtn; }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }
    QList<MyStarModel> starData() const { return m_starData; }
    // The picks, keyed by the item's index as decimal text.
    QMap<QString, MyStarModel> selectedItems() const { return m_selectedItems; }
    int startRow() const { return m_startRow; }
    bool isFollowing() const;

    void requestData();
    void followedBtnClick();
    void batchAttentionStarRequestWithStarIds(const QString& starIds);
    void setFollowedBtnSelectedState(bool selected);
    // The login screen presented anew over the guide, in a stack of its own with its bar hidden.
    void toLoginClick();

    void starHeadClick(const IndexPath& indexPath) override;
    void reloadNetworkBtnClick() override;

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    CollectionReusableView* viewForSupplementaryElementOfKind(
        CollectionView* collectionView, const QString& kind, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildHeadView();
    void buildBottomView();
    void loadMore();
    void endFooterRefreshing();
    void showNoNetView(bool show);

    CollectionView* m_starCollectionView = nullptr;
    View* m_headView = nullptr;
    View* m_bottomView = nullptr;
    Button* m_followedBtn = nullptr;
    QPointer<NoNetworkView> m_noNetView;
    QList<MyStarModel> m_starData;
    QMap<QString, MyStarModel> m_selectedItems;
    // The first row of the page asked for last: the rows held when it was asked.
    int m_startRow = 0;
    RequestScope m_requests;
    // The batch follow of the picks: one at a time, since a second would unfollow them again.
    ServerToggle m_follow{ m_requests };
};
