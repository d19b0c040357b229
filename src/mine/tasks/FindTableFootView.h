#pragma once

#include "platform/ui/View.h"

class AttributedString;
class Label;

// The footer under the task list: what points are good for, in a thin box drawn around the text
// whose top edge leaves a gap for the title.
class FindTableFootView : public View
{
    Q_OBJECT
public:
    explicit FindTableFootView(const QRectF& frame, QWidget* parent = nullptr);

    static constexpr double kHeight = 227;

    // The text with 16 points between its lines.
    static AttributedString setLineSpaceWithText(const QString& text);
    // The box's path, through the title's gap: its bottom lies 23 points under the notice.
    QPolygonF framePath() const;

    Label* titleLab() const { return m_titleLab; }
    Label* detailLab() const { return m_detailLab; }
    Label* noticeLab() const { return m_noticeLab; }
    double lineBottom() const { return m_lineBottom; }

protected:
    void drawContent(QPainter& painter) override;

private:
    Label* m_titleLab = nullptr;
    Label* m_detailLab = nullptr;
    Label* m_noticeLab = nullptr;
    double m_lineBottom = 0;
};
