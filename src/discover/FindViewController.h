/*
 * Declares the discover hub controller, which is at once its own table's data source and delegate.
 * Requests, replies and taps go through public methods, and accessors expose every built widget,
 * so all of them can be reached without touches. The card's subviews are plain pointers held by
 * their parent views and set once by buildFoot. The table, header and footer are QPointers that
 * turn null when those views are destroyed.
 */
#pragma once

#include "core/network/RequestScope.h"
#include "discover/records/AnLiStarTrailModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

class ApiReply;
class Button;
class ImageView;
class Label;
class TableView;

// The discover hub, root of the third tab: a grid of four entries (comics, star movie group, live
// rooms, merchandise), four rows (tasks with their progress, all stars, star activities, fans'
// tips) and the recommended trail ("安利明星"), asked for at every appearance.
class FindViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit FindViewController(QObject* parent = nullptr);
    ~FindViewController() override;

    // The name under which page views are logged.
    static QString pageName() { return QStringLiteral("发现页"); }
    // Shown in a HUD over the main window when the trail request fails.
    static QString failureText() { return QStringLiteral("加载失败"); }
    // The four grid tiles carry the tags kTileTagBase + 0 to 3.
    static constexpr int kTileTagBase = 3030;
    // The title height used when the measured title is taller than 40 points.
    static constexpr double kTitleTwoLines = 38.1875;

    TableView* findTableView() const { return m_findTableView; }
    View* tableHeadView() const { return m_tableHeadView; }
    View* tableFootView() const { return m_tableFootView; }
    ImageView* anliHeadImg() const { return m_anliHeadImg; }
    Label* anliStarNameLab() const { return m_anliStarNameLab; }
    Label* anliTitleLab() const { return m_anliTitleLab; }
    Label* anliHoldTimeLab() const { return m_anliHoldTimeLab; }
    Label* anliHoldAddressLab() const { return m_anliHoldAddressLab; }
    Button* travelButton() const { return m_travelButton; }
    Button* traceButton() const { return m_traceButton; }
    const AnLiStarTrailModel& dataDic() const { return m_dataDic; }
    QString gotTaskCount() const { return m_gotTaskCount; }

    void requestData();
    void refreshViewWithDic(const ApiReply& reply);
    void headViewClick(int tag);
    void gotoTravelList();
    void gotoTraceDetail();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loadNavigationBar();
    void createData();
    View* headViewIcon(const QString& icon, const QString& title, const QString& content, int index);
    void buildHead();
    void buildFoot();
    void open(ViewController* screen);

    // Parallel lists; the row count follows m_iconArr.
    QStringList m_iconArr;
    QStringList m_titleArr;
    QPointer<TableView> m_findTableView;
    QPointer<View> m_tableHeadView;
    QPointer<View> m_tableFootView;
    ImageView* m_anliHeadImg = nullptr;
    Label* m_anliStarNameLab = nullptr;
    Label* m_anliTitleLab = nullptr;
    Label* m_anliHoldTimeLab = nullptr;
    Label* m_anliHoldAddressLab = nullptr;
    Button* m_travelButton = nullptr;
    Button* m_traceButton = nullptr;
    // The last trail received; while its ids are empty, the card's buttons open nothing.
    AnLiStarTrailModel m_dataDic;
    // The task count text shown in every row, taken from the reply's envelope.
    QString m_gotTaskCount;
    // Keeps the trail requests, and its guards wrap their success and failure callbacks.
    RequestScope m_requests;
};
