#pragma once

#include "platform/ui/ViewController.h"

// The screen of one news item, opened by the server's news id.
class NewsDetailViewController : public ViewController
{
    Q_OBJECT
public:
    explicit NewsDetailViewController(QObject* parent = nullptr);

    QString newsID() const { return m_newsID; }
    void setNewsID(const QString& newsID) { m_newsID = newsID; }

protected:
    void viewDidLoad() override;

private:
    QString m_newsID;
};
