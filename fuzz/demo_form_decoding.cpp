// The demo server's reading of what a client puts into a request once Qt HTTP Server has parsed
// it: the query string, and the body by its content type (url-encoded form or multipart parts).
//
// Input: the Content-Type header value on the first line, the raw query on the second, the body
// after them.
#include "demo/server/FormDecoding.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    DemoRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/fuzz/index.do");
    request.headers.insert("content-type", input.takeLine());
    const QByteArray query = input.takeLine();
    request.body = input.takeRest();
    FormDecoding::decodeParameters(request, query);
    for (const DemoRequest::Part& part : std::as_const(request.parts)) {
        if (part.data.size() > request.body.size())
            FuzzSupport::fail("a multipart part is longer than the body it came from");
    }
    return 0;
}
