#pragma once

#include "mine/messages/NotificationModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
class View;

// A notice of the message centre: a fixed icon, the title, the body in a tinted band, the time.
class NotificationCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NotificationCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void refreshDataWithModel(const NotificationModel& model);

    Label* titleLab() const { return m_titleLab; }
    Label* contentTitleLab() const { return m_contentTitleLab; }
    Label* dateLab() const { return m_dateLab; }

    static constexpr double kRowHeight = 95;

private:
    ImageView* m_headImgView = nullptr;
    Label* m_titleLab = nullptr;
    View* m_contentBgView = nullptr;
    Label* m_contentTitleLab = nullptr;
    Label* m_dateLab = nullptr;
    View* m_separateLine = nullptr;
};
