#include "stars/records/StarModel.h"

#include <QJsonObject>

#include "platform/foundation/JsonText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t kFirstIdeograph = 0x4E00;
constexpr char16_t kLastIdeograph = 0x9FA5;

// The initial of a name's first UTF-16 unit: outside the common ideographs the unit's low eight
// bits (a Latin letter or digit gives itself; anything else gives whatever those bits spell, which
// the caller then files under "#" unless it is a letter).
//
// The common ideographs take their pinyin initial from the generated table of initials, which
// comes with the star directory's index; until that table is linked here they give no letter and
// such names fall under "#".
char initialOfUnit(char16_t unit)
{
    if (unit >= kFirstIdeograph && unit <= kLastIdeograph)
        return '\0';
    return char(unit & 0xFF);
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

StarModel StarModel::instanceFromDict(const QJsonValue& value)
{
    StarModel record;
    record.setAttributeFromDic(value);
    return record;
}

void StarModel::setAttributeFromDic(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    starInfoID = JsonText::describe(object, "starInfoId"_L1);
    starName = JsonText::asSent(object, "starName"_L1);
    headImgURL = JsonText::asSent(object, "headImg"_L1);
    attentionedCount = JsonText::describe(object, "attentionedCount"_L1);
    isAttention = JsonText::describe(object, "isAttention"_L1);
    trailCount = JsonText::describe(object, "trailCount"_L1);
    nameFirstLetter = letterForName(starName, isAttention);
}

QString StarModel::letterForName(const QString& starName, const QString& isAttention)
{
    // Followed stars form one group at the top of the directory whatever their names.
    if (JsonText::integerFromText(isAttention) == 1)
        return QString::fromUtf8(kFollowedGroup);
    const char initial = starName.isEmpty() ? '\0' : initialOfUnit(starName.front().unicode());
    if (!isAsciiLetter(initial))
        return QStringLiteral("#");
    return QString(QLatin1Char(initial)).toUpper();
}
