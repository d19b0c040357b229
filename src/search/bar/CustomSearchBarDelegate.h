#pragma once

#include "platform/ui/input/TextRange.h"

#include <QString>
#include <optional>

class CustomSearchBar;

// What the search bar asks its owner. Every operation is optional: an answer of std::nullopt
// (the default) means "not answered", and the bar then uses its own default, given per operation.
class CustomSearchBarDelegate
{
public:
    virtual ~CustomSearchBarDelegate() = default;

    // Not answered: editing is refused.
    virtual std::optional<bool> customSearchBarShouldBeginEditing(CustomSearchBar* searchBar) { return std::nullopt; }
    virtual void customSearchBarDidBeginEditing(CustomSearchBar* searchBar) {}
    // Not answered: editing may end.
    virtual std::optional<bool> customSearchBarShouldEndEditing(CustomSearchBar* searchBar) { return std::nullopt; }
    virtual void customSearchBarDidEndEditing(CustomSearchBar* searchBar) {}
    // Not answered: the change is made.
    virtual std::optional<bool> customSearchBarShouldChangeCharactersInRange(CustomSearchBar* searchBar, TextRange range, const QString& replacement)
    {
        return std::nullopt;
    }
    // Not answered: the field's own clear function may not empty it.
    virtual std::optional<bool> customSearchBarShouldClear(CustomSearchBar* searchBar) { return std::nullopt; }
    // Not answered: the return key does nothing.
    virtual std::optional<bool> customSearchBarShouldReturn(CustomSearchBar* searchBar) { return std::nullopt; }
};
