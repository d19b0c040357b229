// The star directory's list reply as its request reads it: the reader of the list against the
// client's own decoding, which reads every other reply. A body the reader takes is one the client
// takes too, with the same envelope (the list standing there empty), the same number of stars,
// each filed under the heading and given the record that the client's reading of its element
// gives; a body the reader leaves is the client's to judge, as every reply's is.
//
// Input: the Content-Type header value on the first line, the body after it (the reply target's
// form, so that its seeds serve here too).
#include "content/stars/records/StarModel.h"
#include "platform/net/HttpReplyDecoder.h"
#include "platform/net/HttpSessionManager.h"
#include "stars/directory/StarListReader.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    static const QSet<QString> accepted = HttpSessionManager::defaultAcceptableContentTypes();

    FuzzSupport::Input input(data, size);
    const QString contentType = QString::fromLatin1(input.takeLine());
    if (HttpReplyDecoder::refusedContentType(contentType, accepted, 200))
        return 0;
    const QByteArray body = input.takeRest();
    StarListReader stars;
    const std::optional<QJsonObject> read = stars.read(body);

    const auto decoded = HttpReplyDecoder::decodeJson(body, 200);
    if (!read) {
        if (stars.size() != 0)
            FuzzSupport::fail("a body the reader left kept stars");
        return 0;
    }
    const QJsonValue* reply = std::get_if<QJsonValue>(&decoded);
    if (!reply || !reply->isObject())
        FuzzSupport::fail("the reader took a body the client refuses");

    QJsonObject envelope = reply->toObject();
    const QJsonValue list = envelope.value(QLatin1StringView("datastr"));
    if (list.isArray())
        envelope.insert(QLatin1StringView("datastr"), QJsonArray());
    if (*read != envelope)
        FuzzSupport::fail("the envelope is not the one the client reads");
    const QJsonArray elements = list.toArray();
    if (stars.size() != elements.size())
        FuzzSupport::fail("the list has another length than the client's");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const StarModel record = StarModel::instanceFromDict(elements.at(i));
        if (stars.headingAt(i) >= StarListReader::kHeadingCount
            || StarListReader::headingTitle(stars.headingAt(i)) != StarModel::headingOf(elements.at(i)))
            FuzzSupport::fail("a star is filed under another heading than its element gives");
        if (!(stars.recordAt(i) == record))
            FuzzSupport::fail("a star's record is not its element's");
    }
    return 0;
}
