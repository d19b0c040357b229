#pragma once

#include "platform/ui/ViewController.h"

// "精彩花絮": every highlight of one star trail or one activity, opened by the trail's or the
// activity's id and the kind of resource. For now it shows its title over an empty page; the grid
// comes later.
class StarMediaViewController : public ViewController
{
    Q_OBJECT
public:
    explicit StarMediaViewController(QObject* parent = nullptr);

    QString resourceID() const { return m_resourceID; }
    void setResourceID(const QString& resourceID) { m_resourceID = resourceID; }
    // 1 (any value but 0) for a star trail, 0 for an activity.
    int resourceType() const { return m_resourceType; }
    void setResourceType(int resourceType) { m_resourceType = resourceType; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QString m_resourceID;
    int m_resourceType = 0;
};
