/*
 * Simulates sharing and social login on this machine. Registered targets claim address schemes,
 * share requests show a ShareSheet, and logins either end by script or show an ActionSheet of
 * fixture accounts. At most one share and one login are pending at a time: a share is matched by
 * its sheet pointer and a login by a serial number, so late signals from an old sheet are ignored.
 * finish and finishLogin clear the pending state before posting the completion as a queued call.
 * As a result a caller is answered at most once and never inside its own call.
 */
#include "platform/services/LocalShareService.h"

#include "platform/services/ServiceLog.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/dialogs/ActionSheet.h"

#include <QWidget>

namespace {
const QString kService = QStringLiteral("share");

// The picture address and token are built from the usid, so each fixture account is distinct and
// the same on every run.
SocialAccount fixture(const QString& platform, const QString& usid, const QString& userName)
{
    // The pictures live on the platforms' own servers, which this machine never reaches: the
    // screens show their placeholder, and the demo server gives its known accounts pictures of
    // its own.
    return { platform, usid, userName, QStringLiteral("http://social.mirelo.example/avatar/%1.png").arg(usid),
        QStringLiteral("fixture-token-%1").arg(usid) };
}

// Gives the heading title for the login sheet; an unknown platform name is shown as given.
QString platformTitle(const QString& platformName)
{
    if (platformName == ShareService::kLoginWeChat)
        return QStringLiteral("微信");
    if (platformName == ShareService::kLoginSina)
        return QStringLiteral("新浪微博");
    if (platformName == ShareService::kLoginQQ)
        return QStringLiteral("QQ");
    return platformName;
}
} // namespace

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
    // For appId "255" this yields "tencent255" and "QQ000000FF". The second scheme is the id in
    // upper-case hex, padded to at least eight digits, and it is added only when the id parses as
    // an unsigned number.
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
        // Every scheme already mapped to this target is erased first, so registering again with
        // fewer schemes leaves none of the old ones behind. The loop advances with the iterator
        // that erase returns so that it stays valid.
        if (it.value() == target)
            it = m_schemes.erase(it);
        else
            ++it;
    }
    for (const QString& scheme : schemes) {
        // Empty schemes are skipped. The rest are stored lower-case to match the lower-cased
        // lookup in handleOpenURL, and a scheme already owned by another target passes to this
        // one.
        if (!scheme.isEmpty())
            m_schemes.insert(scheme.toLower(), target);
    }
    // The log receives the schemes as passed, before they are lower-cased.
    QVariantMap logged = details;
    logged.insert(QStringLiteral("target"), target);
    logged.insert(QStringLiteral("schemes"), schemes);
    ServiceLog::shared()->append(kService, QStringLiteral("register"), logged);
}

bool LocalShareService::handleOpenURL(const QUrl& url)
{
    // Both sides are lower-cased, so an address with scheme "WB123" matches a target registered
    // with "wb123".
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
    // A sheet that exists but is not shown cannot be cancelled by a tap, so its share is ended
    // directly. After a cancel tap the pending pointer is already cleared, and this step does
    // nothing.
    if (m_pendingSheet)
        finish(m_pendingSheet, ShareResponse{ ShareResponse::kCancelled, {} });

    // The request's content is replaced by the service's current default content. This copy is
    // what presentedSheets() returns, and later edits to defaultContent() do not change it.
    ShareSheetRequest presented = request;
    presented.content = m_content;
    m_presented << presented;
    ServiceLog::shared()->append(kService, QStringLiteral("sheet"),
        { { QStringLiteral("appKey"), request.appKey }, { QStringLiteral("targets"), request.targets },
            { QStringLiteral("title"), m_content.title() }, { QStringLiteral("url"), m_content.urlResource() } });

    // The sheet has no Qt parent. It is tracked by the QPointer, which becomes null on deletion,
    // and by the raw pending pointer, which is used only for comparison.
    auto* sheet = new ShareSheet(request.targets);
    m_sheet = sheet;
    m_pendingSheet = sheet;
    m_pending = std::move(completion);
    // A tap on an index with no target name, such as the cancel button, reports a cancellation. A
    // tap on a target reports success with that target's name.
    connect(sheet, &DialogOverlay::buttonClicked, this, [this, sheet](int index) {
        const QString target = sheet->targetAtIndex(index);
        finish(sheet, target.isEmpty() ? ShareResponse{ ShareResponse::kCancelled, {} } : ShareResponse{ ShareResponse::kSuccess, target });
    });
    // A sheet that goes with its window before a choice still ends its share.
    connect(sheet, &QObject::destroyed, this, [this, sheet] { finish(sheet, ShareResponse{ ShareResponse::kInterrupted, {} }); });

    // A view without a window cannot host the sheet. Deleting the sheet instead fires its
    // destroyed handler, which ends the share as interrupted.
    if (view && view->window()) {
        sheet->showInView(view);
        return;
    }
    // Nowhere to show it: the share ends at once, but never inside the caller's own call.
    delete sheet;
}

void LocalShareService::finish(ShareSheet* sheet, const ShareResponse& response)
{
    // A null sheet, or one that is no longer pending, is ignored. A tap followed by the sheet's
    // destruction is therefore reported only once.
    if (!sheet || sheet != m_pendingSheet)
        return;
    m_pendingSheet = nullptr;
    // Taking the completion out leaves m_pending empty before the queued call is posted.
    Completion completion = std::exchange(m_pending, {});
    ServiceLog::shared()->append(kService, QStringLiteral("response"),
        { { QStringLiteral("responseCode"), response.responseCode }, { QStringLiteral("target"), response.target } });
    if (!completion)
        return;
    // The call is queued so the completion runs on a later event-loop turn, even when finish is
    // reached synchronously from presentShareSheet.
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), response] { completion(response); }, Qt::QueuedConnection);
}

// The QPointer is null once the sheet is deleted, and a sheet that exists but is not shown counts
// as absent.
ShareSheet* LocalShareService::shownShareSheet() const { return m_sheet && m_sheet->isShown() ? m_sheet.data() : nullptr; }

bool LocalShareService::chooseTarget(const QString& target)
{
    ShareSheet* sheet = shownShareSheet();
    // indexOf gives -1 for an unknown target, which is handled the same way as having no sheet.
    const int index = sheet ? int(sheet->targets().indexOf(target)) : -1;
    if (index < 0)
        return false;
    // The click goes through the sheet, so the buttonClicked handler decides the response just as
    // it would for a user tap.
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
    // The pending markers are cleared before the sheets are deleted, so their destroyed handlers
    // find nothing pending and no completion fires. m_loginSerial keeps counting, so serials are
    // never reused.
    m_loginOutcome = LoginOutcome::AskUser;
    m_accounts.clear();
    m_loginRequests.clear();
    m_pendingLogin = 0;
    m_loginCompletion = {};
    delete m_loginSheet.data();
    m_showsToast = true;
    m_appKey.clear();
    m_schemes.clear();
    m_content = ShareContent();
    m_presented.clear();
    m_pendingSheet = nullptr;
    m_pending = {};
    delete m_sheet.data();
}

// ---- Social login ------------------------------------------------------------------------------

QList<SocialAccount> LocalShareService::fixtureAccounts(const QString& platformName)
{
    // Each known platform has a fixed list: two accounts for WeChat, one each for Sina and QQ, and
    // none for any other name.
    if (platformName == kLoginWeChat)
        return { fixture(platformName, QStringLiteral("wx-fan-0001"), QStringLiteral("微信星迷小满")),
            fixture(platformName, QStringLiteral("wx-fan-0002"), QStringLiteral("微信星迷阿树")) };
    if (platformName == kLoginSina)
        return { fixture(platformName, QStringLiteral("wb-fan-0001"), QStringLiteral("微博追星人")) };
    if (platformName == kLoginQQ)
        return { fixture(platformName, QStringLiteral("qq-fan-0001"), QStringLiteral("QQ星光")) };
    return {};
}

std::optional<SocialAccount> LocalShareService::accountForPlatform(const QString& platformName) const
{
    // Only accounts stored by a successful login are found. reset() and forgetAccounts() empty the
    // table.
    const auto found = m_accounts.constFind(platformName);
    if (found == m_accounts.constEnd())
        return std::nullopt;
    return found.value();
}

SocialLoginResponse LocalShareService::storeAccount(const SocialAccount& account)
{
    // Replaces any account stored earlier for the same platform. The response maps the platform
    // name to the id, name and picture address, and leaves the token out.
    m_accounts.insert(account.platformName, account);
    const QVariantMap details{ { SocialLoginResponse::kUsidKey, account.usid }, { SocialLoginResponse::kUserNameKey, account.userName },
        { SocialLoginResponse::kIconURLKey, account.iconURL } };
    return { SocialLoginResponse::kSuccess, { { account.platformName, details } } };
}

void LocalShareService::loginWithPlatform(const QString& platformName, QWidget* view, LoginCompletion completion)
{
    // Two logins never overlap: one still running ends as cancelled first.
    if (m_pendingLogin)
        finishLogin(m_pendingLogin, { SocialLoginResponse::kCancelled, {} });
    // The old sheet is deleted only after its login has ended, so its destroyed handler sees a
    // serial that is no longer pending and does nothing.
    delete m_loginSheet.data();

    // Each login gets a new non-zero serial, which the handlers capture. For example, a destroyed
    // signal from login 3's sheet while login 4 is pending is ignored.
    const quint64 serial = ++m_loginSerial;
    m_pendingLogin = serial;
    m_loginCompletion = std::move(completion);
    m_loginRequests << platformName;
    ServiceLog::shared()->append(kService, QStringLiteral("login"), { { QStringLiteral("platform"), platformName } });

    const QList<SocialAccount> accounts = fixtureAccounts(platformName);
    switch (m_loginOutcome) {
    case LoginOutcome::Success:
        // Scripted outcomes end the login at once without a sheet, but the completion still
        // arrives later because finishLogin queues it. Success on a platform with no fixture
        // accounts reports a failure.
        finishLogin(serial, accounts.isEmpty() ? SocialLoginResponse{ SocialLoginResponse::kFailed, {} } : storeAccount(accounts.first()));
        return;
    case LoginOutcome::Cancel:
        finishLogin(serial, { SocialLoginResponse::kCancelled, {} });
        return;
    case LoginOutcome::Failure:
        finishLogin(serial, { SocialLoginResponse::kFailed, {} });
        return;
    case LoginOutcome::SuccessWithoutAccount:
        // The stored account is dropped, so accountForPlatform() finds none afterwards even though
        // the code is success.
        m_accounts.remove(platformName);
        finishLogin(serial, { SocialLoginResponse::kSuccess, {} });
        return;
    case LoginOutcome::AskUser:
        break;
    }
    if (accounts.isEmpty() || !view || !view->window()) {
        // An unknown platform, or nowhere to show the sheet: the platform refuses.
        finishLogin(serial, { SocialLoginResponse::kFailed, {} });
        return;
    }
    QStringList names;
    for (const SocialAccount& account : accounts)
        names << account.userName;
    // The sheet has one button per fixture account, in fixture order, plus a cancel button.
    auto* sheet = new ActionSheet(QStringLiteral("使用%1账号登录").arg(platformTitle(platformName)), nullptr, QStringLiteral("取消"), {}, names);
    sheet->setObjectName(QStringLiteral("socialLoginSheet"));
    m_loginSheet = sheet;
    connect(sheet, &DialogOverlay::buttonClicked, this, [this, sheet, serial, accounts](int index) {
        // Rows are counted from the sheet's first other button. If that button were index 1, a tap
        // on index 2 would pick the second account. The cancel button, or any index outside the
        // list, cancels.
        const int row = index - sheet->firstOtherButtonIndex();
        if (index == sheet->cancelButtonIndex() || row < 0 || row >= accounts.size())
            finishLogin(serial, { SocialLoginResponse::kCancelled, {} });
        else
            finishLogin(serial, storeAccount(accounts.at(row)));
    });
    // A sheet that goes with its window before a choice still ends its login.
    connect(sheet, &QObject::destroyed, this, [this, serial] { finishLogin(serial, { SocialLoginResponse::kCancelled, {} }); });
    sheet->showInView(view);
}

void LocalShareService::finishLogin(quint64 serial, const SocialLoginResponse& response)
{
    // Serial 0 means no login, so it never matches. Any serial other than the pending one belongs
    // to a login that has already ended.
    if (serial == 0 || serial != m_pendingLogin)
        return;
    m_pendingLogin = 0;
    LoginCompletion completion = std::exchange(m_loginCompletion, {});
    // The account's id and name only: its token never reaches the log.
    ServiceLog::shared()->append(kService, QStringLiteral("login-response"), { { QStringLiteral("responseCode"), response.responseCode } });
    if (!completion)
        return;
    // The call is queued like the share completion, so the caller is never answered inside
    // loginWithPlatform.
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), response] { completion(response); }, Qt::QueuedConnection);
}

ActionSheet* LocalShareService::shownLoginSheet() const { return m_loginSheet && m_loginSheet->isShown() ? m_loginSheet.data() : nullptr; }

bool LocalShareService::chooseLoginAccount(int index)
{
    ActionSheet* sheet = shownLoginSheet();
    if (!sheet || index < 0)
        return false;
    // The fixture index is mapped to a button by its offset from the first other button. A result
    // that lands on the cancel button or past the last button is refused without a click.
    const int button = sheet->firstOtherButtonIndex() + index;
    if (button == sheet->cancelButtonIndex() || button >= sheet->numberOfButtons())
        return false;
    sheet->clickButtonAtIndex(button);
    return true;
}

bool LocalShareService::cancelLoginSheet()
{
    ActionSheet* sheet = shownLoginSheet();
    if (!sheet)
        return false;
    sheet->clickButtonAtIndex(sheet->cancelButtonIndex());
    return true;
}
