// Which requests the API answers: the application's, and no web page's. A page shown in a browser
// of this machine reaches the loopback too, and a page under a name its owner controls can read
// what this server answers for that name once the name is turned to lead here (DNS rebinding): a
// verification code, and with it any demo account. So an API request is answered only
// - when it names this server by an address or as "localhost": a browser connects to the address
//   it names, so a request that reached this server under an address was addressed to it (through
//   a forwarded port too), and "localhost" leads to this machine alone; only another name can be
//   turned here after its page was loaded. A request that names no host (HTTP/1.0) is no
//   browser's;
// - when it carries no Origin: a browser sends its page's with every request a script makes to
//   another origin, with every POST (a form's, text/plain or not) and with a CORS preflight, and
//   the application sends none. The server's own pages call no action, so every page is foreign;
// - for GET and POST, the two methods the application sends: a preflight (OPTIONS) runs nothing.
#pragma once

#include "demo/server/DemoRequest.h"
#include "demo/server/DemoResponse.h"

#include <QByteArray>

#include <optional>

class ApiAdmission
{
public:
    // The answer that refuses `request`; nothing for a request the API answers.
    static std::optional<DemoResponse> refusal(const DemoRequest& request);
    // True for a Host header that names this server: an IP address (an IPv6 one in brackets) or
    // "localhost", with or without a port.
    static bool namesThisServer(const QByteArray& host);
};
