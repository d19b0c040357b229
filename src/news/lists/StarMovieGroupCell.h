#pragma once

#include "content/news/records/NewsModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// The row of a star movie group or star activity item: its picture across the width (stretched
// to W × 8/15), the title, and, when the item has them, one line with the date and the place. A
// grey gap closes every row but the last; a hairline lies above the gap (at the foot of the last
// row).
class StarMovieGroupCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit StarMovieGroupCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills every text, frame and hidden state for the item in the row of rowHeight(model, isLast).
    void refreshDataWithModel(const NewsModel& model, bool isLastCell);
    // The full-size picture's address of a cover thumbnail.
    static QString getHeadOriginalImgUrl(const QString& address);
    // W × k + 72 for an item with a date or a place (+ 62 as the last row, which has no gap),
    // W × k + 47 for one with neither, wherever it stands.
    static double rowHeight(const NewsModel& model, bool isLastCell);

    ImageView* movieImg() const { return m_movieImg; }
    Label* titleLab() const { return m_titleLab; }
    ImageView* dateImgView() const { return m_dateImgView; }
    Label* dateLab() const { return m_dateLab; }
    ImageView* addressImgView() const { return m_addressImgView; }
    Label* addressLab() const { return m_addressLab; }
    View* gapView() const { return m_gapView; }
    View* separateLine() const { return m_separateLine; }

    static constexpr double kGapHeight = 10;
    static constexpr const char* kPlaceholderImage = "MR_Logo_Focus_Default.png";
    static constexpr const char* kReuseIdentifier = "cell";

private:
    ImageView* m_movieImg = nullptr;
    Label* m_titleLab = nullptr;
    ImageView* m_dateImgView = nullptr;
    Label* m_dateLab = nullptr;
    ImageView* m_addressImgView = nullptr;
    Label* m_addressLab = nullptr;
    View* m_gapView = nullptr;
    View* m_separateLine = nullptr;
};
