// The demo's city list gives the city picker several sections with the hot cities first.
#include "DemoServerTest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

// Every entry needs a tag and a name; there must be at least eight distinct tags and one hot city,
// and each hot city must also appear under another tag.
TEST_F(DemoServerTest, TheCityListHasHotCitiesAndSeveralLettersEachHotCityAlsoUnderItsLetter)
{
    const QJsonArray cities = get(QStringLiteral("QueryCities"), {}).datastr().toArray();
    QSet<QString> tags;
    QSet<QString> lettered;
    QStringList hot;
    for (const QJsonValue& value : cities) {
        const QJsonObject city = value.toObject();
        const QString tag = city.value(QStringLiteral("tag")).toString();
        const QString name = city.value(QStringLiteral("cityName")).toString();
        ASSERT_FALSE(tag.isEmpty());
        ASSERT_FALSE(name.isEmpty());
        tags << tag;
        // Hot-tagged entries fill hot and all others fill lettered, so the last loop looks for
        // each hot name only among the other sections.
        if (tag == QStringLiteral("热门城市"))
            hot << name;
        else
            lettered << name;
    }
    EXPECT_GE(tags.size(), 8);
    EXPECT_FALSE(hot.isEmpty());
    for (const QString& name : hot)
        EXPECT_TRUE(lettered.contains(name)) << name.toStdString();
}
