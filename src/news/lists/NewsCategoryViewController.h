#pragma once

#include "content/news/records/NewsTypeModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>


// Every news channel under "更多频道", in the order the opener hands them over; a tap opens the
// news list of that channel. The screen asks the server for nothing.
class NewsCategoryViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit NewsCategoryViewController(QObject* parent = nullptr);
    ~NewsCategoryViewController() override;

    const QList<NewsTypeModel>& newsCategoryAry() const { return m_newsCategoryAry; }
    void setNewsCategoryAry(const QList<NewsTypeModel>& channels) { m_newsCategoryAry = channels; }
    TableView* newsCategoryTabView() const { return m_newsCategoryTabView.data(); }

    static QString screenTitle() { return QStringLiteral("更多频道"); }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QList<NewsTypeModel> m_newsCategoryAry;
    QPointer<TableView> m_newsCategoryTabView;
};
