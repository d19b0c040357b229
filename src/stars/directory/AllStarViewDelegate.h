#pragma once

// What the owner of the star directory's body hears: a region tab was tapped (0 to 5, "全部" to
// "其他"), also when it was already selected.
class AllStarViewDelegate
{
public:
    virtual ~AllStarViewDelegate() = default;
    virtual void itemBtnClick(int index) = 0;
};
