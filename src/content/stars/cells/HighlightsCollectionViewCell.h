#pragma once

#include "platform/ui/scroll/CollectionViewCell.h"
#include "content/stars/records/HighlightsModel.h"

class ImageView;
class View;

// The square thumbnail of one highlight: the picture (or a video's still picture) under a dark
// veil, and a play badge in the middle for a video. It has no size of its own: the grid or strip
// that shows it sets the item size, and the picture, veil and badge cover the whole item.
class HighlightsCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit HighlightsCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills the thumbnail from the highlight; a reused item keeps nothing of its last highlight.
    void setValueForCellWithHighlightsModel(const HighlightsModel& model);

    ImageView* imgView() const { return m_imgView; }
    View* veilView() const { return m_veilView; }
    ImageView* videoLogoImgView() const { return m_videoLogoImgView; }

    static constexpr const char* kPlaceholderImage = "User_Head_Default.png";
    static constexpr const char* kVideoBadgeImage = "video_logo.png";

    void layoutSubviews() override;

private:
    ImageView* m_imgView = nullptr;
    View* m_veilView = nullptr;
    ImageView* m_videoLogoImgView = nullptr;
};
