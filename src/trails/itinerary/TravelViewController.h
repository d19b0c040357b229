#pragma once

#include "platform/ui/ViewController.h"

// A star's itinerary. Openers create it, set the star's id, name and head picture and push it.
// For now it shows its title over an empty page; the calendar and month lists come later.
class TravelViewController : public ViewController
{
    Q_OBJECT
public:
    explicit TravelViewController(QObject* parent = nullptr);

    QString starID() const { return m_starID; }
    void setStarID(const QString& starID) { m_starID = starID; }
    // Shown in the title ("<name>的行程").
    QString starName() const { return m_starName; }
    void setStarName(const QString& starName) { m_starName = starName; }
    // The star's head picture, the image of a shared itinerary.
    QString starHeadURL() const { return m_starHeadURL; }
    void setStarHeadURL(const QString& starHeadURL) { m_starHeadURL = starHeadURL; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    QString m_starID;
    QString m_starName;
    QString m_starHeadURL;
};
