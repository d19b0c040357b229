#pragma once

#include "platform/ui/View.h"

#include <QString>

class Button;
class ImageView;
class Label;
class TableView;
struct StarDetailModel;

// The body of a star's page: one full-screen list whose header shows the star (its head picture
// blurred behind it, the round head picture, the name, the follower count and a follow button)
// above a next-trail strip with "下个行程" and "更多", and over the list a white replacement
// navigation bar with the name, invisible until the page fades it in. The page attaches every
// action and feeds the list.
class StarDetailView : public View
{
    Q_OBJECT
public:
    // Always the whole screen, whatever the parent asks.
    explicit StarDetailView(QWidget* parent = nullptr);

    // Shows the star: called after each load and after each follow or unfollow.
    void setValueForStar(const StarDetailModel& star);

    TableView* starTabView() const { return m_starTabView; }
    ImageView* headBgImgView() const { return m_headBgImgView; }
    ImageView* headImgView() const { return m_headImgView; }
    Label* nameLab() const { return m_nameLab; }
    Label* fansNumLab() const { return m_fansNumLab; }
    Button* concernBtn() const { return m_concernBtn; }
    Button* moreBtn() const { return m_moreBtn; }
    ImageView* replaceNavImgView() const { return m_replaceNavImgView; }
    Label* navNameLab() const { return m_navNameLab; }

    // How many blurred backgrounds the view has made: one per picture delivered, none again when
    // the cache hands the same picture back after a follow toggle.
    int blurCount() const { return m_blurCount; }

    static constexpr double kHeaderHeight = 393;
    static constexpr double kBlurHeight = 240;
    static constexpr double kStripHeight = 145;

private:
    void buildHeader(View* container);
    void buildStrip(View* container);
    void headImageDidArrive(const QString& address, const QImage& image);

    TableView* m_starTabView = nullptr;
    ImageView* m_headBgImgView = nullptr;
    ImageView* m_headImgView = nullptr;
    Label* m_nameLab = nullptr;
    Label* m_fansNumLab = nullptr;
    Button* m_concernBtn = nullptr;
    Button* m_moreBtn = nullptr;
    ImageView* m_replaceNavImgView = nullptr;
    Label* m_navNameLab = nullptr;
    int m_blurCount = 0;
    QString m_blurredAddress;
    QSize m_blurredSize;
};
