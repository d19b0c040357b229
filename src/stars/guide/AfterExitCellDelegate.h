#pragma once

#include "platform/ui/scroll/IndexPath.h"

// What the owner of the follow guide's cells answers: the user tapped a star's head picture.
class AfterExitCellDelegate
{
public:
    virtual ~AfterExitCellDelegate() = default;
    virtual void starHeadClick(const IndexPath& indexPath) = 0;
};
