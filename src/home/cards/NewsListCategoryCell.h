#pragma once

#include "content/news/records/NewsTypeModel.h"
#include "home/feeds/HomeReplies.h"
#include "platform/ui/scroll/TableViewCell.h"

#include <array>

class Button;
class ImageView;
class Label;
class View;

// A row of the news feed's channel grid: two channels side by side, each an icon and "#name".
// The owner tags the halves' buttons with the channel's place and shows `hLine` on the first row.
class NewsListCategoryCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NewsListCategoryCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setLeftItemValueForCell(const NewsTypeModel& model);
    void setRightItemValueForCell(const NewsTypeModel& model);
    // An odd last row: the right half shows nothing and answers no tap.
    void clearRightItem();

    Button* leftBtn() const { return m_buttons[0]; }
    Button* rightBtn() const { return m_buttons[1]; }
    ImageView* leftImgView() const { return m_images[0]; }
    ImageView* rightImgView() const { return m_images[1]; }
    Label* leftLab() const { return m_labels[0]; }
    Label* rightLab() const { return m_labels[1]; }
    View* hLine() const { return m_hLine; }

    static constexpr double kRowHeight = 56;

private:
    void fill(int half, const NewsTypeModel& model);

    std::array<Button*, 2> m_buttons{};
    std::array<ImageView*, 2> m_images{};
    std::array<Label*, 2> m_labels{};
    View* m_hLine = nullptr;
};
