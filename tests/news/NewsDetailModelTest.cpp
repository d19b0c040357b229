// The news detail record: text forms, values as sent, and its three relations from every kind of
// value the server may put under their keys.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "news/records/NewsDetailModel.h"

TEST(NewsDetailModelTest, FillsTextsAndCountersAsTheServerSendsThem)
{
    // Numbers sent for the id and the count come out as text ("77", "12"). Markup in the title is
    // kept as sent.
    const NewsDetailModel model = NewsDetailModel::instanceFromDict(QJsonObject{ { "newsInfoId", 77 }, { "title", "标题<br/>" },
        { "linkUrl", "http://a/1.html" }, { "originalUrl", "http://b/1.html" }, { "scanCount", 12 }, { "publishTime", "2026-05-01 10:00" },
        { "isOriginal", 1 }, { "originalName", "编辑" }, { "newsSource", "来源" }, { "coverImg", "http://a/c.png" }, { "isCollect", "0" } });
    EXPECT_EQ(model.newsInfoID, "77");
    EXPECT_EQ(model.title, "标题<br/>");
    EXPECT_EQ(model.linkURL, "http://a/1.html");
    EXPECT_EQ(model.originalURL, "http://b/1.html");
    EXPECT_EQ(model.scanCount, "12");
    EXPECT_EQ(model.publishTime, "2026-05-01 10:00");
    // isOriginal sent as 1 reads as original, and isCollect sent as "0" reads as not collected.
    EXPECT_TRUE(model.isOriginalArticle());
    EXPECT_FALSE(model.isCollected());
    // A missing share address is the empty text; a missing count is "(null)".
    EXPECT_TRUE(model.shareURL.isEmpty());
    EXPECT_FALSE(model.shareURL.isNull());
    EXPECT_EQ(NewsDetailModel::instanceFromDict(QJsonObject{}).scanCount, "(null)");
    // A missing title stays a null text, unlike the share address, which becomes empty but not
    // null.
    EXPECT_TRUE(NewsDetailModel::instanceFromDict(QJsonObject{}).title.isNull());
}

// Each case writes the same value under all three relation keys, so all three relations must agree
// on whether they are present.
TEST(NewsDetailModelTest, ARelationIsThereOnlyForAnObjectOrAListWithSomethingInIt)
{
    struct Case
    {
        const char* what;
        QJsonValue value;
        bool present;
    };
    const Case cases[] = {
        { "an object", QJsonObject{ { "newsInfoId", "9" }, { "starTrailInfoId", "t9" }, { "actInfoId", "a9" } }, true },
        { "a list with something", QJsonArray{ 1 }, true },
        { "an empty object", QJsonObject{}, false },
        { "an empty list", QJsonArray{}, false },
        { "null", QJsonValue(QJsonValue::Null), false },
        { "a text", QJsonValue("t9"), false },
        { "a number", QJsonValue(9), false },
        { "nothing", QJsonValue(QJsonValue::Undefined), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject object{ { "newsInfoId", "1" } };
        // Undefined stands for leaving the keys out of the record entirely.
        if (!c.value.isUndefined()) {
            for (const char* key : { "relationStarTrail", "relationAct", "relationNews" })
                object.insert(QLatin1String(key), c.value);
        }
        const NewsDetailModel model = NewsDetailModel::instanceFromDict(object);
        EXPECT_EQ(model.relationStarTrail.has_value(), c.present);
        EXPECT_EQ(model.relationAct.has_value(), c.present);
        EXPECT_EQ(model.relationNews.has_value(), c.present);
        // An object fills each relation from its own id key in that one object.
        if (c.value.isObject() && c.present) {
            EXPECT_EQ(model.relationStarTrail->starTrailInfoID, "t9");
            EXPECT_EQ(model.relationAct->actInfoID, "a9");
            EXPECT_EQ(model.relationNews->newsInfoID, "9");
        }
        if (c.value.isArray() && c.present) {
            // A non-empty list gives a relation that is present but carries no id, since its
            // element is not an object.
            EXPECT_TRUE(model.relationNews->newsInfoID.isEmpty());
        }
    }
}

// A top-level list, text or null yields a record with every field left null and no relations.
TEST(NewsDetailModelTest, AnythingButAnObjectGivesAnEmptyRecord)
{
    for (const QJsonValue& value : { QJsonValue(QJsonArray{ 1, 2 }), QJsonValue("x"), QJsonValue(QJsonValue::Null) }) {
        const NewsDetailModel model = NewsDetailModel::instanceFromDict(value);
        EXPECT_TRUE(model.newsInfoID.isNull());
        EXPECT_TRUE(model.shareURL.isNull());
        EXPECT_FALSE(model.relationNews.has_value());
    }
}
