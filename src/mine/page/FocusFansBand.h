#pragma once

#include "platform/ui/View.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QPointer>

#include <functional>

// The band under a profile's head: "关注" and "粉丝" with their counts on either side of a
// divider, each half a button. The personal centre and another user's page show it alike.
class FocusFansBand : public View
{
    Q_OBJECT
public:
    static constexpr double kHeight = 42;

    // The focus half's button takes `focusTag`, the fans half's the next tag; both call `tapped`.
    FocusFansBand(double top, int focusTag, std::function<void(Button*)> tapped, QWidget* parent = nullptr);

    Label* focusLabel() const { return m_focusLabel.data(); }
    Label* fansLabel() const { return m_fansLabel.data(); }
    Button* focusButton() const { return m_focusButton.data(); }
    Button* fansButton() const { return m_fansButton.data(); }

    // The title in 17 points, the count after the two blanks in 14.
    static void setCount(Label* label, const QString& title, const QString& count);

private:
    QPointer<Label> m_focusLabel;
    QPointer<Label> m_fansLabel;
    QPointer<Button> m_focusButton;
    QPointer<Button> m_fansButton;
};
