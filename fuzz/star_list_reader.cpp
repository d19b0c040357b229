// The star directory's list reader against Qt's reader, which reads every other reply: for any body
// both refuse it alike (with the same parser error) or both take it, with the same envelope, the
// same list, each star under the heading and with the record Qt's reading of its element gives.
#include "content/stars/records/StarModel.h"
#include "stars/directory/StarListReader.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const StarListReader stars = StarListReader::read(body);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        if (stars.body() != StarListReader::Body::NotJson)
            FuzzSupport::fail("a body Qt's reader refuses was taken");
        if (stars.parseError().error != error.error || stars.parseError().offset != error.offset)
            FuzzSupport::fail("a refused body was refused in other words than Qt's reader's");
        return 0;
    }
    if (!document.isObject()) {
        if (stars.body() != StarListReader::Body::NotObject)
            FuzzSupport::fail("a document that is no object was not told apart");
        return 0;
    }
    if (stars.body() != StarListReader::Body::Object)
        FuzzSupport::fail("an object Qt's reader takes was refused");

    QJsonObject envelope = document.object();
    const QJsonValue list = envelope.value(QLatin1StringView("datastr"));
    if (list.isArray())
        envelope.insert(QLatin1StringView("datastr"), QJsonArray());
    if (stars.envelope() != envelope)
        FuzzSupport::fail("the envelope is not the one Qt's reader gives");
    if (stars.hasList() != list.isArray())
        FuzzSupport::fail("a list was missed or made up");
    const QJsonArray elements = list.toArray();
    if (stars.size() != elements.size())
        FuzzSupport::fail("the list has another length than Qt's reader's");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (stars.headings().at(i) != StarModel::headingOf(elements.at(i)))
            FuzzSupport::fail("a star is filed under another heading than its element gives");
        if (!(stars.recordAt(i) == StarModel::instanceFromDict(elements.at(i))))
            FuzzSupport::fail("a star's record is not its element's");
    }
    return 0;
}
