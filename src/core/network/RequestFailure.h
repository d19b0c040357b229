#pragma once

#include "platform/net/HttpError.h"

#include <functional>
#include <utility>

// What the owner of a request does when it fails, handed over in two parts that run apart:
//
//   - `ended` ends what the request began: a spinner, a pull-down header, a footer, a form's
//     busy state, a button held while it ran;
//   - `reported` tells the user, and does what follows a failure: a notice, a placeholder, a
//     no-network view, a retry, the next poll, a value stored.
//
// This is the one place that decides which part runs. Every failure ends what its request began.
// A reply saying that the session has expired is reported by the client alone (请重新登录, and
// only when the current session ended), so it runs `ended` only; a cancellation is asked for by
// the owner itself and reports nothing either; nor does a request the client refused to start
// (a send already spent), a fault of the program that no network notice or retry would mend.
//
//     ticket.guardFailure([this] { endRefreshing(); }, [this](const HttpError&) { showFailureNotice(); })
class RequestFailure
{
public:
    using Ended = std::function<void()>;
    using Reported = std::function<void(const HttpError& error)>;

    // Nothing to end and nothing to report.
    RequestFailure() = default;
    RequestFailure(Ended ended, Reported reported = {})
        : m_ended(std::move(ended))
        , m_reported(std::move(reported))
    {
    }

    // A failure with one part only.
    static RequestFailure ending(Ended ended) { return RequestFailure(std::move(ended)); }
    static RequestFailure reporting(Reported reported) { return RequestFailure({}, std::move(reported)); }

    void operator()(const HttpError& error) const;

    // The same failure whose two parts run only while `current` answers true.
    RequestFailure guardedBy(const std::function<bool()>& current) const;
    // This failure, then `next`: each part runs this failure's part first, then next's.
    RequestFailure then(RequestFailure next) const;

private:
    Ended m_ended;
    Reported m_reported;
};
