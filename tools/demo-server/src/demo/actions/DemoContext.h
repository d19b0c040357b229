// What the action handlers share: the sample content and the state stores.
#pragma once

#include "demo/content/ChinaTime.h"

class AccountStore;
class ContentStore;
class InteractionStore;
class JoinStore;

struct DemoContext
{
    const ContentStore& content;
    AccountStore& accounts;
    InteractionStore& interactions;
    JoinStore& joins;
    ChinaTime::Clock clock; // the system's when empty

    QDateTime now() const { return ChinaTime::now(clock); }
    QDate today() const { return ChinaTime::today(clock); }
};
