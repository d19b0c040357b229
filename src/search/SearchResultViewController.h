#pragma once

#include "content/activities/records/ActivityModel.h"
#include "content/news/records/NewsModel.h"
#include "content/trails/records/StarTrailModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextFieldDelegate.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "search/results/SearchResultView.h"
#include "search/results/SearchResultViewDelegate.h"

#include <QList>
#include <QPointer>

#include <array>

class ApiReply;
class Button;
class RefreshFooter;
class SearchResultView;
class TextField;
struct Notification;

// The search results for one keyword in three tabs (news, star trails, activities), always the
// root of a stack of its own presented over everything. Each tab loads when it is shown while it
// holds no rows and pages by ten; a new keyword typed into the top bar's field is stored in the
// history and replaces all three lists; "取消" dismisses the stack.
class SearchResultViewController : public ViewController,
                                   public SearchResultViewDelegate,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public TextFieldDelegate,
                                   public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    enum Kind { News = 0, StarTrails = 1, Activities = 2 };

    explicit SearchResultViewController(QObject* parent = nullptr);
    ~SearchResultViewController() override;

    static constexpr int kPageSize = 10;

    QString currentKeyWord() const { return m_currentKeyWord; }
    void setCurrentKeyWord(const QString& keyWord) { m_currentKeyWord = keyWord; }
    // The list shown: 0 news, 1 star trails, 2 activities.
    int currentSearchTypew() const { return m_currentSearchTypew; }
    void setCurrentSearchTypew(int type) { m_currentSearchTypew = type; }

    const QList<NewsModel>& newsAry() const { return m_newsAry; }
    const QList<StarTrailModel>& starTrailAry() const { return m_starTrailAry; }
    const QList<ActivityModel>& activityAry() const { return m_activityAry; }
    // The rows each kind holds and the row offset of its next request.
    int rowCount(int kind) const;
    qint64 page(int kind) const;

    SearchResultView* searchResultView() const { return m_searchResultView; }
    TextField* searchTF() const { return m_searchTF; }
    Button* cancelBtn() const { return m_cancelBtn; }
    Button* maskBtn() const { return m_maskBtn; }
    NoNetworkView* noNetView() const { return m_noNetView; }

    void loadNewsData();
    void loadStarTrailData();
    void loadActivityData();
    // Pull-down: the current kind from row 0.
    void refreshPrepare();
    // Pull-up: the current kind from the rows it holds.
    void loadMore();
    void endLoadData();
    void showNoNetView(bool show);
    void cancelBtnClick();
    void maskBtnClick();

    void searchTypeChanged(SearchResultView* view, int type) override;
    void reloadNetworkBtnClick() override;
    bool textFieldShouldReturn(TextField* textField) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void createCustomNavbar();
    void loadKind(int kind);
    void kindArrived(int kind, qint64 page, const ApiReply& reply);
    void kindFailed(int kind, qint64 page);
    void showRows(int kind);
    void passTouchesThroughAnEmptyList();
    void setPage(int kind, qint64 page);
    bool hasKeyWord() const;
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    static QString slot(int kind);
    RefreshFooter* footer() const;

    QString m_currentKeyWord;
    int m_currentSearchTypew = 0;
    QList<NewsModel> m_newsAry;
    QList<StarTrailModel> m_starTrailAry;
    QList<ActivityModel> m_activityAry;
    qint64 m_newsPage = 0;
    qint64 m_starTrailPage = 0;
    qint64 m_activityPage = 0;
    QPointer<SearchResultView> m_searchResultView;
    QPointer<TextField> m_searchTF;
    QPointer<Button> m_cancelBtn;
    QPointer<Button> m_maskBtn;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
    // The pages of each kind's list, in the order of Kind: one on the wire at a time.
    std::array<ListPages, 3> m_pages;
};
