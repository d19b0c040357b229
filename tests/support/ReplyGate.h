// Holds the replies scripted with it (ScriptedReply::gate) until the test opens it, so that a
// test acts while the server holds a request for as long as it needs: a spinner looked for, a
// second tap, a cancel. A delay would race a busy machine; a gate waits for the test alone.
#pragma once

#include <QObject>

class ReplyGate : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isOpen() const { return m_open; }
    // Lets every reply it holds go, and every later one at once.
    void open()
    {
        if (m_open)
            return;
        m_open = true;
        emit opened();
    }

signals:
    void opened();

private:
    bool m_open = false;
};
