// Double taps on a server-side toggle (follow, collect): the second tap comes while the server
// holds the first request, or after its reply.
#pragma once

#include "platform/ui/widgets/Button.h"
#include "support/Taps.h"
#include "support/TestServer.h"

#include <QString>

#include <functional>

struct DoubleTapRow
{
    const char* name;
    // The second tap comes while the server holds the first request, or after its reply.
    bool quick;
};

inline const DoubleTapRow kDoubleTaps[] = { { "quick", true }, { "after the reply", false } };

// Taps twice through the window as the row says (waiting with the fixture's own network wait) and answers how many requests the server took once everything is
// answered: the toggle's final state on the server is that count's parity.
inline int doubleTap(TestServer& server, const std::function<bool()>& waitForIdle, Button* button, const QString& action, bool quick)
{
    tapThroughWindow(button);
    EXPECT_TRUE(server.waitForRequests(action, 1));
    if (!quick) {
        EXPECT_TRUE(waitForIdle());
    }
    tapThroughWindow(button);
    EXPECT_TRUE(waitForIdle());
    return server.requestCount(action);
}
