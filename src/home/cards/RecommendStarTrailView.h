#pragma once

#include "content/trails/records/StarTrailModel.h"
#include "platform/ui/View.h"

#include <optional>

class Button;
class ImageView;
class Label;

// The card of the user's latest star trip under the home banner: the star on the left (its
// picture and the trip's star names), the trip's title, date and city in the middle, and a
// "more" button at the right end. The owner attaches the buttons' actions.
class RecommendStarTrailView : public View
{
    Q_OBJECT
public:
    // Keeps the frame's origin; the card sizes itself to the screen.
    explicit RecommendStarTrailView(const QRectF& frame, QWidget* parent = nullptr);

    // Fills the card; with no trip it keeps what it shows.
    void setValueForRecommendStarTrailView(const std::optional<StarTrailModel>& model);
    // Empties the card, as it was built (a picture still on its way is let go).
    void clearTrip();

    Button* starBtn() const { return m_starBtn; }
    ImageView* headImgView() const { return m_headImgView; }
    Label* nameLab() const { return m_nameLab; }
    Button* moreBtn() const { return m_moreBtn; }
    Button* starTrailBtn() const { return m_starTrailBtn; }
    Label* titleLab() const { return m_titleLab; }
    Label* dateLab() const { return m_dateLab; }
    Label* addressLab() const { return m_addressLab; }

    static constexpr double kHeight = 103;

private:
    void build();

    Button* m_starBtn = nullptr;
    ImageView* m_headImgView = nullptr;
    Label* m_nameLab = nullptr;
    Button* m_moreBtn = nullptr;
    Button* m_starTrailBtn = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_dateLab = nullptr;
    Label* m_addressLab = nullptr;
};
