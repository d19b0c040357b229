// The star, directory star, follow-list and highlight records read from the star lists, the follow lists and the
// highlight lists: the document itself, each element of a list and each member of an object go
// through every reader. Anything
// but an object gives an empty record; an object always gives the id texts ("(null)" when a key
// is missing) and a star one of the group headings, the same heading the star's name and follow
// flag give read alone.
#include "content/stars/index/InitialLetters.h"
#include "content/stars/records/AllStarModel.h"
#include "content/stars/records/HighlightsModel.h"
#include "content/stars/records/MyStarModel.h"
#include "content/stars/records/StarModel.h"
#include "platform/foundation/JsonText.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isGroupHeading(const QString& heading)
{
    if (heading == InitialLetters::followedGroup() || heading == QLatin1String("#"))
        return true;
    return heading.size() == 1 && heading.front() >= QLatin1Char('A') && heading.front() <= QLatin1Char('Z');
}

void readStar(const QJsonValue& value)
{
    const StarModel star = StarModel::instanceFromDict(value);
    // The directory files a list by the heading alone and reads the records later.
    if (StarModel::headingOf(value) != star.nameFirstLetter)
        FuzzSupport::fail("a star's heading read alone is not its record's");
    if (!value.isObject()) {
        if (!(star == StarModel{}))
            FuzzSupport::fail("a value that is not an object filled a star");
        return;
    }
    if (star.starInfoID.isNull() || star.attentionedCount.isNull() || star.isAttention.isNull() || star.trailCount.isNull())
        FuzzSupport::fail("an object left a star's id or count without text");
    if (!isGroupHeading(star.nameFirstLetter))
        FuzzSupport::fail("a star fell under no group heading");
}

void readHighlight(const QJsonValue& value)
{
    const HighlightsModel highlight = HighlightsModel::instanceFromDict(value);
    if (!value.isObject()) {
        if (!(highlight == HighlightsModel{}))
            FuzzSupport::fail("a value that is not an object filled a highlight");
        return;
    }
    if (highlight.unionID.isNull() || highlight.itemID.isNull() || highlight.isPlay.isNull())
        FuzzSupport::fail("an object left a highlight's ids without text");
    highlight.isPicture();
}

void readFollowEntry(const QJsonValue& value)
{
    const MyStarModel entry = MyStarModel::instanceFromDic(value);
    if (!value.isObject()) {
        if (!(entry == MyStarModel{}))
            FuzzSupport::fail("a value that is not an object filled a follow-list entry");
        return;
    }
    if (entry.isAttention.isNull() || entry.ifMyAttention.isNull() || entry.starInfoId.isNull() || entry.notHiden)
        FuzzSupport::fail("an object left a follow-list entry's flags without text or marked it");
    MyStarModel::followFlag(entry.isAttention);
    MyStarModel::followFlag(entry.ifMyAttention);
}

// The directory's lighter star: a followed star goes under the followed group, any other under
// the one character (one or two code units) its name starts with, or none for a name without one.
void readDirectoryStar(const QJsonValue& value)
{
    const AllStarModel star = AllStarModel::instanceFromDic(value);
    if (!value.isObject()) {
        if (!(star == AllStarModel{}))
            FuzzSupport::fail("a value that is not an object filled a directory star");
        return;
    }
    if (star.isAttention.isNull())
        FuzzSupport::fail("an object left a directory star's follow flag without text");
    if (JsonText::integerFromText(star.isAttention) == 1) {
        if (star.nameFirstLetter != InitialLetters::followedGroup())
            FuzzSupport::fail("a followed directory star is not under the followed group");
        return;
    }
    if (star.nameFirstLetter.size() > 2 || (star.starName.isEmpty() && !star.nameFirstLetter.isEmpty()))
        FuzzSupport::fail("a directory star's letter is not one character of its name");
}

void readRecords(const QJsonValue& value)
{
    readStar(value);
    readDirectoryStar(value);
    readFollowEntry(value);
    readHighlight(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readRecords);
    return 0;
}
