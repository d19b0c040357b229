#pragma once

#include "core/network/ApiReply.h"
#include "core/network/CompileRule.h"
#include "platform/net/DataTask.h"
#include "platform/net/HttpError.h"

#include <functional>
#include <utility>

// A send of the API client, made by its builder and not yet started: a login, a comment, a post,
// a join, a switch, anything that changes what the server holds. Only the client's send builders
// make one and only `SingleSend` starts it, once: a send reaches the server once per tap and
// through no path that would start it again (a reload) or drop it for a newer one (a `renew`
// slot). Nothing of the send's callbacks is handed out, so nothing but `SingleSend` can call them,
// keep them for later or start a second request with them.
class [[nodiscard]] SendRequest
{
public:
    template<typename Refused = void>
    SendRequest()
    {
        static_assert(kRefusedByTheClientRules<Refused>,
            "A send is made by one of NetworkManager's send builders only and started by SingleSend: there is no send of one's own");
    }
    // The request moved from is spent: `SingleSend` starts nothing with it.
    SendRequest(SendRequest&& other) noexcept
        : m_start(std::exchange(other.m_start, {}))
    {
    }
    SendRequest& operator=(SendRequest&& other) noexcept
    {
        m_start = std::exchange(other.m_start, {});
        return *this;
    }
    SendRequest(const SendRequest&) = delete;
    SendRequest& operator=(const SendRequest&) = delete;

    template<typename... Refused>
    DataTask start(Refused&&...)
    {
        static_assert(
            kRefusedByTheClientRules<Refused...>, "A send is started by SingleSend only, once per tap: hand the SendRequest to SingleSend::send");
        return {};
    }

private:
    friend class NetworkManager;
    friend class SingleSend;
    friend class ServerToggle;

    using Succeed = std::function<void(const ApiReply& reply)>;
    using Failed = std::function<void(const HttpError& error)>;
    using Start = std::function<DataTask(Succeed succeed, Failed failed)>;

    explicit SendRequest(Start start)
        : m_start(std::move(start))
    {
    }

    bool isSpent() const { return !m_start; }
    // Starts the request, which is spent by it.
    DataTask launch(Succeed succeed, Failed failed)
    {
        const Start start = std::exchange(m_start, {});
        return start ? start(std::move(succeed), std::move(failed)) : DataTask();
    }

    Start m_start;
};
