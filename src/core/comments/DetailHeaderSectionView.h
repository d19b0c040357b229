#pragma once

#include "platform/ui/scroll/TableViewHeaderFooterView.h"

class Button;
class ImageView;
class Label;

// The header of a detail section that may lead to a full list: the title on the left, an "all"
// text and an arrow on the right, and a button over the whole header. The host sets the texts,
// hides what the section does not have and attaches its action to bgBtn().
class DetailHeaderSectionView : public TableViewHeaderFooterView
{
    Q_OBJECT
public:
    explicit DetailHeaderSectionView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Button* bgBtn() const { return m_bgBtn; }
    ImageView* arrowImgView() const { return m_arrowImgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* allLab() const { return m_allLab; }

    static constexpr double kHeight = 41;
    static constexpr const char* kReuseIdentifier = "DetailHeaderSectionViewID";
    static constexpr const char* kArrowImage = "Icon_StarTrail_Arrow.png";

private:
    Button* m_bgBtn = nullptr;
    ImageView* m_arrowImgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_allLab = nullptr;
};
