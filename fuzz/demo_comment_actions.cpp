// Feeds the demo server's comment, collect, share and live-post actions with arbitrary parameters: the first
// byte picks the action, the rest is read as a url-encoded query. No input may crash the server
// or leave it unable to answer the next request.
#include "demo/server/DemoRequest.h"
#include "demo/server/DemoServer.h"
#include "support/FuzzSupport.h"

#include <QUrlQuery>

#include <cstddef>
#include <cstdint>

namespace {

DemoServer& server()
{
    FuzzSupport::ensureApplication();
    static DemoServer instance;
    static const bool loaded = instance.load();
    (void)loaded;
    return instance;
}

const char* const kActions[] = { "QueryUserQueByActId", "InsertUserQueNew", "AddOrCancelCollect", "UserShare", "AddLiveImageText" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    DemoServer& demo = server();
    DemoRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/%1/%2/index.do").arg(DemoServer::kApiSegment, QLatin1String(kActions[data[0] % std::size(kActions)]));
    request.baseUrl = QStringLiteral("http://127.0.0.1:1/");
    const QUrlQuery query(QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        request.params.insert(key, value);
    demo.handle(request);
    return 0;
}
