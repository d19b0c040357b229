#pragma once

#include "core/share/ShareDetails.h"

#include <QImage>
#include <QString>

class QWidget;

// Sharing from a detail screen. The screen's share button calls share(): the share service's
// content object is configured for the five targets, the sheet comes up over the screen's
// window, and when the user has shared (response code 200) the toast "分享成功！" shows in the
// screen's view and "UserShare" reports the content id and kind. Any other ending shows and
// sends nothing.
//
// The report belongs to the share, not to the screen: it is sent even when the completion comes
// after the screen has gone (the user can leave while the target's application is in front), and
// nothing the screen cancels stops it. A screen that is gone gets no toast.
class ShareProcedure
{
public:
    ShareProcedure() = delete;

    static void share(QWidget* screenView, const ShareDetails& details);

    // The sheet alone, with its text and picture and the five targets: no content set-up, no
    // notice and no report, whatever the user does (the about page's recommendation).
    static void presentSheet(QWidget* view, const QString& text, const QImage& image);

    static QString succeededText() { return QStringLiteral("分享成功！"); }
};
