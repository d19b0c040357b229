#pragma once

#include "platform/net/DataTask.h"

#include <utility>

// A started send of the API client: it changes what the server holds (a login, a comment, a
// post, a join, a switch...). Only the client's send builders make one and only `SingleSend`
// takes it, so that a send reaches the server once per tap and never through a path that would
// start it again or drop it for a newer one.
class [[nodiscard]] SendTask
{
public:
    SendTask() = default;

private:
    friend class NetworkManager;
    friend class SingleSend;
    explicit SendTask(DataTask task)
        : m_task(std::move(task))
    {
    }

    DataTask m_task;
};
