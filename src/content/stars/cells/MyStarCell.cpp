/*
 * Builds and fills the follow-list row. The constructor places the head picture, name, button and
 * bottom line at fixed spots for kRowHeight. refreshDataWithModel stores the entry in m_model and
 * sets the picture, the name, whether the button shows and whether it is selected. A tap on the
 * button runs cellBtnClick, which hands the button and that stored entry to the delegate.
 */
#include "content/stars/cells/MyStarCell.h"

#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kMargin = 10;
constexpr double kHeadSize = 40;
constexpr double kNameTop = 19;
constexpr double kNameHeight = 19;
constexpr double kButtonWidth = 70;
constexpr double kButtonHeight = 30;
constexpr double kLineHeight = 0.5;

} // namespace

MyStarCell::MyStarCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    View* content = contentView();

    // The head is centred vertically at (55 - 40) / 2 = 7.5 from the top, and its corner radius of
    // half its size makes it round.
    m_headImg = new ImageView(QRectF(kMargin, (kRowHeight - kHeadSize) / 2, kHeadSize, kHeadSize), content);
    m_headImg->setObjectName(QStringLiteral("headImg"));
    m_headImg->setBackgroundColor(Palette::kPicturePlaceholder);
    m_headImg->setCornerRadius(kHeadSize / 2);
    m_headImg->setClipsToBounds(true);
    m_headImg->setImage(ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));

    const double nameLeft = m_headImg->frame().right() + kMargin;
    // The name starts 10 right of the head, at x 60, and is the screen width less 140 wide: 235 on
    // a 375 screen.
    m_starNameLab = new Label(QRectF(nameLeft, kNameTop, w - 140, kNameHeight), content);
    m_starNameLab->setObjectName(QStringLiteral("starNameLab"));
    m_starNameLab->setFontSize(kNameFontSize);
    m_starNameLab->setTextColor(Palette::kFollowRowName);
    m_starNameLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_starNameLab->setBackgroundColor(Qt::transparent);

    // The button sits 80 from the right edge and is 70 wide, which leaves 10 at the right. It is
    // centred vertically at (55 - 30) / 2 = 12.5. Its Normal and Selected images show the
    // not-followed and followed states.
    m_stateBtn = new Button(QRectF(w - 80, (kRowHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight), content);
    m_stateBtn->setObjectName(QStringLiteral("stateBtn"));
    m_stateBtn->setBackgroundImage(ImageLibrary::named(QLatin1String(kFollowImage)), Button::Normal);
    m_stateBtn->setBackgroundImage(ImageLibrary::named(QLatin1String(kFollowedImage)), Button::Selected);
    m_stateBtn->onTouchUpInside([this](Button* button) { cellBtnClick(button); });

    auto* line = new View(QRectF(kMargin, kRowHeight - kLineHeight, w - kMargin, kLineHeight), content);
    line->setObjectName(QStringLiteral("bottomLine"));
    line->setBackgroundColor(Palette::kSeparator);
}

void MyStarCell::refreshDataWithModel(const MyStarModel& model, bool userRow)
{
    // The entry is kept so that a later tap reports the entry shown now, not one from before a
    // refill.
    m_model = model;
    m_headImg->setImageWithURL(model.headImgUrl, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    m_starNameLab->setText(userRow ? model.nickName : model.starName);
    // Nobody gets a follow button on their own row; an entry without a user id is never one's own.
    const bool ownRow = !model.userId.isEmpty() && model.userId == LoginInfo::sharedInstance().userID();
    m_stateBtn->setHidden(ownRow);
    // A user row reads ifMyAttention and a star row reads isAttention; MyStarModel::followFlag
    // turns that text into the button's selection.
    m_stateBtn->setSelected(MyStarModel::followFlag(userRow ? model.ifMyAttention : model.isAttention));
}

void MyStarCell::cellBtnClick(Button* button)
{
    // The delegate is read at tap time, so the one set most recently when the row was handed out
    // receives the tap.
    if (MyStarCellDelegate* delegate = m_delegate.get())
        delegate->stateBtnClick(button, m_model);
}
