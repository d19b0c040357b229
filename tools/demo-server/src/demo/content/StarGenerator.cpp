/*
 * Builds a repeatable list of sample stars. A QRandomGenerator seeded with `seed` draws each
 * star's name, region, profession and follower count in a fixed order, so the same count, seed and
 * taken ids always give the same list. Ids count up from kFirstId and skip any id in `takenIds`.
 */
#include "demo/content/StarGenerator.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

const QStringList kSurnames = { "林", "苏", "顾", "沈", "陆", "许", "叶", "周", "唐", "韩", "温", "秦", "白", "江", "孟", "萧", "程", "贺",
    "安", "黎", "宋", "方", "乔", "夏", "邱", "蒋", "杜", "付", "尹", "钟", "柏", "凌", "欧阳", "南宫" };
const QStringList kGiven = { "知", "亦", "念", "清", "云", "南", "书", "景", "沐", "以", "若", "朗", "晚", "星", "一", "子", "嘉", "语", "思",
    "昕", "禾", "辰", "安", "深", "遥", "行", "晴", "宁", "溪", "月", "川", "野", "棠", "言", "舟", "岚", "歌", "然" };
const QStringList kLatinPrefixes = { "Ada", "Kiki", "Momo", "Leo", "Nana", "Yuki", "Jay", "Mia" };
const QStringList kProfessions = { "演员", "歌手", "主持人", "模特", "舞者" };
// Regions of the directory, weighted so that 全部 and 内地 are the longest lists.
const QStringList kAreas = { "1", "1", "1", "2", "2", "3", "3", "4", "5", "5" };

} // namespace

QList<StarRecord> StarGenerator::generate(int count, quint32 seed, const QSet<QString>& takenIds)
{
    QRandomGenerator random(seed);
    QList<StarRecord> stars;
    stars.reserve(count);
    // Ids are consecutive, and skipped ids draw no random numbers. With kFirstId 20001 and
    // takenIds {"20002"}, the records get 20001, 20003, 20004 and so on, and the n-th record still
    // gets the same name as it would without the gap.
    int nextId = kFirstId;
    // The loop stops after exactly `count` records. A count of 0 or less yields an empty list.
    while (stars.size() < count) {
        const QString id = QString::number(nextId++);
        if (takenIds.contains(id))
            continue;
        QString name = kSurnames.at(random.bounded(int(kSurnames.size()))) + kGiven.at(random.bounded(int(kGiven.size())));
        // Half the names get a second given character. Since a surname can itself be two
        // characters, names run from two to four characters before any prefix.
        if (random.bounded(2) == 1)
            name += kGiven.at(random.bounded(int(kGiven.size())));
        // Now and then a stage name that files under "#" or under its Latin letter.
        const int kind = random.bounded(40);
        // Each prefix has a 1 in 40 chance: kind 0 puts a digit in front and kind 1 puts a Latin
        // prefix in front.
        if (kind == 0)
            name = QString::number(random.bounded(10)) + name;
        else if (kind == 1)
            name = kLatinPrefixes.at(random.bounded(int(kLatinPrefixes.size()))) + name;
        // Members of a braced initializer are evaluated left to right, so region, profession and
        // fans are drawn in that order. Reordering them would change every later star for the same
        // seed. Fans fall in [50, 5000).
        stars << StarRecord{ id, name, kAreas.at(random.bounded(int(kAreas.size()))), kProfessions.at(random.bounded(int(kProfessions.size()))),
            int(random.bounded(50, 5000)) };
    }
    return stars;
}
