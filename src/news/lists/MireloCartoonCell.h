#pragma once

#include "content/news/records/NewsModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// The row of one comic: its picture across the width (stretched to W × 8/15) and a one-line
// title under it.
class MireloCartoonCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MireloCartoonCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // The full-size picture of the item's cover, over the placeholder; the title.
    void refreshDataWithModel(const NewsModel& model);
    // The full-size picture's address of a cover thumbnail.
    static QString getHeadOriginalImgUrl(const QString& address);
    // Every row: the picture, then 46 points for the title.
    static double rowHeight();

    ImageView* imgView() const { return m_imgView; }
    Label* titleLab() const { return m_titleLab; }

    static constexpr const char* kPlaceholderImage = "MR_Logo_Focus_Default.png";
    static constexpr const char* kReuseIdentifier = "cell";

private:
    ImageView* m_imgView = nullptr;
    Label* m_titleLab = nullptr;
};
