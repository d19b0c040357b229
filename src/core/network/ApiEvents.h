#pragma once

#include <QObject>

// What the API client announces to the application beyond each request's own callbacks. The
// client holds no screens: the application layer listens and does what the user must see.
class ApiEvents : public QObject
{
    Q_OBJECT
public:
    // Made on first use; lives as long as the application object.
    static ApiEvents* shared();

signals:
    // A GET reply reported an expired session, and the request was started in the current
    // session (`LoginInfo::sessionGeneration`) and carried its token or none. Sent after the
    // request's failure callback has heard of it, once per such reply.
    void sessionExpired();

private:
    explicit ApiEvents(QObject* parent);
};
