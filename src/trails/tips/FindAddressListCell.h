#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
class View;

// One place of the place picker: an icon, the place's name over its detail address, and a tick
// when it is the place the tip form holds.
class FindAddressListCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit FindAddressListCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr double kRowHeight = 52;

    void loadCellDataWithName(const QString& name, const QString& address, const QString& oldAdsName, const QString& oldAdsDetail);

    ImageView* addressIcon() const { return m_addressIcon; }
    Label* addressNameLab() const { return m_addressNameLab; }
    Label* addressDetailLab() const { return m_addressDetailLab; }
    ImageView* selectImg() const { return m_selectImg; }

private:
    ImageView* m_addressIcon = nullptr;
    Label* m_addressNameLab = nullptr;
    Label* m_addressDetailLab = nullptr;
    ImageView* m_selectImg = nullptr;
    View* m_separateLine = nullptr;
};
