#pragma once

#include "platform/ui/ViewController.h"

// The users a user follows, or his fans. Created without
// arguments; the opener sets whose lists (viewType 0: the logged-in user's own; otherwise the
// user userId) and which list (type 0: follows; otherwise fans) and pushes it. For now it shows
// its title over an empty page.
class FocusAndFansVC : public ViewController
{
    Q_OBJECT
public:
    explicit FocusAndFansVC(QObject* parent = nullptr);

    int viewType() const { return m_viewType; }
    void setViewType(int viewType) { m_viewType = viewType; }
    QString userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    int m_viewType = 0;
    QString m_userId;
    int m_type = 0;
};
