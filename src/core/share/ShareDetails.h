#pragma once

#include "core/records/ContentKind.h"

#include <QImage>
#include <QString>

// What a detail screen shares. Fill it with designated initializers; the kind has no default.
//
//     ShareProcedure::share(view(), { .title = title, .shareText = title + promotion, .sheetText = promotion,
//                                     .url = m_detail.shareURL, .image = cover, .contentID = m_trailID,
//                                     .kind = ContentKind::starTrail() });
struct ShareDetails
{
    // The title the chat and feed targets show.
    QString title;
    // The microblog's text: as a rule the title followed by the promotion.
    QString shareText;
    // The text shown with the sheet: the promotion without the title.
    QString sheetText;
    // The address that every target links to.
    QString url;
    // The picture that goes with the sheet; none is fine.
    QImage image;
    // What a completed share is reported as.
    QString contentID;
    ContentKind kind;
};
