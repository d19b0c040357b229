#pragma once

#include "core/network/ApiReply.h"
#include "platform/net/HttpError.h"

#include <functional>
#include <utility>

// A callback of a send, made by `SingleSend` alone. The client's send builders take nothing else,
// so a send can be started only through `SingleSend`: a screen's own lambda does not fit them.
template<typename... Args>
class SendCallback
{
public:
    void operator()(Args... args) const
    {
        if (m_callback)
            m_callback(std::forward<Args>(args)...);
    }

private:
    friend class SingleSend;
    explicit SendCallback(std::function<void(Args...)> callback)
        : m_callback(std::move(callback))
    {
    }

    std::function<void(Args...)> m_callback;
};

using SendSucceed = SendCallback<const ApiReply&>;
using SendFailed = SendCallback<const HttpError&>;
