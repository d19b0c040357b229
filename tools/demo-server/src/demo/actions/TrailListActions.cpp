/*
 * Registers the trail list screen's filter sources and its trail lists on the router. The filters
 * are dates, categories, provinces and cities that have trails, and the hot cities. The lists are
 * the filtered list, the home screen's recommended list with its total, the most collected coming
 * trails, the next trip of a followed star and a user's collected trails. Filtering and ordering
 * go through TrailQuery, with collect counts taken from RecordJson through collectCounter, and
 * pages go through trailPage.
 */
#include "demo/actions/TrailListActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/actions/TrailQuery.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/InteractionStore.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// How many cities the hot city list offers at most.
constexpr int kHotCityCount = 8;

QJsonObject cityJson(const AreaCity& city)
{
    return { { QStringLiteral("areaCityId"), city.id }, { QStringLiteral("areaProvinceId"), city.provinceId },
        { QStringLiteral("cityName"), city.name }, { QStringLiteral("remark"), QString() } };
}

// A city is matched to trails by its id against the trail's city code.
bool hasTrails(const ContentStore& content, const AreaCity& city)
{
    const QList<TrailRecord>& trails = content.trails();
    return std::any_of(trails.cbegin(), trails.cend(), [&city](const TrailRecord& trail) { return trail.cityCode == city.id; });
}

// Renders one page of trails as JSON marked for the asking user.
QJsonArray trailPage(const DemoContext& context, const QList<TrailRecord>& trails, const ApiCall& call)
{
    const RecordJson json(context);
    QJsonArray list;
    for (const TrailRecord& trail : PageWindow::from(call).apply(trails))
        list.append(json.trail(trail, call.userId));
    return list;
}

// Builds the callback TrailQuery uses to rank by collects; each call makes a fresh RecordJson over
// the captured context.
TrailQuery::CollectCount collectCounter(const DemoContext& context)
{
    return [context](const TrailRecord& trail) { return RecordJson(context).trailCollectCount(trail); };
}

void registerFilters(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarTrailDateList"), [context](const ApiCall&) {
        QJsonArray dates;
        for (const DateFilter& filter : context.content.dateFilters())
            dates.append(QJsonObject{ { QStringLiteral("dateId"), filter.id }, { QStringLiteral("dateName"), filter.name } });
        return Envelope::ok(dates);
    });

    router.add(QStringLiteral("QueryStarTrailTypeList"), [context](const ApiCall&) { return Envelope::ok(context.content.categories()); });

    // Only provinces and cities with trails are offered, so every choice shows something.
    router.add(QStringLiteral("QueryProvinceLimitList"), [context](const ApiCall&) {
        QJsonArray provinces;
        for (const AreaProvince& province : context.content.provinces()) {
            const auto offered = [&](const AreaCity& city) { return hasTrails(context.content, city); };
            // A province with no city that has trails is skipped.
            if (std::none_of(province.cities.cbegin(), province.cities.cend(), offered))
                continue;
            provinces.append(QJsonObject{ { QStringLiteral("areaProvinceId"), province.id }, { QStringLiteral("provinceCode"), province.code },
                { QStringLiteral("provinceName"), province.name } });
        }
        return Envelope::ok(provinces);
    });

    router.add(QStringLiteral("QueryCityLimitList"), [context](const ApiCall& call) {
        QJsonArray cities;
        // An unknown province code gives an empty city list.
        if (const AreaProvince* province = context.content.province(call.param(QStringLiteral("provinceCode")))) {
            for (const AreaCity& city : province->cities) {
                if (hasTrails(context.content, city))
                    cities.append(cityJson(city));
            }
        }
        return Envelope::ok(cities);
    });

    router.add(QStringLiteral("QueryStarTrailHotCityList"), [context](const ApiCall&) {
        QHash<QString, int> counts;
        QStringList order;
        for (const TrailRecord& trail : context.content.trails()) {
            // Codes are noted in the order first seen, so ties keep that order after the stable
            // sort.
            if (!counts.contains(trail.cityCode))
                order << trail.cityCode;
            ++counts[trail.cityCode];
        }
        // Example: trails in cities A, B, A, C give counts 2, 1, 1 and the order A, B, C.
        std::stable_sort(order.begin(), order.end(), [&counts](const QString& a, const QString& b) { return counts[a] > counts[b]; });
        QJsonArray cities;
        // Only the first eight codes are taken; codes with no known city are dropped, so fewer may
        // come back.
        for (const QString& code : order.mid(0, kHotCityCount)) {
            if (const AreaCity* city = context.content.city(code))
                cities.append(cityJson(*city));
        }
        return Envelope::ok(cities);
    });
}

void registerLists(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("QueryStarTrailList"), [context](const ApiCall& call) {
        // The four filters are category, date, city and province; an empty parameter leaves that
        // filter open.
        const TrailQuery::Filter filter{ call.param(QStringLiteral("typeId")), call.param(QStringLiteral("dateId")),
            call.param(QStringLiteral("cityCode")), call.param(QStringLiteral("provinceCode")) };
        return Envelope::ok(trailPage(context, TrailQuery::select(context.content, filter, collectCounter(context)), call));
    });

    // The home screen's today section: a page, and beside it how many there are in all.
    router.add(QStringLiteral("QueryTodayRecStarTrailList"), [context](const ApiCall& call) {
        // Only the recommended category, with no date or place filter.
        const TrailQuery::Filter filter{ context.content.recommendedTypeId(), {}, {}, {} };
        const QList<TrailRecord> today = TrailQuery::select(context.content, filter, collectCounter(context));
        // The count is of every matching trail, not of the page.
        return Envelope::ok(trailPage(context, today, call), QJsonObject{ { QStringLiteral("count"), int(today.size()) } });
    });

    // Coming trails ranked by collect count; the same handler serves both actions.
    const auto hottest = [context](const ApiCall& call) {
        QList<TrailRecord> coming;
        for (const TrailRecord& trail : context.content.trails()) {
            if (!TrailQuery::isOver(trail))
                coming << trail;
        }
        TrailQuery::sortByCollects(coming, collectCounter(context));
        return Envelope::ok(trailPage(context, coming, call));
    };
    router.add(QStringLiteral("QueryHeatStarTrailList"), hottest);
    router.add(QStringLiteral("QueryHotSearchStarTrailList"), hottest);

    // The next trip of a star the user follows; an empty object when there is none.
    router.add(QStringLiteral("QueryLatestStarJourneyByUser"), [context](const ApiCall& call) {
        const QStringList followed = context.interactions.followedStars(call.userId);
        QList<TrailRecord> coming;
        for (const TrailRecord& trail : context.content.trails()) {
            const bool ofFollowed
                = std::any_of(trail.starIds.cbegin(), trail.starIds.cend(), [&](const QString& id) { return followed.contains(id); });
            if (ofFollowed && !TrailQuery::isOver(trail))
                coming << trail;
        }
        TrailQuery::sortForList(coming);
        // The first in list order after sorting; an empty object when no coming trail matches.
        return Envelope::ok(coming.isEmpty() ? QJsonObject() : RecordJson(context).trail(coming.first(), call.userId));
    });

    router.add(QStringLiteral("QueryUserCollectStarTrail"), [context](const ApiCall& call) {
        // Without a userId parameter the asker's own collection is shown, which then needs a
        // session.
        const QString owner = call.param(QStringLiteral("userId")).isEmpty() ? call.userId : call.param(QStringLiteral("userId"));
        if (owner.isEmpty())
            return Envelope::expired(QStringLiteral("请先登录"));
        QList<TrailRecord> collected;
        // Collection kind "1" holds trail ids here; ids of trails no longer in the content are
        // skipped.
        for (const QString& id : context.interactions.collectedIds(owner, QStringLiteral("1"))) {
            if (const TrailRecord* trail = context.content.trail(id))
                collected << *trail;
        }
        return Envelope::ok(trailPage(context, collected, call));
    });
}

} // namespace

void TrailListActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    registerFilters(router, context);
    registerLists(router, context);
}
