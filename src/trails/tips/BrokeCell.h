#pragma once

#include "platform/ui/scroll/TableViewCell.h"
#include "trails/records/BrokeModel.h"

class Button;
class ImageView;
class Label;
class View;

// One tip of the tips list: the sender's head picture and nickname, the time, and the text, with
// the tip's picture on its left when it has one. The two kinds are told apart by reuse identifier.
class BrokeCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit BrokeCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static QString withImageIdentifier() { return QStringLiteral("BrokeWithImgCellID"); }
    static QString noImageIdentifier() { return QStringLiteral("BrokeNoneImgCellID"); }
    static QString identifierForData(const BrokeModel& model);
    static double heightForRow(const BrokeModel& model);

    void setData(const BrokeModel& model);

    View* whiteView() const { return m_whiteView; }
    Button* headBtn() const { return m_headBtn; }
    Label* nameLab() const { return m_nameLab; }
    Label* timeLab() const { return m_timeLab; }
    Label* contentLab() const { return m_contentLab; }
    // Null in the row without picture.
    ImageView* imgView() const { return m_imgView; }

private:
    static double textHeight(const QString& text, double width);

    View* m_whiteView = nullptr;
    Button* m_headBtn = nullptr;
    Label* m_nameLab = nullptr;
    Label* m_timeLab = nullptr;
    Label* m_contentLab = nullptr;
    ImageView* m_imgView = nullptr;
};
