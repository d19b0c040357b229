#pragma once

#include "core/records/RecommendModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class Button;
class ImageView;
class Label;

// The discussion row at the top of the news feed: a shaded picture with the title over it and
// a "参加讨论" button under the title.
class NewsHeaderCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NewsHeaderCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setValueForCell(const RecommendModel& model);

    ImageView* headImgView() const { return m_headImgView; }
    Label* titleLab() const { return m_titleLab; }
    Button* joinBtn() const { return m_joinBtn; }

    static double rowHeight();

private:
    ImageView* m_headImgView = nullptr;
    Label* m_titleLab = nullptr;
    Button* m_joinBtn = nullptr;
};
