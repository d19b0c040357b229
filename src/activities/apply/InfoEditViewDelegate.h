#pragma once

#include <QtGlobal>

class InfoEditView;

// What the apply form tells the screen that owns it: the totals of the quantity it shows, each
// time they are computed. Money travels in whole cents.
class InfoEditViewDelegate
{
public:
    virtual ~InfoEditViewDelegate() = default;

    virtual void infoEditViewTotalPriceChangedTotalIntegralChanged(InfoEditView* view, qint64 totalPriceCents, quint64 totalIntegral) {}
};
