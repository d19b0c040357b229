#pragma once

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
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

    static constexpr QColor kTextColor = Palette::kTitleText;
    static constexpr QColor kNameColor = Palette::kLinkText;
    static constexpr qreal kFontSize = Metrics::kBodyFontSize;
};
