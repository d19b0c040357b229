/*
 * Answers the city picker's list from a fixed table, in table order, giving each entry's group tag
 * and city name; no store is consulted.
 */
#include "demo/actions/CityActions.h"

#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// One row of the list: the group tag it is shown under and the city's name, both UTF-8 literals
// converted on each request.
struct City
{
    const char* tag;
    const char* name;
};

// A hot city is listed again under its letter, as the city list has always done.
constexpr City kCities[] = {
    { "热门城市", "北京" },
    { "热门城市", "上海" },
    { "热门城市", "广州" },
    { "热门城市", "深圳" },
    { "热门城市", "杭州" },
    { "热门城市", "成都" },
    { "A", "安庆" },
    { "A", "鞍山" },
    { "B", "北京" },
    { "B", "保定" },
    { "B", "包头" },
    { "C", "成都" },
    { "C", "重庆" },
    { "C", "长沙" },
    { "C", "长春" },
    { "D", "大连" },
    { "D", "东莞" },
    { "F", "福州" },
    { "F", "佛山" },
    { "G", "广州" },
    { "G", "贵阳" },
    { "H", "杭州" },
    { "H", "合肥" },
    { "H", "哈尔滨" },
    { "J", "济南" },
    { "K", "昆明" },
    { "L", "兰州" },
    { "N", "南京" },
    { "N", "宁波" },
    { "Q", "青岛" },
    { "S", "上海" },
    { "S", "深圳" },
    { "S", "沈阳" },
    { "T", "天津" },
    { "W", "武汉" },
    { "X", "西安" },
    { "X", "厦门" },
    { "X", "香港特别行政区" },
    { "Z", "郑州" },
    { "Z", "珠海" },
};

} // namespace

void CityActions::registerIn(ApiRouter& router, const DemoContext&)
{
    // The context is not captured, so every caller gets the same reply, signed in or not.
    router.add(QStringLiteral("QueryCities"), [](const ApiCall&) {
        QJsonArray cities;
        for (const City& city : kCities)
            cities.append(
                QJsonObject{ { QStringLiteral("tag"), QString::fromUtf8(city.tag) }, { QStringLiteral("cityName"), QString::fromUtf8(city.name) } });
        return Envelope::ok(cities);
    });
}
