// The records of the search page and the discover hub read from replies: hot keywords, merchandise
// items and the recommended trail with the task count. Every value of a reply goes through each
// reader: anything but an object gives an empty record, a price is always one decimal, and the
// task count's colouring never fails, whatever `pointTaks` holds.
#include "discover/hub/FindCell.h"
#include "discover/records/AnLiStarTrailModel.h"
#include "discover/records/StarAroundModel.h"
#include "search/history/SearchKeyWord.h"
#include "search/records/HotKeyWordModel.h"
#include "support/FuzzSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

void readRecord(const QJsonValue& value)
{
    const HotKeyWordModel keyWord = HotKeyWordModel::instanceFromDict(value);
    if (!value.isObject() && !(keyWord == HotKeyWordModel{}))
        FuzzSupport::fail("a value that is not an object filled a hot keyword");
    if (const std::optional<QString> searched = SearchKeyWord::normalized(keyWord.keyName)) {
        if (searched->isEmpty() || searched->front().isSpace() || searched->back().isSpace())
            FuzzSupport::fail("a keyword went out blank or untrimmed");
    }

    const StarAroundModel item = StarAroundModel::instanceFromDic(value);
    if (!value.isObject()) {
        if (!(item == StarAroundModel{}))
            FuzzSupport::fail("a value that is not an object filled a merchandise item");
    } else {
        static const QRegularExpression oneDecimal(QStringLiteral("^-?(\\d+\\.\\d|inf|nan)$"));
        if (!oneDecimal.match(item.price).hasMatch())
            FuzzSupport::fail("a price is not a number with one decimal");
    }

    const AnLiStarTrailModel card = AnLiStarTrailModel::instanceFromDict(value);
    if (!value.isObject() && !(card == AnLiStarTrailModel{}))
        FuzzSupport::fail("a value that is not an object filled the recommended trail");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QByteArray json = input.all();
    FuzzSupport::forEachRecordValue(json, readRecord);
    // The recommended-trail reply as a whole: its `pointTaks` of any type becomes the row's count.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isObject()) {
        const QString count = AnLiStarTrailModel::taskCountText(document.object().value(QStringLiteral("pointTaks")));
        const AttributedString styled = FindCell::setLabelAttributeWithString(count);
        if (styled.text() != count)
            FuzzSupport::fail("the styled count does not hold the count");
    }
    return 0;
}
