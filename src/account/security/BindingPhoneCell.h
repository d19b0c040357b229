#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
class View;

// A row of the account security list: an icon, a title, a detail on the right before the arrow,
// and a line under it that the list hides on the last row.
class BindingPhoneCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit BindingPhoneCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    ImageView* iconImgView() const { return m_iconImgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* detailLab() const { return m_detailLab; }
    View* separatorLine() const { return m_separatorLine; }

    static constexpr double kRowHeight = 47;
    static constexpr const char* kReuseIdentifier = "BindingPhoneCellID";

private:
    ImageView* m_iconImgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_detailLab = nullptr;
    View* m_separatorLine = nullptr;
};
