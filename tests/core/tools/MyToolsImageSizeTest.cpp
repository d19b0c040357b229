#include "core/tools/ImageHeaderSize.h"
#include "core/tools/ImageSizeProbe.h"
#include "core/tools/MyTools.h"
#include "platform/net/image/TestPictures.h"
#include "support/PeakMemory.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkReply>
#include <QtEndian>

namespace {
QByteArray bigEndian16At(QByteArray bytes, int at, quint16 value)
{
    qToBigEndian(value, bytes.data() + at);
    return bytes;
}

// The first `length` bytes of a JPEG file with the size fields at 94-97 and at 163-166.
QByteArray jpegHead(int length, quint8 byte21, quint8 byte90)
{
    QByteArray bytes(211, '\0');
    bytes = bigEndian16At(bytes, 94, 480);
    bytes = bigEndian16At(bytes, 96, 640);
    bytes = bigEndian16At(bytes, 163, 1080);
    bytes = bigEndian16At(bytes, 165, 1920);
    bytes[21] = char(byte21);
    bytes[90] = char(byte90);
    return bytes.left(length);
}

QByteArray pngFile(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ScriptedReply reply(const QByteArray& body, int status = 200, const QByteArray& contentType = "image/png")
{
    ScriptedReply scripted;
    scripted.body = body;
    scripted.status = status;
    scripted.contentType = contentType;
    return scripted;
}

// Runs the probe and waits for its one answer; also checks that the answer never comes from
// inside the call, and that the probe is gone after it, so that no second answer can follow.
std::optional<QSize> probe(const QVariant& address)
{
    std::optional<QSize> answer;
    int calls = 0;
    MyTools::getImageSizeWithURL(address, [&](QSize size) {
        answer = size;
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_TRUE(waitUntil([] { return QCoreApplication::instance()->findChildren<ImageSizeProbe*>().isEmpty(); }));
    EXPECT_EQ(calls, 1);
    return answer;
}
} // namespace

namespace {

struct HeadBytesCase
{
    const char* name;
    const char* extension;
    QByteArray bytes;
    QSize size;
};

class MyToolsHeadBytesTest : public ::testing::TestWithParam<HeadBytesCase>
{
};

TEST_P(MyToolsHeadBytesTest, SizeFromTheHeadBytesOfEachKind)
{
    const HeadBytesCase& c = GetParam();
    EXPECT_EQ(ImageHeaderSize::fromPartialBytes(QString::fromLatin1(c.extension), c.bytes), c.size);
}

const QByteArray kPng640x480 = QByteArray::fromHex("00000280000001e0");

INSTANTIATE_TEST_SUITE_P(Kinds, MyToolsHeadBytesTest,
    ::testing::Values(HeadBytesCase{ "png", "png", kPng640x480, QSize(640, 480) },
        HeadBytesCase{ "png answer of another length", "png", kPng640x480 + '\0', QSize() },
        HeadBytesCase{ "gif, little-endian", "gif", QByteArray::fromHex("80029001"), QSize(640, 400) },
        HeadBytesCase{ "gif answer of another length", "gif", QByteArray::fromHex("800290"), QSize() },
        HeadBytesCase{ "jpeg, short answer", "jpg", jpegHead(150, 0, 0), QSize(640, 480) },
        HeadBytesCase{ "jpeg, full answer, one table", "jpeg", jpegHead(210, 0xDB, 0x00), QSize(640, 480) },
        HeadBytesCase{ "jpeg, full answer, two tables", "jpg", jpegHead(210, 0xDB, 0xDB), QSize(1920, 1080) },
        HeadBytesCase{ "jpeg, full answer, unknown layout", "jpg", jpegHead(210, 0xC4, 0xDB), QSize() },
        HeadBytesCase{ "jpeg, too short to hold the size", "jpg", jpegHead(90, 0, 0), QSize() },
        HeadBytesCase{ "jpeg, 88 bytes", "", jpegHead(88, 0, 0), QSize() },
        HeadBytesCase{ "jpeg, longer than asked", "jpg", jpegHead(211, 0xDB, 0xDB), QSize() }),
    RowNamed());

} // namespace

TEST(MyToolsImageSizeTest, AsksForTheHeadBytesOnly)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.setReply(QStringLiteral("img/star.PNG"), reply(QByteArray::fromHex("00000280000001e0"), 206));
    server.setReply(QStringLiteral("img/banner.gif"), reply(QByteArray::fromHex("80029001"), 206, "image/gif"));
    server.setReply(QStringLiteral("img/photo"), reply(jpegHead(210, 0xDB, 0xDB), 206, "image/jpeg"));

    EXPECT_EQ(probe(QUrl(server.baseUrl() + "img/star.PNG")), QSize(640, 480));
    EXPECT_EQ(probe(server.baseUrl() + "img/banner.gif"), QSize(640, 400));
    EXPECT_EQ(probe(QUrl(server.baseUrl() + "img/photo")), QSize(1920, 1080));

    const struct
    {
        const char* action;
        const char* range;
    } sent[] = { { "img/star.PNG", "bytes=16-23" }, { "img/banner.gif", "bytes=6-9" }, { "img/photo", "bytes=0-209" } };
    for (const auto& s : sent) {
        const QList<RecordedRequest> requests = server.requestsFor(QString::fromLatin1(s.action));
        ASSERT_EQ(requests.size(), 1) << s.action;
        EXPECT_EQ(requests.first().headers.value("range"), QByteArray(s.range));
    }
}

TEST(MyToolsImageSizeTest, FallsBackToTheWholeFile)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    // The server ignores "Range" and sends the whole file: the head answer has the wrong length.
    server.setFile(QStringLiteral("/img/a.png"), pngFile(QSize(7, 5)), "image/png");
    EXPECT_EQ(probe(server.baseUrl() + "img/a.png"), QSize(7, 5));
    const QList<RecordedRequest> requests = server.requestsFor(QStringLiteral("img/a.png"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).headers.value("range"), QByteArray("bytes=16-23"));
    EXPECT_FALSE(requests.at(1).headers.contains("range"));
}

TEST(MyToolsImageSizeTest, TheWholeFileGivesTheSizeItsHeaderClaimsWithoutBeingDecoded)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    // A few hundred bytes claiming 30000 x 20000 pixels, sent whole whatever the range.
    server.setFile(QStringLiteral("/img/huge.jpg"), TestPictures::jpegClaiming(QSize(30000, 20000)), "image/jpeg");
    EXPECT_EQ(probe(server.baseUrl() + "img/huge.jpg"), QSize(30000, 20000));
    EXPECT_EQ(server.requestCount(QStringLiteral("img/huge.jpg")), 2);
}

TEST(MyToolsImageSizeTest, FailuresGiveNoSize)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.setReply(QStringLiteral("missing.png"), reply("gone", 404, "text/plain"));
    server.setReply(QStringLiteral("garbage.jpg"), reply(QByteArray(500, 'x'), 200, "image/jpeg"));

    EXPECT_EQ(probe(server.baseUrl() + "missing.png"), QSize());
    EXPECT_EQ(server.requestCount(QStringLiteral("missing.png")), 2);
    EXPECT_EQ(probe(server.baseUrl() + "garbage.jpg"), QSize());

    for (const QVariant& refused : { QVariant(QUrl(QStringLiteral("file:///etc/hostname"))), QVariant(QStringLiteral("ftp://127.0.0.1/a.png")),
             QVariant(QStringLiteral("not a url")), QVariant(QUrl()), QVariant(42), QVariant() })
        EXPECT_EQ(probe(refused), QSize()) << refused.toString().toStdString();
}

namespace {

struct IgnoredRangeCase
{
    const char* name;
    // The answer to the request for the head bytes; the whole file follows as asked.
    ScriptedReply ranged;
};

ScriptedReply endlessDrip(const QByteArray& body)
{
    ScriptedReply r = reply(body);
    r.trickle = { 8192, 5, true };
    return r;
}

ScriptedReply announcedAndHeld(qint64 bytes)
{
    ScriptedReply r = reply({});
    r.extraHeaders = { { "Content-Length", QByteArray::number(bytes) } };
    r.drop = ScriptedReply::Drop::Stall;
    return r;
}

class MyToolsIgnoredRangeTest : public ::testing::TestWithParam<IgnoredRangeCase>
{
};

// A server that ignores the range: the head request holds no more than the eight bytes it asked
// for (the arrival that passes them is the last), is given up at once, and the whole file still
// gives the size.
TEST_P(MyToolsIgnoredRangeTest, TheHeadRequestEndsAtTheRangesLength)
{
    const QByteArray picture = pngFile(QSize(7, 5));
    TestServer server;
    ASSERT_TRUE(server.listen());
    const ScriptedReply ranged = GetParam().ranged;
    server.setResponder(
        QStringLiteral("img/a.png"), [&](const RecordedRequest& request) { return request.headers.contains("range") ? ranged : reply(picture); });

    std::optional<QSize> answer;
    MyTools::getImageSizeWithURL(server.baseUrl() + "img/a.png", [&](QSize size) { answer = size; });
    const QList<ImageSizeProbe*> probes = QCoreApplication::instance()->findChildren<ImageSizeProbe*>();
    ASSERT_EQ(probes.size(), 1);
    const QList<QNetworkReply*> replies = probes.first()->findChildren<QNetworkReply*>();
    ASSERT_EQ(replies.size(), 1);
    qint64 held = 0;
    QObject::connect(
        replies.first(), &QNetworkReply::readyRead, probes.first(), [&, reply = replies.first()] { held = qMax(held, reply->bytesAvailable()); });

    // Well within the probe's transfer time-out, which a drip never lets run out.
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, QSize(7, 5));
    EXPECT_LE(held, 8);
    const QList<RecordedRequest> requests = server.requestsFor(QStringLiteral("img/a.png"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).headers.value("range"), QByteArray("bytes=16-23"));
    EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(requests.at(0).connection); }));
}

INSTANTIATE_TEST_SUITE_P(Servers, MyToolsIgnoredRangeTest,
    ::testing::Values(IgnoredRangeCase{ "endless drip", endlessDrip(QByteArray(1024, 'x')) },
        IgnoredRangeCase{ "length announced, body held", announcedAndHeld(64 * 1024 * 1024) },
        IgnoredRangeCase{ "nine bytes announced, body held", announcedAndHeld(9) }),
    RowNamed());

} // namespace

namespace {

// The whole file, asked for once the head bytes tell nothing, is held to kMaxWholeFileBytes too:
// a longer answer, announced or not, ends the probe without a size.
struct WholeFileLimitCase
{
    const char* name;
    ScriptedReply (*whole)();
};

class MyToolsWholeFileLimitTest : public ::testing::TestWithParam<WholeFileLimitCase>
{
};

TEST_P(MyToolsWholeFileLimitTest, TheWholeFileEndsAtItsLimit)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    // Nine bytes for the eight asked: the head tells nothing, and the whole file is asked for.
    server.setResponder(QStringLiteral("img/a.png"),
        [](const RecordedRequest& request) { return request.headers.contains("range") ? reply(QByteArray(9, 'x'), 206) : GetParam().whole(); });

    // Shared: a probe that outlives a failed test answers into it, not into a finished frame.
    const auto answer = std::make_shared<std::optional<QSize>>();
    MyTools::getImageSizeWithURL(server.baseUrl() + "img/a.png", [answer](QSize size) { *answer = size; });
    // Well within the probe's transfer time-out, which a drip never lets run out.
    ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(**answer, QSize());
    const QList<RecordedRequest> requests = server.requestsFor(QStringLiteral("img/a.png"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(waitUntil([&] { return server.isConnectionClosed(requests.at(1).connection); }));
}

INSTANTIATE_TEST_SUITE_P(Servers, MyToolsWholeFileLimitTest,
    ::testing::Values(WholeFileLimitCase{ "a length beyond the limit announced, the body held",
                          [] { return announcedAndHeld(ImageSizeProbe::kMaxWholeFileBytes + 1); } },
        WholeFileLimitCase{ "an endless answer without a length",
            [] {
                ScriptedReply r = reply(QByteArray(1024 * 1024, 'x'));
                r.trickle = { 1024 * 1024, 1, true };
                return r;
            } }),
    RowNamed());

} // namespace

// Read like the image downloader reads: JPEG, PNG, GIF and WebP only, told by their first bytes;
// no other image plugin sees the file, and no PNG text chunk is inflated to find a size.
TEST(MyToolsImageSizeTest, TheWholeFileIsReadInTheFourFormatsOnly)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    const QByteArray bmp = TestPictures::encoded(Qt::red, "BMP", QSize(7, 5));
    ASSERT_EQ(ImageHeaderSize::fromWholeFile(bmp), QSize()) << "read by the BMP plugin";
    server.setFile(QStringLiteral("/img/a.bmp"), bmp, "image/png");
    server.setFile(QStringLiteral("/img/b.gif"), TestPictures::gifOnScreen(QSize(9, 4), QSize(9, 4)), "image/gif");
    server.setFile(QStringLiteral("/img/c.png"), TestPictures::pngWithTextChunks(8, 7'000'000), "image/png");

    EXPECT_EQ(probe(server.baseUrl() + "img/a.bmp"), QSize());
    EXPECT_EQ(probe(server.baseUrl() + "img/b.gif"), QSize(9, 4));
    ASSERT_TRUE(PeakMemory::reset());
    const qint64 resident = PeakMemory::statusBytes("VmRSS");
    EXPECT_EQ(probe(server.baseUrl() + "img/c.png"), QSize(1, 1));
    EXPECT_LT(PeakMemory::riseAbove(resident), 24 * 1024 * 1024);
}
