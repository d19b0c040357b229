#include "core/records/LineBreakMarkup.h"

QString LineBreakMarkup::removedFrom(const QString& text)
{
    if (!text.contains(kTag))
        return text;
    // Every character goes onto the result; a tag that the last one completes comes off again.
    // The tag has no prefix that is also its suffix, so this leaves what removing until none is
    // left leaves, whatever the order of removal.
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        kept.append(c);
        if (c == kTag.back() && QStringView(kept).endsWith(kTag))
            kept.chop(kTag.size());
    }
    return kept;
}
