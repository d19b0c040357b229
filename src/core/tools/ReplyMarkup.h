#pragma once

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/AttributedString.h"

#include <QString>
#include <QUrl>

// The one place that writes and reads the stored text of a comment. A reply is stored as
// "回复<font color='#00377F'>@name:</font>answer"; a plain comment as what was typed.
//
// What users write never becomes markup. The writer makes every tag the reader knows ("<br/>",
// the two spellings of the opening tag, "</font>") inert where it occurs in a typed text or a
// nickname, by putting an invisible word joiner (U+2060) right after its "<"; a "<" already
// followed by one gets a second, so that the reader can take exactly one away again. Texts
// without those tags go to the server unchanged, replies keep their wire form.
//
// The reader takes the reply tag only at the very start of the text, the name up to the first
// "</font>", and everything after it as the answer; everything else is shown as written.
class ReplyMarkup
{
public:
    // The stored text of a plain comment.
    static QString plainContent(const QString& typed);
    // The stored text of a reply to the user called `nickName`.
    static QString replyContent(const QString& nickName, const QString& typed);

    // The styled text that comment rows draw and measure.
    static AttributedString formatContentConversion(const QString& stored);

    // The target of the link on the replied user's name: MIRELO_PRODUCT_SITE when set and valid,
    // otherwise the product's own site.
    static QUrl productSite();

    static constexpr QColor kTextColor = Palette::kTitleText;
    static constexpr QColor kNameColor = Palette::kLinkText;
    static constexpr qreal kFontSize = Metrics::kBodyFontSize;
    // Put after the "<" of a tag written by a user.
    static constexpr char16_t kInertMark = u'\u2060';
};
