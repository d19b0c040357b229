#include "core/share/ShareProcedure.h"

#include "core/config/AppConfig.h"
#include "core/network/NetworkManager.h"
#include "core/network/SingleSend.h"
#include "core/tools/MyTools.h"
#include "platform/services/ShareService.h"

#include <QPointer>
#include <QWidget>

namespace {

ShareSheetRequest sheetRequest(const QString& text, const QImage& image)
{
    // The key the share service was registered with at launch.
    return ShareSheetRequest{ AppConfig::serviceAppKey(), text, image, ShareContent::standardTargets(), {} };
}

// Tells the server about a completed share, once per share. The task is left to run to its end:
// no screen owns it, and its reply (or failure) changes nothing.
void reportShare(const QString& contentID, ContentKind kind)
{
    SingleSend::detached().sendEach(NetworkManager::getRequestForShareSucceedWithContentID(contentID, kind.code()), {});
}

} // namespace

void ShareProcedure::share(QWidget* screenView, const ShareDetails& details)
{
    ShareService* service = ShareService::shared();
    MyTools::configurationShareContent(service->defaultContent(), details.shareText, details.title, details.url, details.url);
    service->presentShareSheet(screenView, sheetRequest(details.sheetText, details.image),
        [view = QPointer<QWidget>(screenView), contentID = details.contentID, kind = details.kind](const ShareResponse& response) {
            if (!response.isSuccess())
                return;
            if (view)
                MyTools::showTextHUDInView(view, succeededText());
            reportShare(contentID, kind);
        });
}

void ShareProcedure::presentSheet(QWidget* view, const QString& text, const QImage& image)
{
    ShareService::shared()->presentShareSheet(view, sheetRequest(text, image), {});
}
