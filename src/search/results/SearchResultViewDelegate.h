#pragma once

class SearchResultView;

// Hears the results view's tab changes.
class SearchResultViewDelegate
{
public:
    virtual ~SearchResultViewDelegate() = default;
    // A tab other than the selected one was tapped: `type` is its kind (0 news, 1 trails, 2
    // activities).
    virtual void searchTypeChanged(SearchResultView* view, int type) {}
};
