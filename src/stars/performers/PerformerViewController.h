#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "content/stars/records/StarModel.h"

#include <QList>
#include <QPointer>

// "出演者": every star who takes part in a trail, a news item or an activity, one full-width row
// each. It asks the server for nothing: the opener hands over the stars it already holds and
// pushes the screen. A row opens that star's itinerary.
class PerformerViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit PerformerViewController(QObject* parent = nullptr);
    ~PerformerViewController() override;

    // Set by the opener before the push; the screen never changes it.
    const QList<StarModel>& performerAry() const { return m_performerAry; }
    void setPerformerAry(const QList<StarModel>& performerAry) { m_performerAry = performerAry; }

    TableView* performerTableView() const { return m_tableView.data(); }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    static constexpr const char* kCellIdentifier = "StarCellID";

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QList<StarModel> m_performerAry;
    QPointer<TableView> m_tableView;
};
