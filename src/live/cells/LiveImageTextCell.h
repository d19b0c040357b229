#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
struct ImageTextModel;
struct StarTrailDetailModel;

// One row of a live room's post list: a round head picture on a vertical timeline, and a bubble
// holding the post's text and picture. The room's recommended trail takes the same row.
class LiveImageTextCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LiveImageTextCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setDataByImageTextModel(const ImageTextModel& model);
    void setDataByStarTrailDetailModel(const StarTrailDetailModel& model);
    void setDataByTitle(const QString& title, const QString& imgURL);

    static double heightForImageTextModel(const ImageTextModel& model);
    static double heightForStarTrailModel(const StarTrailDetailModel& model);
    static double heightForTitle(const QString& title, const QString& imgURL);

    // The picture's height and the title's measured height for the current screen width.
    static double pictureHeight();
    static double titleHeight(const QString& title);

    ImageView* headImgView() const { return m_headImgView; }
    ImageView* bgImgView() const { return m_bgImgView; }
    Label* contentLab() const { return m_contentLab; }
    ImageView* imgView() const { return m_imgView; }
    View* separateLine() const { return m_separateLine; }

private:
    ImageView* m_headImgView = nullptr;
    ImageView* m_bgImgView = nullptr;
    Label* m_contentLab = nullptr;
    ImageView* m_imgView = nullptr;
    View* m_separateLine = nullptr;
};
