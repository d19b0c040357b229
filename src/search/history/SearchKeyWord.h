#pragma once

#include <QString>
#include <optional>

// The keyword a search goes out with: the text trimmed of white space at both ends (any Unicode
// white space: blanks, U+3000, tabs, line breaks), inner blanks kept; nothing for a text that is
// blank throughout.
namespace SearchKeyWord {
std::optional<QString> normalized(const QString& text);
} // namespace SearchKeyWord
