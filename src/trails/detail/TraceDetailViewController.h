#pragma once

#include "platform/ui/ViewController.h"

// The screen of one star trail. Openers create it, set its inputs and push it.
// For now it shows its title over an empty page; the trail's content comes later.
class TraceDetailViewController : public ViewController
{
    Q_OBJECT
public:
    explicit TraceDetailViewController(QObject* parent = nullptr);

    // The id of the trail to show.
    QString starTrailID() const { return m_starTrailID; }
    void setStarTrailID(const QString& starTrailID) { m_starTrailID = starTrailID; }
    // True only when opened from the search results; the detail request reports it.
    bool isSeachIn() const { return m_isSeachIn; }
    void setIsSeachIn(bool isSeachIn) { m_isSeachIn = isSeachIn; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QString m_starTrailID;
    bool m_isSeachIn = false;
};
