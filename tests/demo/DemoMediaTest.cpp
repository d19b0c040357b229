#include "DemoServerTest.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include "core/network/NetworkManager.h"

namespace {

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

} // namespace

TEST_F(DemoServerTest, UploadTakesOnlyTheConfiguredTokenAndServesTheFileBack)
{
    struct Case
    {
        const char* name;
        QByteArray tokenVariable;  // what the application is configured with; empty = its built-in token
        int errorid;
    };
    const Case cases[] = { { "built-in token", {}, 0 }, { "wrong token", "0123456789abcdef0123456789abcdef", 2 } };
    const QByteArray picture = smallPng();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("MIRELO_UPLOAD_TOKEN", c.tokenVariable);
        bool done = false;
        QJsonObject reply;
        NetworkManager::uploadRequestForUserHeadWithImg(picture, [&](const ApiReply& answer) {
            done = true;
            reply = answer.envelope();
        }, [&](const HttpError& error) {
            done = true;
            ADD_FAILURE() << error.description.toStdString();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        EXPECT_EQ(reply.value(QStringLiteral("errorid")).toInt(-1), c.errorid);
        const QString relurls = reply.value(QStringLiteral("relurls")).toString();
        if (c.errorid != 0) {
            EXPECT_FALSE(reply.value(QStringLiteral("message")).toString().isEmpty());
            EXPECT_TRUE(relurls.isEmpty());
            continue;
        }
        const Fetched stored = fetch(server->baseUrl() + relurls);
        EXPECT_EQ(stored.status, 200);
        EXPECT_EQ(stored.contentType, "image/png");
        EXPECT_EQ(stored.body, picture);

        // The address the upload answered is what the application then sends to the API.
        const QString session = logInDemoAccount();
        EXPECT_EQ(post(QStringLiteral("UserUpdateInfo"), { { QStringLiteral("se"), session }, { QStringLiteral("headImg"), relurls } }).errorcode(), 0);
        const Reply details = get(QStringLiteral("QueryUserInfoDetails"), { { QStringLiteral("se"), session }, { QStringLiteral("userId"), QString() },
                                                                            { QStringLiteral("userInfoId"), QString() } });
        EXPECT_EQ(details.datastr().toObject().value(QStringLiteral("headImg")).toString(), server->baseUrl() + relurls);
    }
    qunsetenv("MIRELO_UPLOAD_TOKEN");
}

TEST_F(DemoServerTest, GeneratedPicturesHaveTheAskedSizeWithinBounds)
{
    struct Case
    {
        const char* query;
        QSize size;
    };
    const Case cases[] = {
        { "img/star/101.png?w=120&h=80&t=%E6%9E%97%E7%9F%A5%E5%A4%8F", { 120, 80 } },
        { "img/trail/2001.png", { 300, 300 } },
        { "img/ad/9001-1136.png?w=750&h=1136", { 750, 1136 } },
        { "img/cover/1.png?w=99999&h=-4", { 2000, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Fetched picture = fetch(server->baseUrl() + QLatin1String(c.query));
        EXPECT_EQ(picture.status, 200);
        EXPECT_EQ(QImage::fromData(picture.body, "PNG").size(), c.size);
    }
    for (const char* missing : { "img/star/../../etc/passwd", "img/Star/1.png", "media/files/vevaravur/none.png", "nothing" })
        EXPECT_EQ(fetch(server->baseUrl() + QLatin1String(missing)).status, 404) << missing;
}
