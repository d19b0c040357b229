// The personal centre: the points tasks with the daily sign-in and the rewards, the message centre's notices, conversations and
// comments, private messages with a second demo user who answers each one, and feedback that an
// operator answers after each message.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class MineActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);

    // The user who answers every private message of the demo.
    static QString partnerId() { return QStringLiteral("10002"); }
    // The sample account the demo logs in with.
    static QString sampleUserId() { return QStringLiteral("10001"); }
};
