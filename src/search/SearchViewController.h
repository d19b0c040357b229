#pragma once

#include "content/trails/records/StarTrailModel.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionViewDataSource.h"
#include "platform/ui/scroll/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "search/bar/CustomSearchBar.h"
#include "search/bar/CustomSearchBarDelegate.h"
#include "search/page/SearchRecordView.h"
#include "search/records/HotKeyWordModel.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class ApiReply;
class Button;
class CustomSearchBar;
struct Notification;
class SearchRecordView;

// The search page, root of the second tab: the hot keywords as chips, the two hottest trails and
// the local history of the five newest keywords, with a row that empties it. A chip, a history
// row or the return key of the search bar starts a search: the keyword is stored in the history
// and the results are presented over everything on their trail tab.
class SearchViewController : public ViewController,
                             public CustomSearchBarDelegate,
                             public CollectionViewDataSource,
                             public CollectionViewDelegateFlowLayout,
                             public TableViewDataSource,
                             public TableViewDelegate
{
    Q_OBJECT
public:
    explicit SearchViewController(QObject* parent = nullptr);
    ~SearchViewController() override;

    static QString pageName() { return QStringLiteral("搜索页"); }
    static QString failureText() { return QStringLiteral("网络不太稳定哟~"); }
    static QString clearRowText() { return QStringLiteral("清空搜索历史"); }
    static QString hotKeyWordsSlot() { return QStringLiteral("hotKeyWords"); }
    static QString hotStarTrailsSlot() { return QStringLiteral("hotStarTrails"); }

    CustomSearchBar* searchBar() const { return m_searchBar; }
    SearchRecordView* searchRecordView() const { return m_searchRecordView; }
    Button* maskBtn() const { return m_maskBtn; }
    const QList<HotKeyWordModel>& hotKeyWordAry() const { return m_hotKeyWordAry; }
    const QList<StarTrailModel>& hotStarTrailAry() const { return m_hotStarTrailAry; }
    const QStringList& searchRecordAry() const { return m_searchRecordAry; }

    // Starts a search for the text: trimmed at both ends; a text that is blank throughout starts
    // nothing. False when nothing was started.
    bool searchDataByKeyWord(const QString& keyWord);
    void getHotKeyWordData();
    void getHotSearchStarTrailData();
    void maskBtnClick();

    std::optional<bool> customSearchBarShouldBeginEditing(CustomSearchBar* searchBar) override;
    std::optional<bool> customSearchBarShouldReturn(CustomSearchBar* searchBar) override;

    int numberOfItemsInSection(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* collectionView, CollectionViewLayout* layout, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // The chip's size for a keyword: its width in the 14-point font (at most the screen less 25)
    // plus 5, by 34.
    static QSizeF chipSize(const QString& keyName);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void hotKeyWordsArrived(const ApiReply& reply);
    void hotStarTrailsArrived(const ApiReply& reply);
    void updateEmptyTexts();
    // A hot list that could not be loaded: its empty text and a notice.
    void hotListFailed();
    void reloadHistory();
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);

    QPointer<CustomSearchBar> m_searchBar;
    QPointer<SearchRecordView> m_searchRecordView;
    QPointer<Button> m_maskBtn;
    QList<HotKeyWordModel> m_hotKeyWordAry;
    QList<StarTrailModel> m_hotStarTrailAry;
    QStringList m_searchRecordAry;
    // Whether each hot list has had its answer (a reply or a failure); until then it shows no
    // empty text. A list whose request was cancelled by leaving the page, or answered that the
    // session expired, is asked again at the next appearance.
    bool m_hotKeyWordsAnswered = false;
    bool m_hotStarTrailsAnswered = false;
    RequestScope m_requests;
};
