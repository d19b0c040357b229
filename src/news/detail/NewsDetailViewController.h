#pragma once

#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/network/RequestScope.h"
#include "news/detail/NewsDetailView.h"
#include "news/records/NewsDetailModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegate.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/web/WebEngineBackend.h"
#include "content/stars/records/StarModel.h"

#include <QList>
#include <QPointer>

#include <optional>

class ApiReply;

// The screen of one news article ("星闻正文"), opened by its id. It loads the article's record,
// fills the head and loads the article page into the body's web view; each time a page has
// finished loading (also one reached through a link in the article) it asks for the performers
// and for the first page of comments again. A failed detail request or a failed page shows the
// no-network page, whose button asks for the detail again; a page that was stopped or replaced by
// a newer one is no failure. An article without a web address (or with one that is not http or
// https) shows its head and asks for the performers and comments at once.
//
// The related trail, activity and news rows, the performer strip and its header, and the source
// button open their screens; the comments, the toolbar and the input bar run the comment flow of
// detail screens for news.
class NewsDetailViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate,
                                 public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit NewsDetailViewController(QObject* parent = nullptr);
    ~NewsDetailViewController() override;

    QString newsID() const { return m_newsID; }
    void setNewsID(const QString& newsID) { m_newsID = newsID; }

    // ---- State ---------------------------------------------------------------------------------
    const std::optional<NewsDetailModel>& detailModel() const { return m_detailModel; }
    const QList<StarModel>& performerAry() const { return m_performerAry; }
    NewsDetailView* newsDetailView() const { return m_newsDetailView.data(); }
    DetailCommentFlow* commentFlow() const { return m_commentFlow.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    // ---- Actions -------------------------------------------------------------------------------
    void getNewsDetail();
    void getPerformerData();

    // ---- The comment flow's operations, forwarded --------------------------------------------
    void getCommentList();
    void commentReloadDataEnd();
    void publishComment();
    void attentionNews();
    void commentBtnClick();
    void headBtnClick(int tag);
    void shareBtnClick();
    void keyboardWillHide();

    void moreStarBtnClick();
    void sourceTextBtnClick();
    void reloadNetworkBtnClick() override;

    static QString pageName() { return QStringLiteral("星闻详情页"); }
    static QString screenTitle() { return QStringLiteral("星闻正文"); }
    // The text after the title in a share: the promotion, the product's address and the signature.
    static QString shareSlogan();

    // ---- The related tables ----------------------------------------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // ---- The performer strip ---------------------------------------------------------------------
    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* collectionView, const QString& kind, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void leftBarButtonItemClick();
    void detailDidArrive(const ApiReply& reply, ServerToggle::Mark asked);
    void loadArticle();
    void articleLoadEnded(WebLoadResult result);
    void runFollowUps();
    void performerReloadDataEnd();
    void showNoNetView(bool show);
    NewsDetailView* ensureNewsDetailView();

    QString m_newsID;
    std::optional<NewsDetailModel> m_detailModel;
    QList<StarModel> m_performerAry;
    QPointer<NewsDetailView> m_newsDetailView;
    QPointer<DetailCommentFlow> m_commentFlow;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
};
