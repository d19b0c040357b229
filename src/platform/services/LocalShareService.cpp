#include "platform/services/LocalShareService.h"

#include "platform/services/ServiceLog.h"
#include "platform/services/ShareSheet.h"

#include <QWidget>

namespace {
const QString kService = QStringLiteral("share");
}

LocalShareService::LocalShareService(QObject* parent)
    : ShareService(parent)
{
}

void LocalShareService::setShowsShareResultToast(bool shows)
{
    m_showsToast = shows;
    ServiceLog::shared()->append(kService, QStringLiteral("result-toast"), { { QStringLiteral("on"), shows } });
}

void LocalShareService::setAppKey(const QString& appKey)
{
    m_appKey = appKey;
    ServiceLog::shared()->append(kService, QStringLiteral("app-key"), { { QStringLiteral("appKey"), appKey } });
}

void LocalShareService::setQQ(const QString& appId, const QString& appKey, const QString& url)
{
    QStringList schemes{ QStringLiteral("tencent") + appId };
    bool numeric = false;
    const qulonglong number = appId.toULongLong(&numeric);
    if (numeric)
        schemes << QStringLiteral("QQ") + QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
    registerTarget(QStringLiteral("qq"), schemes, { { QStringLiteral("appId"), appId }, { QStringLiteral("url"), url } });
}

void LocalShareService::setWeChat(const QString& appId, const QString& appSecret, const QString& url)
{
    registerTarget(QStringLiteral("wechat"), { appId }, { { QStringLiteral("appId"), appId }, { QStringLiteral("url"), url } });
}

void LocalShareService::setWeiboSignOn(const QString& appKey, const QString& appSecret, const QString& redirectURL)
{
    registerTarget(QStringLiteral("weibo"), { QStringLiteral("wb") + appKey },
        { { QStringLiteral("appKey"), appKey }, { QStringLiteral("redirectURL"), redirectURL } });
}

void LocalShareService::registerTarget(const QString& target, const QStringList& schemes, const QVariantMap& details)
{
    // A target registered again replaces its earlier schemes.
    for (auto it = m_schemes.begin(); it != m_schemes.end();) {
        if (it.value() == target)
            it = m_schemes.erase(it);
        else
            ++it;
    }
    for (const QString& scheme : schemes) {
        if (!scheme.isEmpty())
            m_schemes.insert(scheme.toLower(), target);
    }
    QVariantMap logged = details;
    logged.insert(QStringLiteral("target"), target);
    logged.insert(QStringLiteral("schemes"), schemes);
    ServiceLog::shared()->append(kService, QStringLiteral("register"), logged);
}

bool LocalShareService::handleOpenURL(const QUrl& url)
{
    const auto target = m_schemes.constFind(url.scheme().toLower());
    if (url.scheme().isEmpty() || target == m_schemes.constEnd())
        return false;
    // An answer carries access tokens in its query: only where it came from is written down.
    ServiceLog::shared()->append(kService, QStringLiteral("open-url"),
        { { QStringLiteral("target"), target.value() }, { QStringLiteral("scheme"), url.scheme() }, { QStringLiteral("host"), url.host() } });
    return true;
}

void LocalShareService::presentShareSheet(QWidget* view, const ShareSheetRequest& request, Completion completion)
{
    // Two shares never overlap: a sheet still up ends as cancelled before the next one shows.
    if (m_sheet)
        cancelShareSheet();
    if (m_pendingSheet)
        finish(m_pendingSheet, ShareResponse{ ShareResponse::kCancelled, {} });

    ShareSheetRequest presented = request;
    presented.content = m_content;
    m_presented << presented;
    ServiceLog::shared()->append(kService, QStringLiteral("sheet"),
        { { QStringLiteral("appKey"), request.appKey }, { QStringLiteral("targets"), request.targets },
            { QStringLiteral("title"), m_content.title() }, { QStringLiteral("url"), m_content.urlResource() } });

    auto* sheet = new ShareSheet(request.targets);
    m_sheet = sheet;
    m_pendingSheet = sheet;
    m_pending = std::move(completion);
    connect(sheet, &DialogOverlay::buttonClicked, this, [this, sheet](int index) {
        const QString target = sheet->targetAtIndex(index);
        finish(sheet, target.isEmpty() ? ShareResponse{ ShareResponse::kCancelled, {} } : ShareResponse{ ShareResponse::kSuccess, target });
    });
    // A sheet that goes with its window before a choice still ends its share.
    connect(sheet, &QObject::destroyed, this, [this, sheet] { finish(sheet, ShareResponse{ ShareResponse::kInterrupted, {} }); });

    if (view && view->window()) {
        sheet->showInView(view);
        return;
    }
    // Nowhere to show it: the share ends at once, but never inside the caller's own call.
    delete sheet;
}

void LocalShareService::finish(ShareSheet* sheet, const ShareResponse& response)
{
    if (!sheet || sheet != m_pendingSheet)
        return;
    m_pendingSheet = nullptr;
    Completion completion = std::exchange(m_pending, {});
    ServiceLog::shared()->append(kService, QStringLiteral("response"),
        { { QStringLiteral("responseCode"), response.responseCode }, { QStringLiteral("target"), response.target } });
    if (!completion)
        return;
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), response] { completion(response); }, Qt::QueuedConnection);
}

ShareSheet* LocalShareService::shownShareSheet() const { return m_sheet && m_sheet->isShown() ? m_sheet.data() : nullptr; }

bool LocalShareService::chooseTarget(const QString& target)
{
    ShareSheet* sheet = shownShareSheet();
    const int index = sheet ? int(sheet->targets().indexOf(target)) : -1;
    if (index < 0)
        return false;
    sheet->clickButtonAtIndex(index);
    return true;
}

bool LocalShareService::cancelShareSheet()
{
    ShareSheet* sheet = shownShareSheet();
    if (!sheet)
        return false;
    sheet->clickButtonAtIndex(sheet->cancelButtonIndex());
    return true;
}

void LocalShareService::reset()
{
    m_showsToast = true;
    m_appKey.clear();
    m_schemes.clear();
    m_content = ShareContent();
    m_presented.clear();
    m_pendingSheet = nullptr;
    m_pending = {};
    delete m_sheet.data();
}
