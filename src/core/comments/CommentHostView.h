#pragma once

#include <functional>

class Button;
class EditBoxView;
class EditToolbar;
class TableView;
class View;

// The body view of a detail screen that ends in comments (the trail, news and activity detail): one
// scrolling table whose header view holds everything above the comments, the bottom toolbar, the
// comment input bar waiting below the visible area, and a clear mask over the content that closes
// the keyboard when tapped. DetailCommentFlow runs the comment section over these views.
//
// A body view derives from View and from this class, builds its views, and calls
// setUpCommentInput() once they exist.
class CommentHostView
{
public:
    virtual ~CommentHostView();

    virtual TableView* commentTabView() const = 0;
    // The comment table's header view: what the page shows above the comments.
    virtual View* headView() const = 0;
    virtual EditToolbar* editToolbar() const = 0;
    virtual EditBoxView* editBoxView() const = 0;
    // Runs `use` with the input bar once it exists: at once here. A body view that makes its bar
    // only when first asked for it (it waits out of sight until the user writes) runs it then.
    virtual void whenEditBoxViewMade(std::function<void(EditBoxView*)> use) { use(editBoxView()); }
    virtual Button* maskBtn() const = 0;

    // The toolbar's write button: the input bar's text view takes the keyboard.
    void editBtnClick();
    // The mask: the keyboard goes down.
    void maskBtnClick();

protected:
    // Connects the write button and the mask to the two operations above, and shows the mask
    // (with the input bar above it) exactly while the keyboard of the view's window is up. `self`
    // is the body view itself.
    void setUpCommentInput(View* self);
};
