#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class Label;

// The one row of a comment section that holds no comment yet.
class NoCommentCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NoCommentCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* promptLab() const { return m_promptLab; }

    static constexpr double kRowHeight = 50;
    static constexpr const char* kReuseIdentifier = "NoCommentCellID";
    static constexpr const char* kPrompt = "这里的海水静悄悄~~";

private:
    Label* m_promptLab = nullptr;
};
