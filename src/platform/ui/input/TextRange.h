#pragma once

#include <QtGlobal>

// A range of a text in UTF-16 code units, as edits are reported to delegates: `length` units from
// `location`. An insertion at a place has length 0.
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};
