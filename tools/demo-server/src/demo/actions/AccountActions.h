// Login, registration with an SMS code, social login, the user's details and the account
// changes. Passwords arrive in transfer form (6 random characters, then the MD5 hex of the
// password) except for the reset and the phone change, which send them as typed.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class AccountActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);
};
