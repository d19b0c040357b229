#include "core/tools/ImageHeaderSize.h"
#include "core/tools/MyTools.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTest>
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
// inside the call.
std::optional<QSize> probe(const QVariant& address)
{
    std::optional<QSize> answer;
    int calls = 0;
    MyTools::getImageSizeWithURL(address, [&](QSize size) {
        answer = size;
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    QTest::qWait(20);  // a second answer would show up here
    EXPECT_LE(calls, 1);
    return answer;
}
} // namespace

TEST(MyToolsImageSizeTest, SizeFromTheHeadBytesOfEachKind)
{
    const QByteArray png8 = QByteArray::fromHex("00000280000001e0");  // 640 × 480
    const struct
    {
        const char* name;
        const char* extension;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"png", "png", png8, QSize(640, 480)},
        {"png answer of another length", "png", png8 + '\0', QSize()},
        {"gif, little-endian", "gif", QByteArray::fromHex("80029001"), QSize(640, 400)},
        {"gif answer of another length", "gif", QByteArray::fromHex("800290"), QSize()},
        {"jpeg, short answer", "jpg", jpegHead(150, 0, 0), QSize(640, 480)},
        {"jpeg, full answer, one table", "jpeg", jpegHead(210, 0xDB, 0x00), QSize(640, 480)},
        {"jpeg, full answer, two tables", "jpg", jpegHead(210, 0xDB, 0xDB), QSize(1920, 1080)},
        {"jpeg, full answer, unknown layout", "jpg", jpegHead(210, 0xC4, 0xDB), QSize()},
        {"jpeg, too short to hold the size", "jpg", jpegHead(90, 0, 0), QSize()},
        {"jpeg, 88 bytes", "", jpegHead(88, 0, 0), QSize()},
        {"jpeg, longer than asked", "jpg", jpegHead(211, 0xDB, 0xDB), QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageHeaderSize::fromPartialBytes(QString::fromLatin1(c.extension), c.bytes), c.size);
    }
}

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
    } sent[] = {{"img/star.PNG", "bytes=16-23"}, {"img/banner.gif", "bytes=6-9"}, {"img/photo", "bytes=0-209"}};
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

TEST(MyToolsImageSizeTest, FailuresGiveNoSize)
{
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.setReply(QStringLiteral("missing.png"), reply("gone", 404, "text/plain"));
    server.setReply(QStringLiteral("garbage.jpg"), reply(QByteArray(500, 'x'), 200, "image/jpeg"));

    EXPECT_EQ(probe(server.baseUrl() + "missing.png"), QSize());
    EXPECT_EQ(server.requestCount(QStringLiteral("missing.png")), 2);
    EXPECT_EQ(probe(server.baseUrl() + "garbage.jpg"), QSize());

    for (const QVariant& refused : {QVariant(QUrl(QStringLiteral("file:///etc/hostname"))),
                                    QVariant(QStringLiteral("ftp://127.0.0.1/a.png")), QVariant(QStringLiteral("not a url")),
                                    QVariant(QUrl()), QVariant(42), QVariant()})
        EXPECT_EQ(probe(refused), QSize()) << refused.toString().toStdString();
}
