/*
 * Trims the text at both ends and answers nothing when no character is left.
 */
#include "search/history/SearchKeyWord.h"

std::optional<QString> SearchKeyWord::normalized(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
