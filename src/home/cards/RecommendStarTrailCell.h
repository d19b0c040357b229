#pragma once

#include "content/trails/records/StarTrailModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
class View;

// A row of today's recommended trails on the home screen: picture, title, sub-title and how many
// fans want to follow the trail.
class RecommendStarTrailCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit RecommendStarTrailCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setValueForCell(const StarTrailModel& model);

    ImageView* imgView() const { return m_imgView; }
    Label* titleLab() const { return m_titleLab; }
    Label* aboutLab() const { return m_aboutLab; }
    Label* attentionNumLab() const { return m_attentionNumLab; }
    // The owner may move and stretch it.
    View* bottomLine() const { return m_bottomLine; }

    static constexpr double kRowHeight = 69;

private:
    ImageView* m_imgView = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_aboutLab = nullptr;
    Label* m_attentionNumLab = nullptr;
    View* m_bottomLine = nullptr;
};
