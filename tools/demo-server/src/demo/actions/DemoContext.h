// What the action handlers share: the sample content and the two state stores.
#pragma once

class AccountStore;
class ContentStore;
class InteractionStore;

struct DemoContext
{
    const ContentStore& content;
    AccountStore& accounts;
    InteractionStore& interactions;
};
