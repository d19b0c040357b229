#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QImage>
#include <QPointer>

// "绑定手机": two rows, the bound phone (a tap binds a phone, or binds another one, through the
// verification flow) and the password change.
class BindingPhoneViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // One row: its icon, title and the detail on its right.
    struct Row
    {
        QImage iconImg;
        QString title;
        QString detail;
    };

    explicit BindingPhoneViewController(QObject* parent = nullptr);
    ~BindingPhoneViewController() override;

    TableView* bindingPhoneTabView() const { return m_bindingPhoneTabView; }
    QList<Row> dataSourceAry() const { return m_dataSourceAry; }
    // Rebuilds the rows from the session.
    void instanceDataArr();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void makeTableView();
    void openPhoneBinding();
    void openPasswordChange();
    void leftBarButtonItemClick();

    QPointer<TableView> m_bindingPhoneTabView;
    QList<Row> m_dataSourceAry;
};
