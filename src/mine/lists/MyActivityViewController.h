#pragma once

#include "platform/ui/ViewController.h"

// The activities a user joined. Created without
// arguments; the opener sets whose lists (viewType 0: the logged-in user's own; otherwise the
// user userId) and pushes it. For now it shows
// its title over an empty page.
class MyActivityViewController : public ViewController
{
    Q_OBJECT
public:
    explicit MyActivityViewController(QObject* parent = nullptr);

    int viewType() const { return m_viewType; }
    void setViewType(int viewType) { m_viewType = viewType; }
    QString userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    int m_viewType = 0;
    QString m_userId;
};
