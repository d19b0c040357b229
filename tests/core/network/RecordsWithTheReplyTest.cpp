// A list's records made where its reply is read, off the main thread, and handed to the owner with
// the reply: the main thread takes them as they are, whatever the list's length.
#include <gtest/gtest.h>

#include "core/network/NetworkManager.h"
#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QThread>

#include <atomic>
#include <new>

namespace {

// A record that tells the thread it was made on; one made of the element "throw" runs out of memory.
struct ThreadRecord
{
    QThread* madeOn = nullptr;
    QString id;
    static ThreadRecord instanceFromDict(const QJsonValue& value)
    {
        if (value.toObject().value(QStringLiteral("id")) == QStringLiteral("throw"))
            throw std::bad_alloc();
        return { QThread::currentThread(), value.toObject().value(QStringLiteral("id")).toString() };
    }
};

QJsonArray listOf(const QStringList& ids)
{
    QJsonArray list;
    for (const QString& id : ids)
        list.append(QJsonObject{ { QStringLiteral("id"), id } });
    return list;
}

class RecordsWithTheReplyTest : public ApiTestFixture
{
protected:
    struct Ended
    {
        bool succeeded = false;
        bool failed = false;
        // What the failure reported: an expired session reports nothing of its own.
        std::optional<HttpError> reported;
        QList<ThreadRecord> records;
        bool ended() const { return succeeded || failed; }
    };

    // Asks position `position` with records of ThreadRecord made with the reply (or none).
    DataTask ask(Ended& ended, NetworkManager::RecordsMaker make = NetworkManager::listOf<ThreadRecord>())
    {
        const ReadTask read = NetworkManager::getRequestForRecommendPositionWithPositionID(
            QStringLiteral("2"),
            [&ended](const ApiReply& reply) {
                ended.succeeded = true;
                ended.records = reply.records<ThreadRecord>();
            },
            RequestFailure([&ended] { ended.failed = true; }, [&ended](const HttpError& error) { ended.reported = error; }), std::move(make));
        return read.task();
    }
};

} // namespace

// The owner takes the records the reading thread made, in the server's order; those of a builder
// told of none are made on the main thread as before.
TEST_F(RecordsWithTheReplyTest, TheRecordsComeMadeOffTheMainThreadInTheServersOrder)
{
    server.setEnvelope(QStringLiteral("QueryRecToApp"), 0, listOf({ "a", "b", "c" }));
    struct Case
    {
        const char* name;
        bool told;
    };
    for (const Case& c : { Case{ "told", true }, Case{ "not told", false } }) {
        SCOPED_TRACE(c.name);
        Ended ended;
        const DataTask task = c.told ? ask(ended) : ask(ended, {});
        ASSERT_TRUE(waitUntil([&] { return ended.ended(); }));
        ASSERT_TRUE(ended.succeeded);
        ASSERT_EQ(ended.records.size(), 3);
        QStringList ids;
        for (const ThreadRecord& record : ended.records) {
            ids << record.id;
            EXPECT_EQ(record.madeOn != QThread::currentThread(), c.told);
        }
        EXPECT_EQ(ids, QStringList({ "a", "b", "c" }));
    }
}

// What is no list of records goes the way it always went: a refusal and an empty list make none, an
// expired session ends the request as expired, and records that run out of memory fail their own
// request as too large, the next one delivered.
TEST_F(RecordsWithTheReplyTest, WhatIsNoListGoesAsEverAndAThrowFailsItsOwnRequest)
{
    struct Case
    {
        const char* name;
        int errorcode;
        QJsonValue datastr;
        bool fails;
        std::optional<HttpError::Kind> reported;
        qsizetype records;
    };
    const Case cases[] = {
        { "a list", 0, listOf({ "a" }), false, std::nullopt, 1 },
        { "a refusal", 3, listOf({ "a" }), false, std::nullopt, 0 },
        { "an empty list", 0, QJsonArray(), false, std::nullopt, 0 },
        { "an object", 0, QJsonObject{ { "id", "a" } }, false, std::nullopt, 0 },
        { "an expired session", 1, listOf({ "throw" }), true, std::nullopt, 0 },
        { "out of memory", 0, listOf({ "a", "throw" }), true, HttpError::Kind::TooLarge, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setEnvelope(QStringLiteral("QueryRecToApp"), c.errorcode, c.datastr);
        Ended ended;
        const DataTask task = ask(ended);
        ASSERT_TRUE(waitUntil([&] { return ended.ended(); }));
        EXPECT_EQ(ended.failed, c.fails);
        EXPECT_EQ(ended.reported ? std::optional(ended.reported->kind) : std::nullopt, c.reported);
        EXPECT_EQ(ended.records.size(), c.records);
        ASSERT_TRUE(waitForIdleNetwork());
    }
    server.setEnvelope(QStringLiteral("QueryRecToApp"), 0, listOf({ "next" }));
    Ended next;
    const DataTask task = ask(next);
    ASSERT_TRUE(waitUntil([&] { return next.ended(); }));
    ASSERT_EQ(next.records.size(), 1);
    EXPECT_EQ(next.records.first().id, QStringLiteral("next"));
}
