// The news screens pushed on the home stack of the application's frame, talking to the scripted
// server, with the helpers their tests share: scripted pages of news items, refreshing a list and
// taps that go through the window like a finger's.
#pragma once

#include "core/navigation/BaseNavigationController.h"
#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <memory>

class RefreshComponent;
class TableView;
class ViewController;

class NewsScreen : public ApiTestFixture
{
public:
    // {"errorcode": errorcode, "message": message, "datastr": datastr}, answered after `delayMs`.
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, int delayMs = 0, const QString& message = {});
    // A connection closed before any reply. The client asks once more on a connection that closed
    // unanswered, so the loss is scripted for both tries.
    static ScriptedReply lost();
    void enqueue(const QString& action, const ScriptedReply& reply);
    // `count` news items with ids and titles "<prefix>0", "<prefix>1", ...
    static QJsonArray newsItems(const QString& prefix, int count);

protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the screen on the home stack without waiting for anything.
    void push(ViewController* screen);
    // Starts the pull-down or pull-up of the table and waits until the request `action` has been
    // sent once more and every reply is in.
    bool refresh(TableView* table, RefreshComponent* control, const QString& action = QStringLiteral("QueryNewsListByType"));
    bool waitForHudGone(int timeoutMs = patienceMs()) const;
    void tapRow(TableView* table, int row);
    // The view controller on top of the home stack.
    ViewController* topScreen() const;
    QString lastParam(const QString& key, const QString& action = QStringLiteral("QueryNewsListByType")) const;

    std::unique_ptr<AppFrame> frame;
};
