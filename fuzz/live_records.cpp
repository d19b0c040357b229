// The live room's records read from room, detail and post replies: the document itself, each
// element of a list and each member of an object go through the three readers. Anything but an
// object gives an empty record; an object fills every field with a text ("(null)" for a missing
// key); the list record and the detail read the keys they share alike; no text shown without
// breaks still holds one.
#include "core/records/LineBreakMarkup.h"
#include "live/records/ImageTextModel.h"
#include "live/records/LiveDetailModel.h"
#include "support/FuzzSupport.h"

#include <QJsonObject>

namespace {

void expectFilled(const QJsonValue& value, std::initializer_list<QString> fields)
{
    for (const QString& field : fields) {
        if (field.isNull() == value.isObject())
            FuzzSupport::fail("an object left a field without text, or something else filled one");
    }
}

void readRecord(const QJsonValue& value)
{
    const LiveDetailModel room = LiveDetailModel::instanceFromDict(value);
    expectFilled(value,
        { room.liveInfoID, room.title, room.imgURL, room.type, room.city, room.startTime, room.state, room.isSubscibe, room.imgSmallURL,
            room.starTrailInfoID, room.vedioQukliveID, room.vedioUrlRtmp, room.vedioUrlHdl, room.vedioUrlHls, room.vedioPlaybackURL,
            room.vedioWebpageUrlIframe, room.isOverdueTime, room.isVest, room.isFlowered, room.countComment, room.countFlower, room.shareURL });
    (void)room.stateValue();
    (void)room.typeValue();
    const LiveModel listed = LiveModel::instanceFromDict(value);
    if (listed.title != room.title || listed.state != room.state)
        FuzzSupport::fail("the list record and the detail read the shared keys differently");
    const ImageTextModel post = ImageTextModel::instanceFromDict(value);
    expectFilled(value, { post.imageTextID, post.title, post.imgURL, post.createTime });
    for (const QString& shown :
        { room.title, room.vedioUrlRtmp, room.vedioUrlHdl, room.vedioUrlHls, room.vedioPlaybackURL, room.vedioWebpageUrlIframe, post.title }) {
        if (shown.contains(LineBreakMarkup::kTag))
            FuzzSupport::fail("a text read without breaks still holds one");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readRecord);
    return 0;
}
