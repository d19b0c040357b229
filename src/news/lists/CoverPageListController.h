#pragma once

#include "content/news/records/NewsModel.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;

// The paging of the lists of full-width covers (the comics, the star movie group and the star
// activities): the news items of one news type, twenty a page, the first page on opening, the next
// whenever the end of the list comes into view, the first again on a pull-down. A tap on a row
// opens the item.
//
// Every request asks from the rows it means to follow: 0 on a pull-down, the number of rows held
// on a pull-up. A pull-down keeps the rows on show until a successful first page replaces them (an
// empty one too), and a failed request leaves the offset where it was, so no page is ever skipped.
// A pull-up page that comes after a pull-down's page replaced the list is dropped, whatever its
// offset. Each successful page sets the footer anew: idle after a full page, no more data after a
// shorter one.
class CoverPageListController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit CoverPageListController(QObject* parent = nullptr);
    ~CoverPageListController() override;

    const QList<NewsModel>& dataArr() const { return m_dataArr; }
    // The offset of the last request.
    qsizetype startRow() const { return m_startRow; }
    TableView* tableView() const { return m_tableView.data(); }

    void requestData();

    static constexpr int kPageSize = 20;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

    // The screen's title, the news type it lists and its background.
    virtual QString listTitle() const = 0;
    virtual QString newsTypeId() const = 0;
    virtual QColor backgroundColor() const = 0;
    // Registers the row class under "cell".
    virtual void registerCells(TableView* table) = 0;

private:
    void loadNavigationBar();
    void backButtonClick();
    void pageDidArrive(const ApiReply& reply, qsizetype startRow);
    // A failed page: the spinner, the header and the footer it began end.
    void pageLoadEnded();

    QList<NewsModel> m_dataArr;
    qsizetype m_startRow = 0;
    QPointer<TableView> m_tableView;
    RequestScope m_requests;
    ListPages m_pages{ m_requests, QStringLiteral("covers"), ListPages::Wire::FirstAndNext,
        [this] { return m_tableView ? m_tableView->refreshFooter() : nullptr; } };
};
