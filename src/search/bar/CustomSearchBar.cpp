/*
 * Builds the search field of the navigation bar, animates it between an idle and an active layout,
 * and passes each text-field question on to the bar's delegate. The constructor sizes everything
 * from the screen width and lays out the idle state: a full-width field, a centred placeholder and
 * a hidden 取消 button. When the delegate allows editing to begin, showOrHiddenCancelBtn switches to
 * the active layout. 取消 or searchBarRest drops focus, empties the text and goes back to idle.
 * Answers the delegate leaves open fall back to fixed defaults: editing and returning are refused,
 * ending and typing are allowed.
 */
#include "search/bar/CustomSearchBar.h"

#include "core/style/Palette.h"
#include "core/style/PaletteSearch.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kHeight = 28;
constexpr double kCancelWidth = 36;
// The cancel button and the gap before it.
constexpr double kActiveShrink = 42;
// The icon (16), a 4-point gap and the label (86). The idle left edge is (bar width - 106) / 2,
// e.g. 124.5 on a 355-wide bar.
constexpr double kPlaceholderWidth = 106;
constexpr double kActivePlaceholderLeft = 8;
} // namespace

// Only the frame's origin is used: the bar is always 20 narrower than the screen and 28 high, so a
// 375-point screen gives a 355-wide bar.
CustomSearchBar::CustomSearchBar(const QRectF& frame, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width() - 20, kHeight)), parent)
{
    setObjectName(QStringLiteral("customSearchBar"));
    setBackgroundColor(Qt::transparent);
    const double width = frameWidth();

    m_searchTF = new TextField(QRectF(0, 0, width, kHeight), this);
    m_searchTF->setObjectName(QStringLiteral("searchTF"));
    m_searchTF->setBackgroundColor(Palette::kSearchFieldActive);
    m_searchTF->setCornerRadius(4);
    m_searchTF->setClipsToBounds(true);
    m_searchTF->setTextColor(Palette::kStrongTitleText);
    m_searchTF->setTextAlignment(Qt::AlignLeft);
    m_searchTF->setFontSize(14);
    m_searchTF->setKeyboardType(TextInput::KeyboardType::Default);
    m_searchTF->setReturnKeyType(TextInput::ReturnKeyType::Search);
    m_searchTF->setDelegate(this);
    connect(m_searchTF, &TextField::editingChanged, this, &CustomSearchBar::customSearchBarEditingChanged);

    // Keeps 28 points at the field's left at all times, so typed text starts clear of the icon,
    // which sits from 8 to 24 in the active layout.
    auto* spacer = new View(QRectF(0, 0, 28, 28));
    spacer->setBackgroundColor(Qt::transparent);
    spacer->setUserInteractionEnabled(false);
    m_searchTF->setLeftView(spacer);
    m_searchTF->setLeftViewMode(TextField::ViewMode::Always);

    auto* clearHolder = new View(QRectF(0, 0, 38, 28));
    clearHolder->setBackgroundColor(Qt::transparent);
    m_clearBtn = new Button(QRectF(0, 3, 22, 22), clearHolder);
    m_clearBtn->setObjectName(QStringLiteral("clearBtn"));
    m_clearBtn->setImage(ImageLibrary::named(QStringLiteral("icon_search_cancle.png")));
    m_clearBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { clearBtnClick(); }));
    m_searchTF->setRightView(clearHolder);
    m_searchTF->setRightViewMode(TextField::ViewMode::WhileEditing);

    // It is a child of the field and ignores touches, so a tap on the placeholder reaches the
    // field beneath it.
    m_placeholderdView = new View(QRectF((width - kPlaceholderWidth) / 2, 0, kPlaceholderWidth, kHeight), m_searchTF);
    m_placeholderdView->setObjectName(QStringLiteral("placeholderdView"));
    m_placeholderdView->setBackgroundColor(Qt::transparent);
    m_placeholderdView->setUserInteractionEnabled(false);
    m_searchIconImageView = new ImageView(QRectF(0, 6, 16, 16), m_placeholderdView);
    m_searchIconImageView->setContentMode(ContentMode::AspectFit);
    m_searchIconImageView->setImage(ImageLibrary::named(QStringLiteral("icon_search_search_orange.png")));
    m_placeholderdLab = new Label(QRectF(20, 0, 86, kHeight), m_placeholderdView);
    m_placeholderdLab->setObjectName(QStringLiteral("placeholderdLab"));
    m_placeholderdLab->setTextColor(Palette::kSearchPlaceholderActive);
    m_placeholderdLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_placeholderdLab->setFontSize(14);
    m_placeholderdLab->setText(placeholderText());

    // Fills the right part that the active field gives up, 36 wide after a 6-point gap, and stays
    // hidden until editing begins.
    m_cancelBtn = new Button(QRectF(width - kCancelWidth, 0, kCancelWidth, kHeight), this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setBackgroundColor(Qt::transparent);
    m_cancelBtn->setTitle(QStringLiteral("取消"));
    m_cancelBtn->setTitleColor(Palette::kRowTitleText);
    m_cancelBtn->setTitleFontSize(17);
    m_cancelBtn->setHidden(true);
    m_cancelBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { cancelBtnClick(); }));
}

void CustomSearchBar::showOrHiddenCancelBtn(bool hidden)
{
    // The button appears or vanishes at once, while the field and the placeholder slide over
    // kLayoutSeconds.
    m_cancelBtn->setHidden(hidden);
    // Guarded pointers let the animation block skip any view destroyed before it runs.
    QPointer<TextField> field = m_searchTF;
    QPointer<View> placeholder = m_placeholderdView;
    // Both layouts follow from the bar's width, never from the field's frame, which an animation
    // still running (a tap just after 取消) holds somewhere between the two.
    const double barWidth = frameWidth();
    // On a 355 bar the active field is 313 wide with the placeholder at x 8; idle gives 355 and
    // 124.5.
    const double fieldWidth = hidden ? barWidth : barWidth - kActiveShrink;
    const double placeholderLeft = hidden ? (barWidth - kPlaceholderWidth) / 2 : kActivePlaceholderLeft;
    Animation::animate(kLayoutSeconds, [field, placeholder, fieldWidth, placeholderLeft] {
        if (field)
            field->setWidth(fieldWidth);
        if (placeholder)
            placeholder->setLeft(placeholderLeft);
    });
}

// Only the label hides once text is typed; the icon stays visible.
void CustomSearchBar::customSearchBarEditingChanged() { m_placeholderdLab->setHidden(!m_searchTF->text().isEmpty()); }

void CustomSearchBar::clearBtnClick()
{
    // Keeps focus and the active layout, unlike searchBarRest.
    m_searchTF->setText(QString());
    m_placeholderdLab->setHidden(false);
}

void CustomSearchBar::cancelBtnClick() { searchBarRest(); }

void CustomSearchBar::searchBarRest()
{
    // Focus is dropped first, then the text is emptied and the idle layout is animated back.
    m_searchTF->resignFirstResponder();
    m_searchTF->setText(QString());
    m_placeholderdLab->setHidden(false);
    showOrHiddenCancelBtn(true);
}

bool CustomSearchBar::textFieldShouldBeginEditing(TextField*)
{
    CustomSearchBarDelegate* delegate = m_delegate.get();
    // With no delegate, or no answer from it, editing is refused and the bar stays idle.
    if (!delegate || !delegate->customSearchBarShouldBeginEditing(this).value_or(false))
        return false;
    // Animates only when the bar is idle, so a second begin while it is active does not restart
    // the slide.
    if (m_cancelBtn->isHidden())
        showOrHiddenCancelBtn(false);
    return true;
}

void CustomSearchBar::textFieldDidBeginEditing(TextField*)
{
    if (CustomSearchBarDelegate* delegate = m_delegate.get())
        delegate->customSearchBarDidBeginEditing(this);
}

bool CustomSearchBar::textFieldShouldEndEditing(TextField*)
{
    CustomSearchBarDelegate* delegate = m_delegate.get();
    return delegate ? delegate->customSearchBarShouldEndEditing(this).value_or(true) : true;
}

void CustomSearchBar::textFieldDidEndEditing(TextField*)
{
    if (CustomSearchBarDelegate* delegate = m_delegate.get())
        delegate->customSearchBarDidEndEditing(this);
}

bool CustomSearchBar::textFieldShouldChangeCharactersInRange(TextField*, TextRange range, const QString& replacement)
{
    CustomSearchBarDelegate* delegate = m_delegate.get();
    return delegate ? delegate->customSearchBarShouldChangeCharactersInRange(this, range, replacement).value_or(true) : true;
}

bool CustomSearchBar::textFieldShouldClear(TextField*)
{
    CustomSearchBarDelegate* delegate = m_delegate.get();
    return delegate ? delegate->customSearchBarShouldClear(this).value_or(false) : false;
}

bool CustomSearchBar::textFieldShouldReturn(TextField*)
{
    CustomSearchBarDelegate* delegate = m_delegate.get();
    return delegate ? delegate->customSearchBarShouldReturn(this).value_or(false) : false;
}
