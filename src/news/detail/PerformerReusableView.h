#pragma once

#include "platform/ui/scroll/CollectionReusableView.h"

class Button;
class ImageView;
class Label;

// The header of a news article's performer strip: an accent bar, the title, the number of stars
// and an arrow, all over one button that opens the full performer list.
class PerformerReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    explicit PerformerReusableView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Button* moreBtn() const { return m_moreBtn; }
    Label* titleLab() const { return m_titleLab; }
    Label* performerNumLab() const { return m_performerNumLab; }
    ImageView* moreArrowImgView() const { return m_moreArrowImgView; }

    static constexpr double kHeight = 45;
    static constexpr const char* kReuseIdentifier = "PerformerReusableViewID";

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    View* m_topLine = nullptr;
    View* m_accentBar = nullptr;
    Button* m_moreBtn = nullptr;
    Label* m_titleLab = nullptr;
    ImageView* m_moreArrowImgView = nullptr;
    Label* m_performerNumLab = nullptr;
    View* m_bottomLine = nullptr;
};
