#pragma once

#include "platform/ui/ViewController.h"

// The chat of feedback and private messages. Created without arguments; the opener sets the
// message type (a non-zero type makes it the feedback chat with the operators, "吐槽") and, for a
// private chat, the other side's id and name, then pushes it. For now it shows its title over an
// empty page.
class FeedbackViewController : public ViewController
{
    Q_OBJECT
public:
    explicit FeedbackViewController(QObject* parent = nullptr);

    int msgType() const { return m_msgType; }
    void setMsgType(int msgType) { m_msgType = msgType; }
    QString sender() const { return m_sender; }
    void setSender(const QString& sender) { m_sender = sender; }
    QString nickName() const { return m_nickName; }
    void setNickName(const QString& nickName) { m_nickName = nickName; }

protected:
    void viewDidLoad() override;

private:
    void leftBarButtonItemClick();

    int m_msgType = 0;
    QString m_sender;
    QString m_nickName;
};
