#pragma once

#include "platform/ui/scroll/TableViewHeaderFooterView.h"

class Button;
class ImageView;
class Label;

// A section header of the star-trail page: icon, title and, where the section opens a list, an
// arrow; a button under the whole header takes the tap, its tag telling the section.
class StarTrailHeaderView : public TableViewHeaderFooterView
{
    Q_OBJECT
public:
    explicit StarTrailHeaderView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Button* sectionBgBtn() const { return m_sectionBgBtn; }
    ImageView* iconImgView() const { return m_iconImgView; }
    Label* titleLab() const { return m_titleLab; }
    ImageView* arrowImgView() const { return m_arrowImgView; }

    static constexpr double kHeight = 41;

private:
    Button* m_sectionBgBtn = nullptr;
    ImageView* m_iconImgView = nullptr;
    Label* m_titleLab = nullptr;
    ImageView* m_arrowImgView = nullptr;
};
