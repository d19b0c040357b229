#pragma once

#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "core/records/BarrageModel.h"
#include "live/chat/BarrageToolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;
class Button;
struct Notification;

// The chat list of a live room ("弹幕"): the room's comments ten a page in the server's order,
// and an input bar that rides on the keyboard and sends a comment, shown at the top at once with
// the user's own name, picture and the current minute. A refused page shows the placeholder over
// the rows it keeps; a failed one shows it too, with a toast.
class BarrageViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit BarrageViewController(QObject* parent = nullptr);
    ~BarrageViewController() override;

    static constexpr int kPageSize = 10;
    static QString cellID() { return QStringLiteral("CommentCellID"); }
    static QString failureText() { return QStringLiteral("网络不太稳定哟~"); }
    static QString emptyText() { return QStringLiteral("还没输入弹幕哦~"); }
    static QString sentText() { return QStringLiteral("发送成功~"); }

    QString liveID() const { return m_liveID; }
    void setLiveID(const QString& liveID) { m_liveID = liveID; }

    const QList<BarrageModel>& barrageAry() const { return m_barrageAry; }
    qint64 page() const { return m_page; }
    TableView* barrageTabView() const { return m_barrageTabView.data(); }
    BarrageToolbar* barrageToolbar() const { return m_barrageToolbar.data(); }
    Button* maskBtn() const { return m_maskBtn.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    void getBarrageData();
    void sendBtnClick();
    void sendBarrage();
    void maskBtnClick();
    void reloadNetworkBtnClick() override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void buildTable();
    void buildToolbar();
    void observeKeyboard();
    void keyboardWillChangeFrame(const Notification& notification);
    void barrageDataArrived(const ApiReply& reply);
    // What a failed page shows once `endLoadData` has ended it.
    void barrageDataFailed();
    void endLoadData(bool noMoreData);
    // The reply to the send of `content`: the row added shows what was sent.
    void barrageSent(const ApiReply& reply, const QString& content);
    void showNoNetView(bool show);
    void toolbarHeightChanged();

    QString m_liveID;
    QList<BarrageModel> m_barrageAry;
    qint64 m_page = 0;
    QPointer<TableView> m_barrageTabView;
    QPointer<BarrageToolbar> m_barrageToolbar;
    QPointer<Button> m_maskBtn;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
    SingleSend m_sends{ m_requests };
};
