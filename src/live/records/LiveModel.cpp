/*
 * Fills one live record from a reply object. Each field takes the described text of its key, and
 * the title also has its breaks removed. stateValue and typeValue parse the stored text again on
 * every call.
 */
#include "live/records/LiveModel.h"

#include "core/records/LineBreakMarkup.h"
#include "platform/foundation/JsonText.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

void LiveModel::setAttributeFromDic(const QJsonValue& value)
{
    // Anything but an object leaves every field untouched, so a record made by instanceFromDict
    // keeps fields with no value.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    liveInfoID = JsonText::describe(object, "liveInfoId"_L1);
    // Breaks are removed from the formatted text, so a number or "(null)" stays as it reads.
    title = LineBreakMarkup::removedFrom(JsonText::describe(object, "title"_L1));
    imgURL = JsonText::describe(object, "img"_L1);
    type = JsonText::describe(object, "type"_L1);
    city = JsonText::describe(object, "city"_L1);
    startTime = JsonText::describe(object, "startTime"_L1);
    state = JsonText::describe(object, "state"_L1);
    isSubscibe = JsonText::describe(object, "isSubscibe"_L1);
}

// Parsed on each call from the stored text, so a change to state shows at once.
qint64 LiveModel::stateValue() const { return JsonText::integerFromText(state); }

qint64 LiveModel::typeValue() const { return JsonText::integerFromText(type); }
