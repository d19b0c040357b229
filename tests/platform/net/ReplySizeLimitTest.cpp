// How a reply's body is held as it comes and taken once the reply has finished.
#include "support/LongestBlock.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/net/ReplySizeLimit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

struct BodyCase
{
    const char* name;
    bool announced; // the headers give the body's length
};

class ReplySizeLimitBodyTest : public ::testing::TestWithParam<BodyCase>
{
};

// A body of 16 MB fetched through a limit of 20 MB, each arrival taken as it comes. One whose
// length the headers announce is held in one block of that length, its pages touched as the bytes
// come, and taken whole without a copy: the main thread spends no time of its own on it. Joined
// from its pieces it took the thread 75 ms on this machine in a build without the sanitizer, the
// fresh block's pages taken one by one. A body without a length is joined, and comes whole too.
TEST_P(ReplySizeLimitBodyTest, TheBodyComesWholeAndOneOfAnnouncedLengthIsTakenWithoutACopy)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    QByteArray body(16 * kMegabyte, Qt::Uninitialized);
    for (qsizetype at = 0; at < body.size(); ++at)
        body[at] = char(at * 7 + at / 4093);
    ScriptedReply reply{ .body = body, .contentType = "application/octet-stream" };
    if (!GetParam().announced)
        reply.trickle = { 256 * 1024, 1, false, true };
    server.setReply(QStringLiteral("body.bin"), reply);

    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> fetched(network.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("body.bin")))));
    ReplySizeLimit limit(20 * kMegabyte);
    limit.start(fetched.get());
    bool passed = false;
    QObject::connect(fetched.get(), &QNetworkReply::readyRead, [&] { passed = passed || !limit.takeArrival(fetched.get()); });
    ASSERT_TRUE(waitUntil([&] { return fetched->isFinished(); }, 120000));
    ASSERT_EQ(fetched->error(), QNetworkReply::NoError) << fetched->errorString().toStdString();
    ASSERT_FALSE(passed);

    const qint64 before = LongestBlock::threadCpuMs();
    const QByteArray taken = limit.takeAll(fetched.get());
    const qint64 spentMs = LongestBlock::threadCpuMs() - before;
    EXPECT_TRUE(taken == body) << taken.size() << " bytes";
    if (GetParam().announced) {
        EXPECT_LT(spentMs, 10) << "taking the body took the thread " << spentMs << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, ReplySizeLimitBodyTest,
    ::testing::Values(BodyCase{ "announced", true }, BodyCase{ "chunked", false }),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

} // namespace
