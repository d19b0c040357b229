// A reply as the HTTP session hands it on: the Content-Type header and the body, decoded the way
// every API request decodes them, then read as the typed reply (errorcode, errorid, datastr) and its
// list of records.
//
// Input: the Content-Type header value on the first line, the body after it.
#include "core/network/ApiReply.h"
#include "core/records/AdImgModel.h"
#include "core/records/RecommendModel.h"
#include "platform/net/HttpReplyDecoder.h"
#include "platform/net/HttpSessionManager.h"
#include "support/FuzzSupport.h"
#include "content/trails/records/StarTrailDetailModel.h"
#include "content/trails/records/StarTrailModel.h"

#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    static const QSet<QString> accepted = HttpSessionManager::defaultAcceptableContentTypes();

    FuzzSupport::Input input(data, size);
    const QString contentType = QString::fromLatin1(input.takeLine());
    const auto decoded = HttpReplyDecoder::decode(contentType, input.takeRest(), accepted, 200);
    if (const HttpError* error = std::get_if<HttpError>(&decoded)) {
        if (error->kind != HttpError::Kind::ContentType && error->kind != HttpError::Kind::Decoding)
            FuzzSupport::fail("a body fails with a kind other than content type or decoding");
        return 0;
    }
    const QJsonValue reply = std::get<QJsonValue>(decoded);
    if (!reply.isObject() && !reply.isArray())
        FuzzSupport::fail("a decoded reply is neither an object nor an array");
    if (!reply.isObject())
        return 0;

    const QJsonObject envelope = reply.toObject();
    const ApiReply apiReply = ApiReply::fromEnvelope(envelope);
    if (apiReply.list() && !apiReply.isSuccess())
        FuzzSupport::fail("a refused reply hands out its list");
    apiReply.records<StarTrailModel>();
    apiReply.records<RecommendModel>();
    apiReply.records<AdImgModel>();
    StarTrailDetailModel::instanceFromDict(apiReply.data());
    return 0;
}
