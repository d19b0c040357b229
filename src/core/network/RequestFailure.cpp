#include "core/network/RequestFailure.h"

void RequestFailure::operator()(const HttpError& error) const
{
    if (m_ended)
        m_ended();
    if (m_reported && !error.isSessionExpired() && !error.isCancelled())
        m_reported(error);
}

RequestFailure RequestFailure::guardedBy(const std::function<bool()>& current) const
{
    RequestFailure guarded;
    if (m_ended) {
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
