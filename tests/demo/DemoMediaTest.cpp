/*
 * Checks the demo server's file side through the application's own network stack and through plain
 * fetches. An upload goes out with the token set in the environment for each case. On success, its
 * relative address is fetched back byte for byte and then saved as the user's head picture.
 * Generated pictures are checked for the size their query asks, within bounds, and other paths
 * must answer 404.
 */
#include "DemoServerTest.h"

#include <QBuffer>
#include <QImage>

#include "core/network/NetworkManager.h"
#include "core/network/SingleSend.h"
#include "support/EnvironmentVariable.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

// Encodes an 8×6 red PNG in memory, so the stored file can be compared byte for byte with what was
// sent.
QByteArray smallPng()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct UploadCase
{
    const char* name;
    QByteArray tokenVariable; // what the application is configured with; empty = its built-in token
    int errorid;
};

class DemoUploadTest : public DemoServerTest, public ::testing::WithParamInterface<UploadCase>
{
protected:
    EnvironmentVariable uploadToken{ "MIRELO_UPLOAD_TOKEN" };
};

TEST_P(DemoUploadTest, UploadTakesOnlyTheConfiguredTokenAndServesTheFileBack)
{
    const UploadCase& c = GetParam();
    const QByteArray picture = smallPng();
    uploadToken.set(c.tokenVariable);
    bool done = false;
    QJsonObject reply;
    RequestScope requests;
    SingleSend sends(requests);
    // The success callback keeps the reply envelope. The plain callback in the second group also
    // sets done, so waitUntil ends whichever way the send finishes, and an HTTP error is turned
    // into a test failure.
    sends.send(
        QStringLiteral("upload"),
        NetworkManager::uploadRequestForUserHeadWithImg(picture),
        [&](const ApiReply& answer) {
            done = true;
            reply = answer.envelope();
        },
        { [&] { done = true; }, [&](const HttpError& error) { ADD_FAILURE() << error.description.toStdString(); } });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(reply.value(QStringLiteral("errorid")).toInt(-1), c.errorid);
    const QString relurls = reply.value(QStringLiteral("relurls")).toString();
    // A refused upload must give a message and no address. The checks after it need a stored file.
    if (c.errorid != 0) {
        EXPECT_FALSE(reply.value(QStringLiteral("message")).toString().isEmpty());
        EXPECT_TRUE(relurls.isEmpty());
        return;
    }
    // relurls is relative, so it is joined to the server's base before fetching. Type and bytes
    // must match the upload.
    const Fetched stored = fetch(server->baseUrl() + relurls);
    EXPECT_EQ(stored.status, 200);
    EXPECT_EQ(stored.contentType, "image/png");
    EXPECT_EQ(stored.body, picture);

    // The address the upload answered is what the application then sends to the API.
    const QString session = logInDemoAccount();
    EXPECT_EQ(post(QStringLiteral("UserUpdateInfo"), { { QStringLiteral("se"), session }, { QStringLiteral("headImg"), relurls } }).errorcode(), 0);
    const Reply details = get(QStringLiteral("QueryUserInfoDetails"),
        { { QStringLiteral("se"), session }, { QStringLiteral("userId"), QString() }, { QStringLiteral("userInfoId"), QString() } });
    // The profile answers the head picture as an absolute address, base plus relurls, even though
    // only relurls was sent.
    EXPECT_EQ(details.datastr().toObject().value(QStringLiteral("headImg")).toString(), server->baseUrl() + relurls);
}

INSTANTIATE_TEST_SUITE_P(Tokens, DemoUploadTest,
    ::testing::Values(UploadCase{ "built-in token", {}, 0 }, UploadCase{ "wrong token", "0123456789abcdef0123456789abcdef", 2 }), RowNamed());

struct GeneratedPictureCase
{
    const char* name;
    const char* query;
    QSize size;
};

class DemoGeneratedPictureTest : public DemoServerTest, public ::testing::WithParamInterface<GeneratedPictureCase>
{
};

TEST_P(DemoGeneratedPictureTest, GeneratedPictureHasTheAskedSizeWithinBounds)
{
    const Fetched picture = fetch(server->baseUrl() + QLatin1String(GetParam().query));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(QImage::fromData(picture.body, "PNG").size(), GetParam().size);
}

// Sizes follow w and h. Without a query the picture is 300×300, and out of bounds w=99999 comes
// back as 2000 and h=-4 as 300.
INSTANTIATE_TEST_SUITE_P(Pictures, DemoGeneratedPictureTest,
    ::testing::Values(GeneratedPictureCase{ "star with size and text", "img/star/101.png?w=120&h=80&t=%E6%9E%97%E7%9F%A5%E5%A4%8F", { 120, 80 } },
        GeneratedPictureCase{ "trail at the default size", "img/trail/2001.png", { 300, 300 } },
        GeneratedPictureCase{ "advertisement for a screen height", "img/ad/9001-1136.png?w=750&h=1136", { 750, 1136 } },
        GeneratedPictureCase{ "cover clamped to the bounds", "img/cover/1.png?w=99999&h=-4", { 2000, 300 } }),
    RowNamed());

TEST_F(DemoServerTest, PicturesOutsideTheGeneratedKindsAreNotFound)
{
    // A ".." path, a kind in the wrong letter case, an unknown file under media/files and a bare
    // path must each answer 404.
    for (const char* missing : { "img/star/../../etc/passwd", "img/Star/1.png", "media/files/vevaravur/none.png", "nothing" })
        EXPECT_EQ(fetch(server->baseUrl() + QLatin1String(missing)).status, 404) << missing;
}

} // namespace
