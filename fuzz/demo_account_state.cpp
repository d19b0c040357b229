// The demo server's reading of the accounts it keeps across restarts: any file may lie where the
// state is kept. A state is taken whole or not at all; one that is taken keeps each user's points
// equal to the sum of their log and is written back as it was read.
//
// Input: the state file's bytes.
#include "demo/state/AccountStore.h"
#include "support/FuzzSupport.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!document.isObject())
        return 0;
    AccountStore store;
    const QJsonObject before = store.saved();
    QString error;
    if (!store.restore(document.object(), &error)) {
        if (error.isEmpty())
            FuzzSupport::fail("a refused state gives no reason");
        if (store.saved() != before)
            FuzzSupport::fail("a refused state changed the accounts");
        return 0;
    }
    const QJsonObject saved = store.saved();
    for (const QJsonValue& value : saved.value(QStringLiteral("users")).toArray()) {
        const UserRecord* user = store.user(value.toObject().value(QStringLiteral("userId")).toString());
        if (!user)
            FuzzSupport::fail("a kept user cannot be found by its id");
        int sum = 0;
        for (const PointEntry& entry : user->pointLog)
            sum += entry.points;
        if (sum != user->userAllPoint)
            FuzzSupport::fail("a kept user's points differ from the sum of their log");
    }
    AccountStore again;
    if (!again.restore(saved, &error) || again.saved() != saved)
        FuzzSupport::fail("a written state does not read back as it was");
    return 0;
}
