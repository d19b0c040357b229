// How a test starts one of the client's builders: a read through a request scope, a send through
// SingleSend, as the screens must. A builder given as the wrong kind does not compile.
#pragma once

#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"

#include <functional>

struct ClientStart
{
    std::function<ReadTask(NetworkManager::SucceedCallback, NetworkManager::FailedCallback)> read;
    std::function<SendRequest()> send;

    // Starts the builder, kept by `requests` or sent once by `sends`.
    void start(RequestScope& requests, SingleSend& sends, const NetworkManager::SucceedCallback& succeed,
        const NetworkManager::FailedCallback& failed = {}) const
    {
        if (read)
            requests.keep(read(succeed, failed));
        else
            sends.send(QStringLiteral("send"), send(), succeed, failed);
    }
};

template<typename Builder>
ClientStart reads(Builder builder)
{
    return { builder, {} };
}

template<typename Builder>
ClientStart sends(Builder builder)
{
    return { {}, builder };
}
