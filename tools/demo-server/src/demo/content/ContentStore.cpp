/*
 * Loads the sample content from the data folder's JSON files into lists and lookup tables, then
 * answers lookups by id or code. load resets the store and reads the files in a fixed order: stars
 * and generated stars, then areas and filters, then trails, news, activities and lives. Those last
 * four resolve city codes against the areas already read and turn day offsets into moments
 * relative to `today`. A file that fails to open or parse adds one error line and yields an empty
 * object, so its part stays empty. Records without an id are dropped as they are read.
 */
#include "demo/content/ContentStore.h"

#include "demo/content/StarGenerator.h"

#include "demo/content/RelativeDates.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace {

// Reads a field as text whether the JSON holds a string or a number. The number 440100 becomes
// "440100" and 2.5 becomes "2.5", because 'g' with 15 digits drops trailing zeros. A missing key
// gives an empty string.
QString text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Accepts a number or a numeric string. A string that doesn't parse, such as "abc", gives
// `fallback`, and so does a missing key.
int number(const QJsonObject& object, const char* key, int fallback = 0)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString()) {
        bool ok = false;
        const int parsed = value.toString().toInt(&ok);
        return ok ? parsed : fallback;
    }
    return value.toInt(fallback);
}

// Reads a JSON array as strings and writes numbers as ints, so [12, "a"] gives "12" and "a". A
// value that is not an array gives an empty list.
QStringList texts(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& element : value.toArray())
        list << (element.isDouble() ? QString::number(element.toInt()) : element.toString());
    return list;
}

// Only a JSON number counts, so a missing key, a null or the string "3" all give nullopt.
// DateFilter reads nullopt as an open end of its window.
std::optional<int> optionalNumber(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? std::optional<int>(value.toInt()) : std::nullopt;
}

// Linear search that returns a pointer into `records`. The first match wins, and the pointer stays
// valid only while that list is unchanged.
template<typename Record>
const Record* findById(const QList<Record>& records, const QString& id)
{
    for (const Record& record : records) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

} // namespace

// Assigning a fresh store first clears the errors and content of any earlier load, so a second
// load doesn't duplicate records.
bool ContentStore::load(const QString& dataDir, const QDate& today)
{
    *this = ContentStore();
    loadStars(readFile(dataDir, QStringLiteral("stars.json")));
    // Must follow loadStars, because it builds the directory from m_stars.
    addGeneratedStars();
    // Areas come before trails, activities and lives, because those look up their city code in
    // m_cities while loading.
    loadAreas(readFile(dataDir, QStringLiteral("areas.json")));
    loadFilters(readFile(dataDir, QStringLiteral("filters.json")));
    loadTrails(readFile(dataDir, QStringLiteral("trails.json")), today);
    loadNews(readFile(dataDir, QStringLiteral("news.json")), today);
    loadActivities(readFile(dataDir, QStringLiteral("activities.json")), today);
    loadLives(readFile(dataDir, QStringLiteral("lives.json")), today);
    // These three files are kept as read, with no check on their contents; merchandise keeps only
    // its "items" array.
    m_recommendations = readFile(dataDir, QStringLiteral("recommendations.json"));
    m_appInfo = readFile(dataDir, QStringLiteral("app.json"));
    m_merchandise = readFile(dataDir, QStringLiteral("merchandise.json")).value(QStringLiteral("items")).toArray();
    // Each seed file holds an array under a key of its own name, so users.json is read under
    // "users". A missing file or key makes that seed an empty array when a getter reads it.
    for (const char* name : { "users", "comments", "tips", "keywords" }) {
        const QString key = QString::fromLatin1(name);
        m_seeds.insert(key, readFile(dataDir, key + QStringLiteral(".json")).value(key));
    }
    // Only the hand-made stars and the trails are required. Other files may fail and load still
    // succeeds, with their errors listed.
    return !m_trails.isEmpty() && !m_stars.isEmpty();
}

// Each failure adds "name: reason" to m_errors and returns an empty object, which every loader
// reads as no records.
QJsonObject ContentStore::readFile(const QString& dataDir, const QString& name)
{
    QFile file(QDir(dataDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        m_errors << QStringLiteral("%1: %2").arg(name, file.errorString());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON whose top level is an array or a scalar is also rejected. Its parse error is
    // NoError, so the message says "not an object" instead.
    if (!document.isObject()) {
        m_errors << QStringLiteral("%1: %2").arg(
            name, error.error == QJsonParseError::NoError ? QStringLiteral("not an object") : error.errorString());
        return {};
    }
    return document.object();
}

void ContentStore::loadStars(const QJsonObject& document)
{
    for (const QJsonValue& value : document.value(QStringLiteral("stars")).toArray()) {
        const QJsonObject object = value.toObject();
        StarRecord star{ text(object, "starInfoId"), text(object, "starName"), text(object, "area"), text(object, "profession"),
            number(object, "fans") };
        // A star without an id or a name is skipped; a missing fans count becomes 0.
        if (!star.id.isEmpty() && !star.name.isEmpty())
            m_stars << star;
    }
}

void ContentStore::loadAreas(const QJsonObject& document)
{
    for (const QJsonValue& value : document.value(QStringLiteral("provinces")).toArray()) {
        const QJsonObject object = value.toObject();
        AreaProvince province{ text(object, "areaProvinceId"), text(object, "provinceCode"), text(object, "provinceName"), {} };
        for (const QJsonValue& cityValue : object.value(QStringLiteral("cities")).toArray()) {
            const QJsonObject cityObject = cityValue.toObject();
            // Each city copies its province's id, code and name, so a city found through m_cities
            // alone still knows its province.
            AreaCity city{ text(cityObject, "areaCityId"), text(cityObject, "cityName"), province.id, province.code, province.name };
            if (city.id.isEmpty())
                continue;
            province.cities << city;
            // A repeated city id replaces the earlier entry here, although both stay in their
            // provinces' lists. Cities of a province dropped for lacking a code still stay in
            // m_cities.
            m_cities.insert(city.id, city);
        }
        if (!province.code.isEmpty())
            m_provinces << province;
    }
}

void ContentStore::loadFilters(const QJsonObject& document)
{
    for (const QJsonValue& value : document.value(QStringLiteral("categories")).toArray()) {
        const QJsonObject object = value.toObject();
        // Categories are stored as {typeId, typeName} strings, so a numeric id in the file becomes
        // text.
        m_categories.append(
            QJsonObject{ { QStringLiteral("typeId"), text(object, "typeId") }, { QStringLiteral("typeName"), text(object, "typeName") } });
    }
    for (const QJsonValue& value : document.value(QStringLiteral("dates")).toArray()) {
        const QJsonObject object = value.toObject();
        m_dateFilters << DateFilter{ text(object, "dateId"), text(object, "dateName"), optionalNumber(object, "fromDay"),
            optionalNumber(object, "toDay") };
    }
    // A missing "special" object leaves both ids empty, and TrailQuery then treats no category as
    // recommended or hot.
    const QJsonObject special = document.value(QStringLiteral("special")).toObject();
    m_recommendedTypeId = text(special, "recommendedTypeId");
    m_hotTypeId = text(special, "hotTypeId");
}

void ContentStore::loadTrails(const QJsonObject& document, const QDate& today)
{
    for (const QJsonValue& value : document.value(QStringLiteral("trails")).toArray()) {
        const QJsonObject object = value.toObject();
        TrailRecord trail;
        trail.id = text(object, "starTrailInfoId");
        trail.title = text(object, "title");
        trail.viceTitle = text(object, "viceTitle");
        trail.typeId = text(object, "typeId");
        trail.starIds = texts(object.value(QStringLiteral("starIds")));
        trail.cityCode = text(object, "cityCode");
        // An unknown city code leaves the names and provinceCode empty, so such a trail never
        // passes a province filter.
        if (const AreaCity* place = city(trail.cityCode)) {
            trail.cityName = place->name;
            trail.provinceCode = place->provinceCode;
            trail.provinceName = place->provinceName;
        }
        trail.address = text(object, "address");
        trail.latitude = text(object, "latitude");
        trail.longitude = text(object, "longitude");
        // Day -1 and time "19:30" give yesterday at 19:30 China time; a missing day is 0, which is
        // today.
        trail.start = RelativeDates::at(today, number(object, "day"), text(object, "time"));
        // The duration in hours defaults to 2 and is at least 1. A missing field ends the trail 2
        // h after its start, and 0 or a negative value ends it 1 h after. The product is computed
        // in 64 bits. This end decides when TrailQuery counts the trail as over.
        trail.end = trail.start.addSecs(3600LL * qMax(1, number(object, "durationHours", 2)));
        trail.baseCollectCount = number(object, "collectCount");
        trail.isRec = number(object, "isRec") != 0;
        trail.synopsis = text(object, "synopsisInfo");
        trail.finderUserId = text(object, "finderUserId");
        trail.finderAwardPoint = number(object, "finderAwardPoint");
        trail.channels = object.value(QStringLiteral("channels")).toArray();
        // Repeated ids are all kept, but trail() finds only the first.
        if (!trail.id.isEmpty())
            m_trails << trail;
    }
}

void ContentStore::loadNews(const QJsonObject& document, const QDate& today)
{
    for (const QJsonValue& value : document.value(QStringLiteral("channels")).toArray()) {
        const QJsonObject object = value.toObject();
        // Channels are kept even without an id, while news items without one are dropped below.
        m_newsChannels << NewsChannel{ text(object, "newsTypeId"), text(object, "newsTypeName"), number(object, "isRecommend") != 0 };
    }
    for (const QJsonValue& value : document.value(QStringLiteral("news")).toArray()) {
        const QJsonObject object = value.toObject();
        NewsRecord item;
        item.id = text(object, "newsInfoId");
        item.title = text(object, "title");
        item.typeId = text(object, "newsTypeId");
        item.scanCount = number(object, "scanCount");
        item.isOriginal = number(object, "isOriginal") != 0;
        item.originalName = text(object, "originalName");
        item.source = text(object, "newsSource");
        item.published = RelativeDates::at(today, number(object, "day"), text(object, "time"));
        item.starIds = texts(object.value(QStringLiteral("starIds")));
        item.starTrailId = text(object, "starTrailId");
        item.summary = text(object, "summary");
        item.actBeginTime = text(object, "actBeginTime");
        item.town = text(object, "town");
        if (!item.id.isEmpty())
            m_news << item;
    }
}

void ContentStore::loadActivities(const QJsonObject& document, const QDate& today)
{
    for (const QJsonValue& value : document.value(QStringLiteral("activities")).toArray()) {
        const QJsonObject object = value.toObject();
        ActivityRecord activity;
        activity.id = text(object, "actInfoId");
        activity.title = text(object, "title");
        // Only the city and province names are kept; an unknown code leaves both empty.
        if (const AreaCity* place = city(text(object, "cityCode"))) {
            activity.cityName = place->name;
            activity.provinceName = place->provinceName;
        }
        activity.actInfoType = number(object, "actInfoType");
        activity.isFee = number(object, "isFee");
        activity.rmb = text(object, "rmb");
        activity.point = number(object, "point");
        activity.baseCollectCount = number(object, "collectCount");
        activity.begin = RelativeDates::at(today, number(object, "day"), text(object, "time"));
        activity.starIds = texts(object.value(QStringLiteral("starIds")));
        activity.starTrailId = text(object, "starTrailId");
        activity.channels = object.value(QStringLiteral("channels")).toArray();
        // Terms an activity of the sample leaves out are the common ones: a ticket, twenty places,
        // five an order, and the contact details its kind of join needs.
        activity.goods = object.contains(QStringLiteral("goods")) ? text(object, "goods") : QStringLiteral("入场券");
        // contains is tested instead of relying on number's fallback, so an explicit 0 in the file
        // stays 0 instead of becoming the default.
        activity.goodsNum = object.contains(QStringLiteral("goodsNum")) ? number(object, "goodsNum") : 20;
        activity.goodsLimit = object.contains(QStringLiteral("goodsLimit")) ? number(object, "goodsLimit") : 5;
        static const QString kOptionMaps[] = { QStringLiteral("real_name,phone"), QStringLiteral("real_name-姓名,phone-手机,address-收货地址"),
            QStringLiteral("real_name,phone,card_id-身份证号") };
        // The default contact fields follow isFee clamped into 0..2. For example, isFee 1 picks
        // the second entry, and an out-of-range 5 or -1 picks the third or the first.
        activity.optionMap = object.contains(QStringLiteral("optionMap")) ? text(object, "optionMap") : kOptionMaps[std::clamp(activity.isFee, 0, 2)];
        activity.town = text(object, "town");
        activity.address = text(object, "address");
        activity.longitude = text(object, "longitude");
        activity.latitude = text(object, "latitude");
        activity.joinTypeDescribe = text(object, "joinTypeDescribe");
        activity.memo = text(object, "memo");
        activity.sponsor = text(object, "sponsor");
        activity.winnerIds = texts(object.value(QStringLiteral("winnerIds")));
        activity.salesStatus = number(object, "salesStatus");
        activity.joinOpensInDays = number(object, "joinOpensInDays");
        activity.joinedUserIds = texts(object.value(QStringLiteral("joinedUserIds")));
        if (!activity.id.isEmpty())
            m_activities << activity;
    }
}

void ContentStore::loadLives(const QJsonObject& document, const QDate& today)
{
    for (const QJsonValue& value : document.value(QStringLiteral("lives")).toArray()) {
        const QJsonObject object = value.toObject();
        LiveRecord live;
        live.id = text(object, "liveInfoId");
        live.title = text(object, "title");
        live.type = number(object, "type");
        if (const AreaCity* place = city(text(object, "cityCode")))
            live.cityName = place->name;
        live.start = RelativeDates::at(today, number(object, "day"), text(object, "time"));
        live.starTrailId = text(object, "starTrailInfoId");
        live.baseFlowers = number(object, "countFlower");
        live.starIds = texts(object.value(QStringLiteral("starIds")));
        // overdue must be a JSON boolean; a 1 or the string "true" reads as false.
        live.overdue = object.value(QStringLiteral("overdue")).toBool();
        live.anchorUserId = text(object, "anchorUserId");
        if (!live.id.isEmpty())
            m_lives << live;
    }
}

const StarRecord* ContentStore::star(const QString& id) const
{
    // Goes through m_starIndex, so generated stars are found as well as hand-made ones. The
    // pointer stays valid until the next load.
    const auto found = m_starIndex.constFind(id);
    return found == m_starIndex.constEnd() ? nullptr : &m_directoryStars.at(*found);
}

void ContentStore::addGeneratedStars()
{
    QSet<QString> taken;
    for (const StarRecord& star : std::as_const(m_stars))
        taken.insert(star.id);
    // Hand-made stars come first, so their positions here match those in m_stars. Their ids are
    // passed to the generator as taken.
    m_directoryStars = m_stars + StarGenerator::generate(StarGenerator::kDefaultCount, StarGenerator::kDefaultSeed, taken);
    m_starIndex.clear();
    // The first star of an id wins, as the hand-made list was always read.
    for (qsizetype i = 0; i < m_directoryStars.size(); ++i) {
        if (!m_starIndex.contains(m_directoryStars.at(i).id))
            m_starIndex.insert(m_directoryStars.at(i).id, i);
    }
}

const AreaProvince* ContentStore::province(const QString& code) const
{
    // Linear search by province code; gives nullptr when no province matches.
    for (const AreaProvince& province : m_provinces) {
        if (province.code == code)
            return &province;
    }
    return nullptr;
}

const AreaCity* ContentStore::city(const QString& code) const
{
    // Keyed by city id; the returned pointer refers into m_cities and lasts until the next load.
    const auto found = m_cities.constFind(code);
    return found == m_cities.cend() ? nullptr : &found.value();
}

const TrailRecord* ContentStore::trail(const QString& id) const { return findById(m_trails, id); }

const DateFilter* ContentStore::dateFilter(const QString& id) const { return findById(m_dateFilters, id); }

QString ContentStore::categoryName(const QString& typeId) const
{
    // Gives the first matching name, or an empty string for an unlisted typeId.
    for (const QJsonValue& value : m_categories) {
        if (value.toObject().value(QStringLiteral("typeId")).toString() == typeId)
            return value.toObject().value(QStringLiteral("typeName")).toString();
    }
    return {};
}

QString ContentStore::newsChannelName(const QString& typeId) const
{
    // Gives the first channel with that id, or an empty name when none matches.
    for (const NewsChannel& channel : m_newsChannels) {
        if (channel.id == typeId)
            return channel.name;
    }
    return {};
}

const NewsRecord* ContentStore::newsItem(const QString& id) const { return findById(m_news, id); }

const ActivityRecord* ContentStore::activity(const QString& id) const { return findById(m_activities, id); }

const LiveRecord* ContentStore::live(const QString& id) const { return findById(m_lives, id); }
