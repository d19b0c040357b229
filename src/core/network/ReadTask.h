#pragma once

#include "platform/net/DataTask.h"

#include <utility>

// A started read of the API client: a load, a refresh, a page, a search. A read changes nothing
// the server holds, so a screen may keep it in its `RequestScope`, drop it for a newer one
// (`renew`) or ask again. Only the client's read builders make one, so that a send cannot be
// kept the way a read is.
class [[nodiscard]] ReadTask
{
public:
    ReadTask() = default;

    const DataTask& task() const { return m_task; }

private:
    friend class NetworkManager;
    explicit ReadTask(DataTask task)
        : m_task(std::move(task))
    {
    }

    DataTask m_task;
};
