#pragma once

#include "platform/ui/ViewController.h"

// The screen of one activity, opened by its id. A finished payment or free join ("PAY_FINISH")
// changes what the activity shows, so the screen loads its detail again when one is posted.
class ActivityDetailViewController : public ViewController
{
    Q_OBJECT
public:
    explicit ActivityDetailViewController(QObject* parent = nullptr);

    QString activityID() const { return m_activityID; }
    void setActivityID(const QString& activityID) { m_activityID = activityID; }

    // Loads the activity's detail.
    void requestData();

protected:
    void viewDidLoad() override;

private:
    QString m_activityID;
};
