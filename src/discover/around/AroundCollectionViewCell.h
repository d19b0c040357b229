#pragma once

#include "platform/ui/scroll/CollectionViewCell.h"

class ImageView;
class Label;
struct StarAroundModel;

// One merchandise item: the picture in a thin grey frame, two lines of title and the price.
class AroundCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit AroundCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // The side of the square picture, and the cell's size (the picture and 70 points below it).
    static double pictureSide();
    static QSizeF itemSize();

    ImageView* imgView() const { return m_imgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* priceLab() const { return m_priceLab; }

    void refreshDataWithModel(const StarAroundModel& model);

private:
    ImageView* m_imgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_priceLab = nullptr;
};
