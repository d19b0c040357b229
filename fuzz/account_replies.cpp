// The account screens' readers of replies: the SMS code of a code reply, the avatar's address of
// an upload reply and the followed-star count of a user-details reply, fed the document itself,
// each of its members and each element of a list. A code comes only from a text or a number; an
// address comes only from an accepted upload.
#include "account/login/LoginViewController.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "account/register/RegisterViewController.h"
#include "platform/foundation/JsonText.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void readRecords(const QJsonValue& value)
{
    if (const std::optional<QString> code = RegisterViewController::captchaFromReply(value)) {
        if (code->isEmpty() || !(value.isString() || value.isDouble()))
            FuzzSupport::fail("a code reply without a code gave one");
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QString address = PerfectInfoViewController::headImgAddressFromUpload(object);
    if (!address.isEmpty() && JsonText::integer(object, QStringLiteral("errorid")) != 0)
        FuzzSupport::fail("a refused upload gave an address");
    const bool follows = LoginViewController::followsAStar(object);
    if (follows && !object.contains(QStringLiteral("attentionStarCount")))
        FuzzSupport::fail("a user without a star count was taken to follow a star");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readRecords);
    return 0;
}
