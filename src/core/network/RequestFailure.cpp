/*
 * Runs a failure's two parts and builds guarded and chained failures out of them. The call
 * operator runs `ended` whenever it is set, then runs `reported` only when the error is not an
 * expired session, a cancellation or a refusal. guardedBy puts each set part behind a check, and
 * `then` joins two failures part by part.
 */
#include "core/network/RequestFailure.h"

void RequestFailure::operator()(const HttpError& error) const
{
    if (m_ended)
        m_ended();
    if (m_reported && !error.isSessionExpired() && !error.isCancelled() && !error.isRefused())
        m_reported(error);
}

RequestFailure RequestFailure::guardedBy(const std::function<bool()>& current) const
{
    RequestFailure guarded;
    if (m_ended) {
        // An unset part stays unset in the guarded copy, so the call operator's checks still skip
        // it.
        guarded.m_ended = [current, ended = m_ended] {
            if (current())
                ended();
        };
    }
    if (m_reported) {
        guarded.m_reported = [current, reported = m_reported](const HttpError& error) {
            if (current())
                reported(error);
        };
    }
    return guarded;
}

RequestFailure RequestFailure::then(RequestFailure next) const
{
    RequestFailure both;
    // Both parts of the result are always set, even when neither side had them. The inner checks
    // skip the missing ones.
    both.m_ended = [first = m_ended, second = std::move(next.m_ended)] {
        if (first)
            first();
        if (second)
            second();
    };
    both.m_reported = [first = m_reported, second = std::move(next.m_reported)](const HttpError& error) {
        if (first)
            first(error);
        if (second)
            second(error);
    };
    return both;
}
