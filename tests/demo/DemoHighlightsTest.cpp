// The demo's highlights: pages of 18 over more than two pages for a few trails and activities;
// every third one a video naming one of the demo's clips, and pictures the server draws.
#include "DemoServerTest.h"

#include "demo/media/StreamStore.h"

#include <QImage>
#include <QJsonArray>

TEST_F(DemoServerTest, HighlightsPageByEighteenWithPicturesAndVideos)
{
    struct Case
    {
        QString action;
        QString idKey;
        QString id;
        QList<int> pages; // items on the pages from 0, 18, 36, 54
    };
    const Case cases[] = {
        { QStringLiteral("QueryStarTrailMultimediaList"), QStringLiteral("starTrailInfo"), QStringLiteral("2043"), { 18, 18, 4, 0 } },
        { QStringLiteral("QueryActMultimediaList"), QStringLiteral("actId"), QStringLiteral("3001"), { 18, 18, 4, 0 } },
        { QStringLiteral("QueryStarTrailMultimediaList"), QStringLiteral("starTrailInfo"), QStringLiteral("no-such-trail"), { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        QStringList seen;
        for (int page = 0; page < c.pages.size(); ++page) {
            const Reply reply = get(c.action, { { c.idKey, c.id }, { "startRow", QString::number(18 * page) }, { "pageSize", "18" } });
            ASSERT_EQ(reply.errorcode(), 0);
            const QJsonArray items = reply.datastr().toArray();
            EXPECT_EQ(items.size(), c.pages.at(page)) << page;
            for (const QJsonValue& value : items) {
                const QJsonObject item = value.toObject();
                seen << item.value("unionId").toString();
                const bool video = !item.value("unionType").toBool();
                EXPECT_EQ(item.value("video").toString().isEmpty(), !video);
                EXPECT_TRUE(item.value("img").toString().startsWith(QLatin1String("http://")));
            }
        }
        seen.removeDuplicates();
        int total = 0;
        for (const int count : c.pages)
            total += count;
        EXPECT_EQ(seen.size(), total);
    }
}

TEST_F(DemoServerTest, AHighlightVideoNamesADemoClipAndItsPictureIsServed)
{
    const Reply reply = get(QStringLiteral("QueryStarTrailMultimediaList"), { { "starTrailInfo", "2043" }, { "startRow", "0" }, { "pageSize", "3" } });
    const QJsonObject video = reply.datastr().toArray().at(2).toObject();
    ASSERT_FALSE(video.value("unionType").toBool());
    // One of the clips under /streams/ (served once the streams are made: DemoStreamsTest).
    EXPECT_TRUE(video.value("video").toString().endsWith(QStringLiteral("streams/") + StreamStore::highlight(1)));
    const Fetched picture = fetch(video.value("img").toString());
    EXPECT_EQ(picture.status, 200);
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());
}
