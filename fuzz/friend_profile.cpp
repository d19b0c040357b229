// Another user's profile read from its reply: every value a reply could hold the profile in goes
// through the record's factory. A value that is not an object fills nothing; an object fills each
// field from its own key only, as sent, and the follow flag reads the way every flag is read.
#include "mine/friend/HisInfoDetailModel.h"
#include "platform/foundation/JsonText.h"
#include "support/FuzzSupport.h"

#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

void readProfile(const QJsonValue& value)
{
    const HisInfoDetailModel profile = HisInfoDetailModel::instanceFromDic(value);
    if (!value.isObject()) {
        if (profile != HisInfoDetailModel())
            FuzzSupport::fail("a value that is not an object filled a profile");
        return;
    }
    const QJsonObject object = value.toObject();
    const struct
    {
        const QString& field;
        QLatin1StringView key;
    } fields[] = { { profile.headImgUrl, "headImg"_L1 }, { profile.nickName, "nickName"_L1 }, { profile.focusCount, "attentionCount"_L1 },
        { profile.fansCount, "attentionedCount"_L1 }, { profile.ifMyFocus, "ifMyAttention"_L1 }, { profile.userInfoId, "userInfoId"_L1 } };
    for (const auto& field : fields) {
        if (field.field != JsonText::asSent(object, field.key) || (!object.contains(field.key) && !field.field.isNull()))
            FuzzSupport::fail("a field not filled from its own key as sent");
    }
    if (profile.isFollowed() != JsonText::flagFromText(profile.ifMyFocus))
        FuzzSupport::fail("the follow flag read another way");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readProfile);
    return 0;
}
