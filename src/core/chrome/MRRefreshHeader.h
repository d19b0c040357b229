#pragma once

#include "platform/ui/scroll/RefreshHeader.h"

class ImageView;
class Label;

// The pull-down header of the application's lists: an animated logo with a state text beside it.
// The logo animates from the moment a release would refresh until the header is back at rest.
class MRRefreshHeader : public RefreshHeader
{
    Q_OBJECT
public:
    using RefreshHeader::RefreshHeader;

    void setState(State state) override;

    Label* refLab() const { return m_refLab; }
    ImageView* logoImgView() const { return m_logoImgView; }

    static constexpr double kHeight = 65;
    static constexpr int kFrameCount = 11;
    static constexpr double kAnimationSeconds = 1.03;

protected:
    void prepare() override;
    void placeSubviews() override;

private:
    Label* m_refLab = nullptr;
    ImageView* m_logoImgView = nullptr;
};
