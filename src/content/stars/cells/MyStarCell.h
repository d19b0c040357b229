#pragma once

#include "platform/ui/scroll/DelegatePointer.h"
#include "platform/ui/scroll/TableViewCell.h"
#include "content/stars/cells/MyStarCellDelegate.h"
#include "content/stars/records/MyStarModel.h"

class Button;
class ImageView;
class Label;

// The row of one follow-list entry, a star or a user: a round head picture, the name and a
// follow button whose taps go to the delegate. Lists give it a height of kRowHeight.
class MyStarCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MyStarCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills the row from the entry: a user row (`userRow` true) shows the nickname and whether the
    // logged-in user follows that user, a star row the star's name and whether it is followed. A
    // refill keeps nothing of the entry before.
    void refreshDataWithModel(const MyStarModel& model, bool userRow);

    // Not owned. A QObject delegate (a screen, as a rule) is watched, so that a tap after it went
    // away does nothing. Owners set it each time they hand the row out.
    MyStarCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(MyStarCellDelegate* delegate) { m_delegate.reset(delegate); }

    // The button's action: reports the tap and the entry shown to the delegate, if there is one.
    void cellBtnClick(Button* button);

    const MyStarModel& model() const { return m_model; }
    ImageView* headImg() const { return m_headImg; }
    Label* starNameLab() const { return m_starNameLab; }
    Button* stateBtn() const { return m_stateBtn; }

    static constexpr double kRowHeight = 55;
    static constexpr double kNameFontSize = 17;
    static constexpr const char* kPlaceholderImage = "User_Head_Default.png";
    static constexpr const char* kFollowImage = "icon_mystar_follow.png";
    static constexpr const char* kFollowedImage = "icon_mystar_followed.png";

private:
    MyStarModel m_model;
    ImageView* m_headImg = nullptr;
    Label* m_starNameLab = nullptr;
    Button* m_stateBtn = nullptr;
    DelegatePointer<MyStarCellDelegate> m_delegate;
};
