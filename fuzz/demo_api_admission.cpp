// The demo server's judgement of who sent an API request, from the headers a client chose: the
// Host it names, the Origin it carries and its method.
//
// Input: the method on the first line, the Host header's value on the second, the Origin's on the
// third (no third line: no Origin).
#include "demo/server/ApiAdmission.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    DemoRequest request;
    request.method = input.takeLine();
    request.path = QStringLiteral("/mirelo-war-2.0.0/UserSendCode/index.do");
    const QByteArray host = input.takeLine();
    request.headers.insert("host", host);
    if (!input.atEnd())
        request.headers.insert("origin", input.takeRest());
    const std::optional<DemoResponse> refusal = ApiAdmission::refusal(request);
    const bool applicationsOwn = ApiAdmission::namesThisServer(host) && !request.headers.contains("origin")
                                 && (request.method == "GET" || request.method == "POST");
    if (refusal.has_value() == applicationsOwn)
        FuzzSupport::fail("a request answered or refused against its host, origin and method");
    if (refusal && refusal->status != 403 && refusal->status != 405)
        FuzzSupport::fail("a refusal that is neither 403 nor 405");
    return 0;
}
