#pragma once

#include "platform/ui/ViewController.h"

// The base of the live room screens: the live room they show, by its id.
class SuperLiveDetailViewController : public ViewController
{
    Q_OBJECT
public:
    explicit SuperLiveDetailViewController(QObject* parent = nullptr);

    QString liveID() const { return m_liveID; }
    void setLiveID(const QString& liveID) { m_liveID = liveID; }

private:
    QString m_liveID;
};
