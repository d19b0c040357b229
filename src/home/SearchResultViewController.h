#pragma once

#include "platform/ui/ViewController.h"

// The search results for one keyword, in three lists; the opener chooses the list shown first.
class SearchResultViewController : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString currentKeyWord READ currentKeyWord WRITE setCurrentKeyWord)
    // 0 news, 1 star trails, 2 activities.
    Q_PROPERTY(int currentSearchTypew READ currentSearchTypew WRITE setCurrentSearchTypew)
public:
    explicit SearchResultViewController(QObject* parent = nullptr);

    QString currentKeyWord() const { return m_currentKeyWord; }
    void setCurrentKeyWord(const QString& keyWord) { m_currentKeyWord = keyWord; }
    int currentSearchTypew() const { return m_currentSearchTypew; }
    void setCurrentSearchTypew(int type) { m_currentSearchTypew = type; }

protected:
    void viewDidLoad() override;

private:
    QString m_currentKeyWord;
    int m_currentSearchTypew = 0;
};
