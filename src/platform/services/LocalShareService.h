#pragma once

#include <QHash>
#include <QList>
#include <QPointer>

#include "platform/services/ShareService.h"

class ShareSheet;

// The share service on this machine. It needs no target's secret (and writes none to the log);
// it takes an opened address whose scheme belongs to a registered target: WeChat's
// application id, "tencent" with QQ's id or "QQ" with its eight hex digits, "wb" with Weibo's key.
// Its share sheet is drawn here and answers 200 when a target is tapped, ShareResponse::kCancelled
// when it is closed. Tests drive it in code (chooseTarget, cancelShareSheet) and read what each
// sheet was presented with. Writes to the service log ("share").
class LocalShareService : public ShareService
{
    Q_OBJECT
public:
    explicit LocalShareService(QObject* parent = nullptr);

    void setShowsShareResultToast(bool shows) override;
    void setAppKey(const QString& appKey) override;
    void setQQ(const QString& appId, const QString& appKey, const QString& url) override;
    void setWeChat(const QString& appId, const QString& appSecret, const QString& url) override;
    void setWeiboSignOn(const QString& appKey, const QString& appSecret, const QString& redirectURL) override;
    bool handleOpenURL(const QUrl& url) override;
    ShareContent& defaultContent() override { return m_content; }
    void presentShareSheet(QWidget* view, const ShareSheetRequest& request, Completion completion) override;

    // The sheet on screen, or null.
    ShareSheet* shownShareSheet() const;
    // Taps the target's tile on the sheet on screen; false when there is no sheet or no such tile.
    bool chooseTarget(const QString& target);
    // Taps the sheet's cancel button; false when no sheet is on screen.
    bool cancelShareSheet();
    // What every sheet was presented with (the content as it was then), oldest first.
    QList<ShareSheetRequest> presentedSheets() const { return m_presented; }

    bool showsShareResultToast() const { return m_showsToast; }
    QString appKey() const { return m_appKey; }
    // The address schemes taken, lower-case, with the target each belongs to.
    QHash<QString, QString> registeredSchemes() const { return m_schemes; }
    // Forgets the set-up, as a new launch would.
    void reset();

private:
    void registerTarget(const QString& target, const QStringList& schemes, const QVariantMap& details);
    // Ends the pending share with the response: it is reported once, and only for that sheet.
    void finish(ShareSheet* sheet, const ShareResponse& response);

    bool m_showsToast = true;
    QString m_appKey;
    QHash<QString, QString> m_schemes;
    ShareContent m_content;
    QList<ShareSheetRequest> m_presented;
    QPointer<ShareSheet> m_sheet;
    ShareSheet* m_pendingSheet = nullptr; // compared only; may be gone
    Completion m_pending;
};
