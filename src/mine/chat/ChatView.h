#pragma once

#include "platform/ui/View.h"

class ChatToolbar;
class TableView;

// The chat screen's content: the message table over the input bar. A tap on the messages ends
// editing, so the keyboard goes down.
class ChatView : public View
{
    Q_OBJECT
public:
    explicit ChatView(QWidget* parent = nullptr);

    TableView* chatTabView() const { return m_chatTabView; }
    ChatToolbar* chatToolbar() const { return m_chatToolbar; }
    void endEditClick();

private:
    TableView* m_chatTabView = nullptr;
    ChatToolbar* m_chatToolbar = nullptr;
};
