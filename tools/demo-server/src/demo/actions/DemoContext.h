// What the action handlers share: the sample content and the state stores.
#pragma once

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
};
