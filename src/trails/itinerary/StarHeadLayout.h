#pragma once

#include "platform/ui/scroll/CollectionViewFlowLayout.h"

// The month strip's layout: three months across the width, side by side without gaps, and a
// strip that always stops with a month boundary at its left edge, so that one month stands in
// the middle.
class StarHeadLayout : public CollectionViewFlowLayout
{
    Q_OBJECT
public:
    explicit StarHeadLayout(QObject* parent = nullptr);

    static constexpr double kItemHeight = 50;

    // The item boundary nearest to where the strip was when the finger left it; the proposed
    // offset and the speed are not used.
    QPointF targetContentOffsetForProposedContentOffset(const QPointF& proposedContentOffset, const QPointF& velocity) override;
};
