#pragma once

#include "core/chrome/NoNetworkView.h"
#include "core/chrome/NoNetworkViewDelegate.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "platform/ui/widgets/ImageView.h"
#include "trails/records/BrokeModel.h"

#include <QList>
#include <QPointer>

class ApiReply;

// The tips the user has sent in ("星踪爆料"), ten a page, with a banner inviting more tips until
// the user closes it once. The right bar button opens the tip form.
class BrokeListViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public NoNetworkViewDelegate
{
    Q_OBJECT
public:
    explicit BrokeListViewController(QObject* parent = nullptr);
    ~BrokeListViewController() override;

    static constexpr int kPageSize = 10;
    static QString promptKey() { return QStringLiteral("PROMPT_BROKE"); }
    static QString failureText() { return QStringLiteral("网络不太稳定哟~"); }

    void getBrokeData();
    void closeBtnClick();
    void rightBarButtonItemClick();
    void reloadNetworkBtnClick() override;

    const QList<BrokeModel>& brokeAry() const { return m_brokeAry; }
    qint64 page() const { return m_page; }
    TableView* brokeTabView() const { return m_brokeTabView.data(); }
    ImageView* promptImgView() const { return m_promptImgView.data(); }
    NoNetworkView* noNetView() const { return m_noNetView.data(); }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildBanner();
    void buildTable();
    void brokeDataArrived(const ApiReply& reply, qint64 page);
    void endLoadDataWithNoMore(bool noMore);
    // A failed page: the spinner, the header and the footer it began end; the tips stay.
    void endRefreshing();
    void showNoNetView(bool show);

    QList<BrokeModel> m_brokeAry;
    qint64 m_page = 0;
    QPointer<TableView> m_brokeTabView;
    QPointer<ImageView> m_promptImgView;
    QPointer<NoNetworkView> m_noNetView;
    RequestScope m_requests;
};
