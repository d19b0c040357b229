#pragma once

#include "content/news/records/NewsTypeModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// The row of one news channel: its round icon and "#" with its name.
class NewsCategoryCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NewsCategoryCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // The icon loads the channel's picture over the placeholder; the name reads "#<name>".
    void setValueForCell(const NewsTypeModel& model);

    ImageView* imgView() const { return m_imgView; }
    Label* categoryLab() const { return m_categoryLab; }

    static constexpr double kRowHeight = 70;
    static constexpr double kIconSize = 46;
    static constexpr const char* kPlaceholderImage = "icon_news_more.png";
    static constexpr const char* kReuseIdentifier = "NewsCategoryCellID";

private:
    ImageView* m_imgView = nullptr;
    Label* m_categoryLab = nullptr;
};
