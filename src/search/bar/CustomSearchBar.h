#pragma once

#include "platform/ui/View.h"
#include "platform/ui/input/TextFieldDelegate.h"
#include "platform/ui/scroll/DelegatePointer.h"
#include "search/bar/CustomSearchBarDelegate.h"

#include <QPointer>

class Button;
class ImageView;
class Label;
class TextField;

// The search field of the search page's navigation bar: a yellow rounded field with a centred
// placeholder (icon and "搜索明星星踪"), a clear button while editing, and a "取消" button that
// slides in at the right while the bar is active. It searches nothing itself: it asks its delegate.
class CustomSearchBar : public View, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit CustomSearchBar(const QRectF& frame = {}, QWidget* parent = nullptr);

    static QString placeholderText() { return QStringLiteral("搜索明星星踪"); }
    static constexpr double kLayoutSeconds = 0.1;

    TextField* searchTF() const { return m_searchTF; }
    View* placeholderdView() const { return m_placeholderdView; }
    ImageView* searchIconImageView() const { return m_searchIconImageView; }
    Label* placeholderdLab() const { return m_placeholderdLab; }
    Button* clearBtn() const { return m_clearBtn; }
    Button* cancelBtn() const { return m_cancelBtn; }

    CustomSearchBarDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(CustomSearchBarDelegate* delegate) { m_delegate.reset(delegate); }

    // Back to idle exactly as the cancel button does.
    void searchBarRest();

    void customSearchBarEditingChanged();
    void clearBtnClick();
    void cancelBtnClick();
    // true: the idle layout; false: the active one.
    void showOrHiddenCancelBtn(bool hidden);

    bool textFieldShouldBeginEditing(TextField* textField) override;
    void textFieldDidBeginEditing(TextField* textField) override;
    bool textFieldShouldEndEditing(TextField* textField) override;
    void textFieldDidEndEditing(TextField* textField) override;
    bool textFieldShouldChangeCharactersInRange(TextField* textField, TextRange range, const QString& replacement) override;
    bool textFieldShouldClear(TextField* textField) override;
    bool textFieldShouldReturn(TextField* textField) override;

private:
    TextField* m_searchTF = nullptr;
    View* m_placeholderdView = nullptr;
    ImageView* m_searchIconImageView = nullptr;
    Label* m_placeholderdLab = nullptr;
    Button* m_clearBtn = nullptr;
    Button* m_cancelBtn = nullptr;
    DelegatePointer<CustomSearchBarDelegate> m_delegate;
};
