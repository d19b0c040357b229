#include "core/comments/CommentHostView.h"

#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"

CommentHostView::~CommentHostView() = default;

void CommentHostView::editBtnClick() { editBoxView()->textView()->becomeFirstResponder(); }

void CommentHostView::maskBtnClick() { editBoxView()->textView()->resignFirstResponder(); }

void CommentHostView::setUpCommentInput(View* self)
{
    QObject::connect(editToolbar()->editBtn(), &Button::touchUpInside, self, [this] { editBtnClick(); });
    QObject::connect(maskBtn(), &Button::touchUpInside, self, [this] { maskBtnClick(); });
    maskBtn()->setHidden(true);

    // Only the keyboard of this view's own window moves the mask; the observations end with the view.
    auto showMask = [this, self](bool shown) {
        return [this, self, shown](const Notification& notification) {
            if (!notification.object || notification.object != Keyboard::existingForWindow(self->window()))
                return;
            maskBtn()->setHidden(!shown);
            // Over whatever the body view has put on top since: the mask covers the content and
            // the toolbar, the input bar stays above it.
            if (shown) {
                maskBtn()->raise();
                editBoxView()->raise();
            }
        };
    };
    NotificationCenter::defaultCenter()->addObserver(self, KeyboardNotifications::keyboardWillShow, showMask(true));
    NotificationCenter::defaultCenter()->addObserver(self, KeyboardNotifications::keyboardWillHide, showMask(false));
}
