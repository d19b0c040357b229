/*
 * Declares the conversation row, whose height is fixed; a table showing these rows can take
 * kRowHeight for every row.
 */
#pragma once

#include "mine/messages/MyMessageModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
class View;

// A private-message conversation: the partner's head image and name, the latest message, its time.
class MyMessageCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MyMessageCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void refreshDataWithModel(const MyMessageModel& model);

    ImageView* headImg() const { return m_headImg; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* contentLabel() const { return m_contentLabel; }
    Label* dateLabel() const { return m_dateLabel; }
    View* separateLine() const { return m_separateLine; }

    // Used as the frame height in the constructor; the separator is placed against it.
    static constexpr double kRowHeight = 65;

private:
    ImageView* m_headImg = nullptr;
    Label* m_nameLabel = nullptr;
    Label* m_contentLabel = nullptr;
    Label* m_dateLabel = nullptr;
    View* m_separateLine = nullptr;
};
