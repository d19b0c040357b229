// The scripted test server's reading of the byte stream of one connection: requests cut out of
// the stream (keep-alive, pipelining, bodies by Content-Length) and decoded into action, parameters
// and multipart parts. The stream arrives in two pieces, split where the first byte says.
#include "HttpRequestReader.h"
#include "RequestDecoding.h"
#include "support/FuzzSupport.h"

namespace {

void takeEvery(HttpRequestReader& reader)
{
    while (std::optional<RecordedRequest> request = reader.takeRequest())
        RequestDecoding::decode(*request);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    const quint8 split = input.takeByte();
    const QByteArray stream = input.takeRest();
    const qsizetype at = stream.isEmpty() ? 0 : split % (stream.size() + 1);

    HttpRequestReader reader;
    reader.append(stream.left(at));
    takeEvery(reader);
    reader.append(stream.mid(at));
    takeEvery(reader);
    return 0;
}
