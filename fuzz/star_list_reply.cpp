// The star list reply read lean from its bytes (StarListReply), against Qt's parsed document of
// the same bytes: the same verdict on the body as JSON (and the same error when it is none), the
// same envelope, the same list, and for every element the same heading and the same record.
#include "content/stars/records/StarListReply.h"
#include "core/network/ApiReply.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QByteArray& body = input.all();
    const StarListReply reply = StarListReply::read(body);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);

    if (reply.isJson() != (error.error == QJsonParseError::NoError))
        FuzzSupport::fail("the lean reader and Qt's disagree on whether the body is JSON");
    if (!reply.isJson()) {
        if (reply.parseError().error != error.error)
            FuzzSupport::fail("a refused body reports another error than Qt's reader");
        return 0;
    }
    if (reply.isObject() != document.isObject())
        FuzzSupport::fail("the lean reader and Qt's disagree on whether the body is an object");
    if (!reply.isObject())
        return 0;

    const QJsonObject whole = document.object();
    const ApiReply expected = ApiReply::fromEnvelope(whole);
    const ApiReply read = ApiReply::fromEnvelope(reply.envelope());
    if (read.code() != expected.code() || read.errorid() != expected.errorid() || read.message() != expected.message()
        || ApiReply::reportsExpiredSession(reply.envelope()) != ApiReply::reportsExpiredSession(whole))
        FuzzSupport::fail("the envelope read lean is not the parsed one");
    // Every member but the list is the parsed envelope's own.
    QJsonObject rest = whole;
    QJsonObject restRead = reply.envelope();
    rest.remove(QStringLiteral("datastr"));
    restRead.remove(QStringLiteral("datastr"));
    if (rest != restRead)
        FuzzSupport::fail("a member of the envelope read lean is not the parsed one");

    const QJsonValue list = whole.value(QStringLiteral("datastr"));
    if (reply.hasList() != list.isArray() || read.list().has_value() != expected.list().has_value())
        FuzzSupport::fail("the lean reader and Qt's disagree on whether there is a list");
    if (!reply.hasList())
        return 0;
    const QJsonArray elements = list.toArray();
    if (reply.size() != elements.size())
        FuzzSupport::fail("the lean reader found another number of stars");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (reply.headingAt(i) != StarModel::headingOf(elements.at(i)))
            FuzzSupport::fail("a star read lean is filed under another heading");
        if (!(reply.recordAt(i) == StarModel::instanceFromDict(elements.at(i))))
            FuzzSupport::fail("a star read lean is another record");
    }
    return 0;
}
