#pragma once

#include "content/news/records/NewsModel.h"
#include "content/news/records/NewsTypeModel.h"
#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;

// The news items of one channel, ten a page: the first page on opening, the next whenever the end
// of the list comes into view, the first again on a pull-down. A pull-down keeps the rows on show
// until a first page with rows replaces them; a reply that brings nothing (an empty list, a refused
// reply) changes nothing and says nothing. A failed first load shows the no-network page. A tap on
// a row opens the item.
//
// A page joins only the list it was asked for: a pull-up page that comes after a pull-down's page
// replaced the list is dropped.
class NewsViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit NewsViewController(QObject* parent = nullptr);
    ~NewsViewController() override;

    // The channel shown, set by the opener before the push.
    const NewsTypeModel& typeModel() const { return m_typeModel; }
    void setTypeModel(const NewsTypeModel& typeModel) { m_typeModel = typeModel; }

    const QList<NewsModel>& newsAry() const { return m_newsAry; }
    // The `startRow` of the next request.
    qsizetype newsPage() const { return m_newsPage; }
    TableView* newsTabView() const { return m_newsTabView.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    void getNewsData();
    void reloadNetworkBtnClick() override;

    static constexpr int kPageSize = 10;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();
    void newsDidArrive(const ApiReply& reply, qsizetype startRow);
    void endLoadData();
    // A failed load: the spinner, the header and the footer it began end; the list stays.
    void endRefreshing();
    void showNoNetView(bool show);

    NewsTypeModel m_typeModel;
    QList<NewsModel> m_newsAry;
    qsizetype m_newsPage = 0;
    QPointer<TableView> m_newsTabView;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
    ListPages m_pages{ m_requests, QStringLiteral("news"), ListPages::Wire::FirstAndNext,
        [this] { return m_newsTabView ? m_newsTabView->refreshFooter() : nullptr; } };
};
