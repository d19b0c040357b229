#pragma once

#include <QString>

// The server writes line breaks into titles, comments and addresses as "<br/>"; the rows show
// those texts on their own lines without it.
class LineBreakMarkup
{
public:
    LineBreakMarkup() = delete;

    // The text with "<br/>" removed until none is left: "<br<br/>/>" loses both, where removing
    // each occurrence once would leave the outer one standing. Linear in the text's length.
    static QString removedFrom(const QString& text);

    static constexpr QStringView kTag = u"<br/>";
};
