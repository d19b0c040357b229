/*
 * Builds the chat screen's content in the space below the navigation bar: a transparent message
 * table with date-height section headers, and the input bar resting at the bottom. A tap anywhere
 * on the table calls endEditClick, which resigns the bar's text input so the keyboard goes down.
 */
#include "mine/chat/ChatView.h"

#include "mine/chat/ChatDateView.h"
#include "mine/chat/ChatToolbar.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/TableView.h"

ChatView::ChatView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
{
    setObjectName(QStringLiteral("chatView"));
    setBackgroundColor(Qt::transparent);
    const double w = Screen::width();
    const double h = frameHeight();
    // The table runs from -13 to -13 + (h - 37) = h - 50, which ends one point above the bar's top
    // at h - 49.
    m_chatTabView = new TableView(QRectF(0, -13, w, h - 37), TableView::Style::Plain, this);
    m_chatTabView->setObjectName(QStringLiteral("chatTabView"));
    m_chatTabView->setSectionHeaderHeight(ChatDateView::kHeight);
    m_chatTabView->setTableFooterView(new View);
    m_chatTabView->setBackgroundColor(Qt::transparent);
    m_chatTabView->setShowsVerticalScrollIndicator(false);
    m_chatTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_chatTabView->addGestureRecognizer(new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { endEditClick(); })));
    // The bar starts at its resting height kHeight, flush with the view's bottom edge.
    m_chatToolbar = new ChatToolbar(QRectF(0, h - ChatToolbar::kHeight, w, ChatToolbar::kHeight), this);
}

void ChatView::endEditClick() { m_chatToolbar->chatTextView()->resignFirstResponder(); }
