#pragma once

#include "content/news/records/NewsModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// The row that shows one news item in every news list: a cover at the left (none when the item
// has no cover address, and the text then spans the row), the headline in up to three lines, an
// eye icon with the view count and the channel name at the foot. The row lays itself out for
// getNewsCellHeight() of its item, whatever height its table gives it.
class NewsCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NewsCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills every text and every moving frame from the item; a reused row shows nothing of the
    // item before (a narrowed cover keeps its old picture, unseen).
    void setValueForCellByNews(const NewsModel& news);

    // The height the row lays itself out for: kRowHeight with a cover; without one, lower by the
    // part of three title lines that the title leaves empty.
    static double getNewsCellHeight(const NewsModel& news);

    ImageView* imgView() const { return m_imgView; }
    View* rightView() const { return m_rightView; }
    Label* titleLab() const { return m_titleLab; }
    Label* sourceLab() const { return m_sourceLab; }
    Label* scanNumLab() const { return m_scanNumLab; }

    static constexpr double kRowHeight = 108;
    static constexpr double kCoverWidth = 112;
    static constexpr int kEyeIconTag = 101;
    static constexpr int kSeparatorTag = 102;
    static constexpr const char* kPlaceholderImage = "news_list_default.png";
    static constexpr const char* kReuseIdentifier = "NewsCellID";

private:
    void buildViews();
    // Narrows or widens the cover; the text column, the title, the channel name and the view
    // count follow at once.
    void setCoverWidth(double width);

    ImageView* m_imgView = nullptr;
    View* m_rightView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_sourceLab = nullptr;
    Label* m_scanNumLab = nullptr;
    View* m_eyeIcon = nullptr;
    View* m_separator = nullptr;
};
