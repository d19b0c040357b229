#pragma once

#include "platform/foundation/DispatchGroup.h"

#include <memory>

// One load of a home feed: the group its requests join, and how many of them are still to be
// answered, by a reply or by a failure the user is told of. A load left with requests
// unanswered (cancelled with the screen, or ended by an expired session, whose word is the
// client's) says nothing of its own when it ends empty: no no-network page.
struct FeedLoad
{
    std::shared_ptr<DispatchGroup> group = DispatchGroup::create();
    int unanswered = 0;
};
