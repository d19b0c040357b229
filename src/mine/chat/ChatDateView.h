#pragma once

#include "platform/ui/scroll/TableViewHeaderFooterView.h"

class Label;

// The header over each chat message: its date text, centred.
class ChatDateView : public TableViewHeaderFooterView
{
    Q_OBJECT
public:
    explicit ChatDateView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* dateLab() const { return m_dateLab; }

    static constexpr double kHeight = 38;

private:
    Label* m_dateLab = nullptr;
};
