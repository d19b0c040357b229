// Joining an activity and paying for it: the contact details an activity asks for, the join (with
// money or points), the signed payment order, the payment report and the user's order.
#pragma once

#include "demo/actions/DemoContext.h"

class ApiRouter;

class JoinActions
{
public:
    static void registerIn(ApiRouter& router, const DemoContext& context);

    // The paid status the payment client reports.
    static constexpr const char* kPaidStatus = "9000";
};
