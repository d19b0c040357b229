// Cost of turning a trail-list reply into records, against the cost of parsing its JSON alone.
//
// The reply is what the trail lists receive for a long page: 1,000 star trails (about 600 KB) in
// the API's envelope. Parsing it is QJsonDocument's work; the records add the walk over the array
// and one StarTrailModel per element, every field read by JsonText's rules, as the list screens
// read them (ApiReply::recordsOf). The records should cost no more than half again the parse.
#include "content/trails/records/StarTrailModel.h"
#include "core/network/ApiReply.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>

namespace {

constexpr int kTrailCount = 1000;

// A small generator of our own, so that the reply is the same bytes on every machine and library.
class Dice
{
public:
    explicit Dice(std::uint64_t seed)
        : m_state(seed)
    {
    }
    // A whole number in [0, bound).
    int below(int bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % std::uint64_t(bound));
    }
    // True once in `n` throws.
    bool oneIn(int n) { return below(n) == 0; }
    template<typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items)
    {
        return items[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t m_state;
};

const std::array<const char*, 24> kStars = { "林知夏", "苏亦辰", "顾念安", "沈清禾", "陆云深", "许南星", "叶书遥", "周景行", "唐沐晴", "韩以宁",
    "温若溪", "秦朗月", "江晚吟", "程予安", "宋晚棠", "白鹿鸣", "言星河", "纪北辰", "夏知秋", "陈屿白", "纪云舒", "傅星河", "楚听澜", "孟繁星" };

struct Place
{
    const char* province;
    const char* city;
    const char* cityCode;
    const char* address;
    const char* latitude;
    const char* longitude;
};

const std::array<Place, 12> kPlaces = { {
    { "北京市", "北京市", "110100", "北京市朝阳区工人体育场", "39.9300", "116.4470" },
    { "上海市", "上海市", "310100", "上海梅赛德斯-奔驰文化中心", "31.1890", "121.4930" },
    { "四川省", "成都市", "510100", "春熙路", "30.6570", "104.0810" },
    { "浙江省", "金华市", "330700", "横店影视城秦王宫", "29.1525", "120.3210" },
    { "福建省", "厦门市", "350200", "厦门高崎国际机场", "24.5440", "118.1277" },
    { "浙江省", "杭州市", "330100", "杭州黄龙体育中心", "30.2680", "120.1280" },
    { "广东省", "珠海市", "440400", "珠海长隆海洋王国", "22.1000", "113.5330" },
    { "广东省", "广州市", "440100", "广州塔", "23.1065", "113.3245" },
    { "湖南省", "长沙市", "430100", "湖南国际会展中心", "28.1960", "113.0670" },
    { "江苏省", "南京市", "320100", "南京奥体中心体育馆", "32.0080", "118.7330" },
    { "湖北省", "武汉市", "420100", "武汉光谷国际网球中心", "30.4730", "114.4160" },
    { "陕西省", "西安市", "610100", "西安曲江国际会展中心", "34.2010", "108.9680" },
} };

const std::array<const char*, 8> kWorks = { "青屿", "长夜未央", "光年", "星光练习室", "南风知我意", "盛夏的回声", "云端之上", "星河漫游" };
const std::array<const char*, 8> kKinds = { "品牌活动", "剧组探班", "机场街拍", "巡回演唱会", "综艺录制", "粉丝见面会", "颁奖典礼", "杂志拍摄" };

const char* const kImageBase = "http://img.mirelo.cn/img/";

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString picture(const char* kind, const QString& seed, const QString& label, int width, int height)
{
    return QStringLiteral("%1%2/%3.png?w=%4&h=%5&t=%6")
        .arg(QLatin1String(kImageBase), QLatin1String(kind), seed)
        .arg(width)
        .arg(height)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(label)));
}

QString trailTitle(Dice& dice, int kind, const QString& star, const Place& place)
{
    const QString work = text(dice.pick(kWorks));
    const QString city = text(place.city);
    switch (kind) {
    case 0:
        return star + QStringLiteral("出席「") + work + QStringLiteral("」") + city + QStringLiteral("新品发布会");
    case 1:
        return star + QStringLiteral("《") + work + QStringLiteral("》") + city + QStringLiteral("拍摄");
    case 2:
        return star + text(place.address) + QStringLiteral("出发");
    case 3:
        return star + QStringLiteral("「") + work + QStringLiteral("」巡回演唱会") + city + QStringLiteral("站");
    case 4:
        return star + QStringLiteral("录制《") + work + QStringLiteral("》");
    case 5:
        return star + city + QStringLiteral("粉丝见面会");
    case 6:
        return star + QStringLiteral("出席") + work + QStringLiteral("颁奖典礼");
    default:
        return star + QStringLiteral("《") + work + QStringLiteral("》封面拍摄<br/>") + city + QStringLiteral("站");
    }
}

// One element of the list as the server sends it, with its loose typing: most counts are numbers
// and most flags texts, but an id now and then comes as a number, a flag as a truth value, and a
// few fields as null. The server also sends fields the list does not read.
QJsonObject trail(Dice& dice, int index)
{
    const QString id = QString::number(2001 + index);
    const int mainStar = dice.below(int(kStars.size()));
    const QString star = text(kStars[std::size_t(mainStar)]);
    QStringList names{ star };
    for (int more = dice.below(5); more > 0; --more)
        names << text(dice.pick(kStars));
    const Place& place = dice.pick(kPlaces);
    const int kind = dice.below(8);
    const QString holdTime = QStringLiteral("2016-%1-%2 %3:%4:00")
                                 .arg(1 + dice.below(12), 2, 10, QLatin1Char('0'))
                                 .arg(1 + dice.below(28), 2, 10, QLatin1Char('0'))
                                 .arg(8 + dice.below(13), 2, 10, QLatin1Char('0'))
                                 .arg(dice.below(4) * 15, 2, 10, QLatin1Char('0'));

    QJsonObject object;
    object.insert(QStringLiteral("starTrailInfoId"), dice.oneIn(10) ? QJsonValue(2001 + index) : QJsonValue(id));
    object.insert(QStringLiteral("title"), trailTitle(dice, kind, star, place));
    object.insert(QStringLiteral("viceTitle"), dice.oneIn(15) ? QJsonValue(QJsonValue::Null) : QJsonValue(text(kKinds[std::size_t(kind)])));
    object.insert(QStringLiteral("typeId"), QString::number(1 + kind));
    object.insert(QStringLiteral("starIds"), names.join(QLatin1Char(',')));
    object.insert(QStringLiteral("holdTime"), holdTime);
    object.insert(QStringLiteral("starId"), dice.oneIn(10) ? QJsonValue(101 + mainStar) : QJsonValue(QString::number(101 + mainStar)));
    object.insert(QStringLiteral("province"), text(place.province));
    object.insert(QStringLiteral("city"), text(place.city));
    object.insert(QStringLiteral("cityCode"), QLatin1String(place.cityCode));
    object.insert(QStringLiteral("address"), text(place.address));
    object.insert(QStringLiteral("latitude"), QLatin1String(place.latitude));
    object.insert(QStringLiteral("longitude"), QLatin1String(place.longitude));
    object.insert(QStringLiteral("headImg"),
        dice.oneIn(20) ? QJsonValue(QJsonValue::Null) : QJsonValue(picture("star", QString::number(101 + mainStar), star, 240, 240)));
    object.insert(QStringLiteral("img"), picture("trail", id, star, 216, 163));
    object.insert(QStringLiteral("collectStatus"), dice.oneIn(8) ? QJsonValue(dice.oneIn(2)) : QJsonValue(QString::number(dice.below(2))));
    object.insert(QStringLiteral("collectCount"), dice.oneIn(12) ? QJsonValue(QString::number(dice.below(5000))) : QJsonValue(dice.below(5000)));
    object.insert(QStringLiteral("isRec"), dice.oneIn(6) ? QJsonValue(dice.oneIn(3)) : QJsonValue(dice.oneIn(3) ? 1 : 0));
    return object;
}

// The whole reply, as bytes off the wire.
const QByteArray& trailReply()
{
    static const QByteArray reply = [] {
        Dice dice(20161105);
        QJsonArray trails;
        for (int i = 0; i < kTrailCount; ++i)
            trails.append(trail(dice, i));
        const QJsonObject envelope{ { QStringLiteral("errorcode"), 0 }, { QStringLiteral("errorid"), 0 }, { QStringLiteral("message"), QString() },
            { QStringLiteral("datastr"), trails } };
        return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    }();
    return reply;
}

// The records of a parsed reply, as a list screen builds them.
QList<StarTrailModel> recordsOf(const QJsonDocument& document)
{
    return ApiReply::recordsOf<StarTrailModel>(document.object().value(QLatin1String("datastr")).toArray());
}

// The CPU time this thread has used, in seconds.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The JSON parse alone: what any reader of the reply pays.
void BM_TrailReplyParse(benchmark::State& state)
{
    const QByteArray& reply = trailReply();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        benchmark::DoNotOptimize(document.isObject());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * reply.size());
    state.counters["reply_bytes"] = double(reply.size());
}

// How long the records of one reply stay in memory.
enum class Keeping {
    // As a list screen keeps them: until the next reply's records replace them.
    UntilTheNextReply,
    // Released at once, with the document.
    NotAtAll,
};

// The parse and the records, timed apart within each iteration on the thread's CPU clock, so
// that the ratio of the whole to the parse comes from the same runs and from this thread's work
// alone. Each side pays for freeing what it made: the parse side its document, the records side
// the records replaced (the parse benchmark above frees its document inside its loop too).
void replyToRecords(benchmark::State& state, Keeping keeping)
{
    const QByteArray& reply = trailReply();
    if (recordsOf(QJsonDocument::fromJson(reply)).size() != kTrailCount) {
        state.SkipWithError("the reply does not hold the expected trails");
        return;
    }
    double parse = 0;
    double build = 0;
    QList<StarTrailModel> shown;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        auto document = std::make_optional(QJsonDocument::fromJson(reply));
        const double parsed = threadCpuSeconds();
        QList<StarTrailModel> records = recordsOf(*document);
        benchmark::DoNotOptimize(records.constData());
        const double built = threadCpuSeconds();
        document.reset();
        const double freed = threadCpuSeconds();
        if (keeping == Keeping::UntilTheNextReply)
            shown = std::move(records);
        else
            records = {};
        const double replaced = threadCpuSeconds();
        parse += (parsed - start) + (freed - built);
        build += (built - parsed) + (replaced - freed);
    }
    const double runs = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * reply.size());
    state.counters["parse_cpu_ms"] = parse * 1e3 / runs;
    state.counters["build_cpu_ms"] = build * 1e3 / runs;
    state.counters["total_over_parse"] = (parse + build) / std::max(1e-12, parse);
}

void BM_TrailReplyRecords(benchmark::State& state) { replyToRecords(state, Keeping::UntilTheNextReply); }

// With nothing kept, every iteration frees all it allocated; glibc then gives the top of its heap
// back to the system and the next iteration takes fresh pages again, a cost that belongs to the
// allocator and the machine more than to the records.
void BM_TrailReplyRecordsReleased(benchmark::State& state) { replyToRecords(state, Keeping::NotAtAll); }

// The records alone from an already parsed document, for profiling the record code.
void BM_TrailRecordsFromDocument(benchmark::State& state)
{
    const QJsonDocument document = QJsonDocument::fromJson(trailReply());
    for (auto _ : state) {
        const QList<StarTrailModel> records = recordsOf(document);
        benchmark::DoNotOptimize(records.constData());
    }
}

BENCHMARK(BM_TrailReplyParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailReplyRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailReplyRecordsReleased)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailRecordsFromDocument)->Unit(benchmark::kMillisecond);

} // namespace
