// Cost of filing a page of the star directory under its index letters, against the cost of copying
// the same names.
//
// The directory asks for up to 3,000 stars at a time and files every star under "A" to "Z", "#" or
// the followed heading. The letter is one table read, so grouping should cost a small multiple of
// handing the names on.
#include "content/stars/index/InitialLetters.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

constexpr int kStarCount = 3000;

// A small generator of our own, so that the names are the same on every machine and library.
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
    template<typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items)
    {
        return items[std::size_t(below(int(N)))];
    }

private:
    std::uint64_t m_state;
};

const std::array<const char*, 30> kSurnames = { "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何",
    "林", "罗", "高", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曾" };
const std::array<const char*, 30> kGiven = { "子", "梓", "欣", "浩", "宇", "涵", "轩", "雨", "晨", "一", "诗", "思", "佳", "嘉", "俊", "星", "河",
    "知", "夏", "亦", "辰", "念", "安", "清", "禾", "云", "深", "南", "书", "遥" };
const std::array<const char*, 12> kLatin
    = { "Eason", "angelababy", "Émilie", "Zoë", "Ólafur", "Jay", "Rain", "Ñora", "Kris", "BIGBANG", "élan", "Sofía" };
const std::array<const char*, 6> kOthers = { "5566", "F.I.R.", "+1乐队", "あゆみ", "#星", "1983" };

struct Star
{
    QString name;
    QString isAttention;
};

// Mostly Chinese names of two or three characters; a tenth in Latin letters, some with
// diacritics; a few that begin with a digit, a sign or kana; one star in ten followed.
QList<Star> starPage()
{
    Dice dice(20261212);
    QList<Star> stars;
    stars.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        QString name;
        const int kind = dice.below(100);
        if (kind < 85) {
            name = QString::fromUtf8(dice.pick(kSurnames)) + QString::fromUtf8(dice.pick(kGiven));
            if (dice.below(2) == 0)
                name += QString::fromUtf8(dice.pick(kGiven));
        } else if (kind < 95) {
            name = QString::fromUtf8(dice.pick(kLatin));
        } else {
            name = QString::fromUtf8(dice.pick(kOthers));
        }
        stars.append({ name, dice.below(10) == 0 ? QStringLiteral("1") : QStringLiteral("0") });
    }
    return stars;
}

void BM_StarNamesGroupedByIndexLetter(benchmark::State& state)
{
    const QList<Star> stars = starPage();
    for (auto _ : state) {
        QMap<QString, QStringList> sections;
        for (const Star& star : stars)
            sections[InitialLetters::nameFirstLetter(star.name, star.isAttention)].append(star.name);
        benchmark::DoNotOptimize(sections.size());
    }
    state.SetItemsProcessed(state.iterations() * kStarCount);
}

// The letters alone, to tell the lookup from the sections' bookkeeping.
void BM_StarNameIndexLettersOnly(benchmark::State& state)
{
    const QList<Star> stars = starPage();
    for (auto _ : state) {
        for (const Star& star : stars)
            benchmark::DoNotOptimize(InitialLetters::nameFirstLetter(star.name, star.isAttention).constData());
    }
    state.SetItemsProcessed(state.iterations() * kStarCount);
}

// The same grouping by the first Latin character of each name (decomposition for anything that is
// not an ideograph of the table).
void BM_StarNamesGroupedByFirstCharactor(benchmark::State& state)
{
    const QList<Star> stars = starPage();
    for (auto _ : state) {
        QMap<QString, QStringList> sections;
        for (const Star& star : stars)
            sections[InitialLetters::firstCharactor(star.name)].append(star.name);
        benchmark::DoNotOptimize(sections.size());
    }
    state.SetItemsProcessed(state.iterations() * kStarCount);
}

// The names handed on into one new list, as the grouping hands them into its sections.
void BM_StarNamesCopied(benchmark::State& state)
{
    const QList<Star> stars = starPage();
    for (auto _ : state) {
        QStringList names;
        for (const Star& star : stars)
            names.append(star.name);
        benchmark::DoNotOptimize(names.constData());
    }
    state.SetItemsProcessed(state.iterations() * kStarCount);
}

// Every name copied into text of its own.
void BM_StarNamesDeepCopied(benchmark::State& state)
{
    const QList<Star> stars = starPage();
    for (auto _ : state) {
        QStringList names;
        for (const Star& star : stars)
            names.append(QString(star.name.constData(), star.name.size()));
        benchmark::DoNotOptimize(names.constData());
    }
    state.SetItemsProcessed(state.iterations() * kStarCount);
}

BENCHMARK(BM_StarNamesGroupedByIndexLetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StarNameIndexLettersOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StarNamesGroupedByFirstCharactor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StarNamesCopied)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StarNamesDeepCopied)->Unit(benchmark::kMicrosecond);

} // namespace
