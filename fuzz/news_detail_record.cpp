// The news detail record read from a "QueryNewsDetail" reply: the value itself, each element of a
// list and each member of an object, and what the body view reads of it (the view count, the
// date, the flags and the article's address).
#include "news/detail/NewsDetailView.h"
#include "news/records/NewsDetailModel.h"
#include "platform/net/WebAddress.h"
#include "support/FuzzSupport.h"

#include <QUrl>

namespace {

void readAsDetail(const QJsonValue& value)
{
    const NewsDetailModel model = NewsDetailModel::instanceFromDict(value);
    (void)NewsDetailView::scanCountText(model.scanCount);
    (void)NewsDetailView::dateText(model.publishTime);
    (void)model.isOriginalArticle();
    (void)model.isCollected();
    (void)WebAddress::isWebAddress(QUrl(model.linkURL));
    if (model.relationNews)
        (void)model.relationNews->title.size();
    if (model.relationStarTrail)
        (void)model.relationStarTrail->starTrailInfoID.size();
    if (model.relationAct)
        (void)model.relationAct->actInfoID.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    FuzzSupport::forEachRecordValue(input.all(), readAsDetail);
    return 0;
}
