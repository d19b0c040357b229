#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// One row of the search history: a clock icon and the keyword; the last row, "清空搜索历史",
// shows its text in the accent colour without the icon.
class SearchRecordCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit SearchRecordCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr const char* kReuseIdentifier = "SearchRecordCellID";
    static constexpr double kRowHeight = 45;

    ImageView* iconImgView() const { return m_iconImgView; }
    Label* searchRecordLab() const { return m_searchRecordLab; }

    void setValueForCell(const QString& text);
    // The clear row: accent text, no icon; any other row: grey text with the icon.
    void setClearRow(bool clearRow);

private:
    ImageView* m_iconImgView = nullptr;
    Label* m_searchRecordLab = nullptr;
};
