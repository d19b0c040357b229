#pragma once

#include "platform/ui/ViewController.h"

// The search results for one keyword, in three lists; the opener chooses the list shown first.
class SearchResultViewController : public ViewController
{
    Q_OBJECT
public:
    explicit SearchResultViewController(QObject* parent = nullptr);

    QString currentKeyWord() const { return m_currentKeyWord; }
    void setCurrentKeyWord(const QString& keyWord) { m_currentKeyWord = keyWord; }
    // The list shown first: 0 news, 1 star trails, 2 activities.
    int currentSearchTypew() const { return m_currentSearchTypew; }
    void setCurrentSearchTypew(int type) { m_currentSearchTypew = type; }

protected:
    void viewDidLoad() override;

private:
    QString m_currentKeyWord;
    int m_currentSearchTypew = 0;
};
