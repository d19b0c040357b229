#pragma once

#include "platform/ui/scroll/TableViewHeaderFooterView.h"

class Label;

// The header of a comment section: an orange bar before the title, lines above and below. The
// host writes the title ("评论"; the news detail also uses it for its other sections).
class CommentHeaderView : public TableViewHeaderFooterView
{
    Q_OBJECT
public:
    explicit CommentHeaderView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* titleLab() const { return m_titleLab; }

    static constexpr double kHeight = 45;
    static constexpr const char* kReuseIdentifier = "CommentHeaderViewID";

private:
    Label* m_titleLab = nullptr;
};
