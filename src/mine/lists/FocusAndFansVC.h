#pragma once

#include "content/stars/cells/MyStarCellDelegate.h"
#include "content/stars/records/MyStarModel.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;
class Button;
class TableView;

// The users a user follows, or his fans, each row with a follow toggle for the logged-in user
// (none on his own row). Created without arguments; the opener sets whose lists (viewType 0: the
// logged-in user's own; otherwise the user userId) and which list (type 0: follows; otherwise
// fans) and pushes it. The whole list comes in one reply and is fetched at every appearance, so
// that follows changed on a profile show on return; the table appears with the first list had.
class FocusAndFansVC : public ViewController, public TableViewDataSource, public TableViewDelegate, public MyStarCellDelegate
{
    Q_OBJECT
public:
    explicit FocusAndFansVC(QObject* parent = nullptr);
    ~FocusAndFansVC() override;

    int viewType() const { return m_viewType; }
    void setViewType(int viewType) { m_viewType = viewType; }
    QString userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    const QList<MyStarModel>& dataArr() const { return m_dataArr; }
    TableView* fFTableView() const { return m_fFTableView; }

    void requestData();

    // MyStarCellDelegate: a row's follow button was tapped.
    void stateBtnClick(Button* button, const MyStarModel& model) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    static constexpr const char* kCellIdentifier = "focusCell";

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadNavigationBar();
    void backButtonClick();
    void listArrived(const ApiReply& reply, ServerToggle::Mark asked);
    TableView* tableView();
    void turnFollow(const QString& userId);

    int m_viewType = 0;
    QString m_userId;
    int m_type = 0;
    QList<MyStarModel> m_dataArr;
    QPointer<TableView> m_fFTableView;
    RequestScope m_requests;
    // The rows' follows, keyed by the row user's id.
    ServerToggle m_follow{ m_requests };
};
