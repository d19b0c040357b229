#pragma once

#include "platform/foundation/AttributedString.h"

#include <QString>
#include <QUrl>

// Turns the stored text of a comment reply, "回复<font color='#00377F'>@name:</font>answer", into
// the styled text that comment rows draw and measure. The markup is only searched for, never
// interpreted: everything else in the text is shown as written.
class ReplyMarkup
{
public:
    static AttributedString formatContentConversion(const QString& stored);

    // The target of the link on the replied user's name: MIRELO_PRODUCT_SITE when set and valid,
    // otherwise the product's own site.
    static QUrl productSite();

    static inline const QColor kTextColor{20, 20, 20};
    static inline const QColor kNameColor{20, 114, 173};
    static constexpr qreal kFontSize = 15;
};
