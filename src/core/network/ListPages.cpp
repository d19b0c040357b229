#include "core/network/ListPages.h"

#include "platform/ui/scroll/RefreshFooter.h"

struct PageTicket::List
{
    ListPages::Footer footer;
    // The last list started (by a first page, or by rows that moved), and the list whose rows are
    // held.
    quint64 started = 0;
    quint64 held = 0;
};

bool PageTicket::belongsToList() const
{
    const std::shared_ptr<List> list = m_list.lock();
    return list && (m_first || m_listId == list->held);
}

bool PageTicket::lands() const
{
    const std::shared_ptr<List> list = m_list.lock();
    if (!list)
        return false;
    if (m_first) {
        list->held = m_listId;
        return true;
    }
    if (m_listId == list->held)
        return true;
    endDropped();
    return false;
}

void PageTicket::endDropped() const
{
    // A footer that is not refreshing any more was set by the page that replaced the list (idle or
    // no more data); this page must not undo that.
    const std::shared_ptr<List> list = m_list.lock();
    RefreshFooter* footer = list && list->footer ? list->footer() : nullptr;
    if (footer && footer->isRefreshing())
        footer->endRefreshing();
}

RequestFailure PageTicket::guardFailure(const RequestFailure& failure) const
{
    if (m_first)
        return m_ticket.guardFailure(failure);
    const PageTicket page = *this;
    const RequestFailure dropped = RequestFailure::ending([page] {
        if (!page.belongsToList())
            page.endDropped();
    });
    return m_ticket.guardFailure(failure.guardedBy([page] { return page.belongsToList(); }).then(dropped));
}

ListPages::ListPages(RequestScope& requests, const QString& slot, Wire wire, Footer footer)
    : m_requests(requests)
    , m_firstSlot(slot)
    , m_nextSlot(wire == Wire::OnePage ? slot : slot + QLatin1String("/next"))
    , m_list(std::make_shared<PageTicket::List>())
{
    m_list->footer = std::move(footer);
}

PageTicket ListPages::firstPage()
{
    PageTicket page;
    page.m_ticket = m_requests.renew(m_firstSlot);
    page.m_list = m_list;
    page.m_listId = ++m_list->started;
    page.m_first = true;
    return page;
}

PageTicket ListPages::nextPage()
{
    PageTicket page;
    page.m_ticket = m_requests.renew(m_nextSlot);
    page.m_list = m_list;
    page.m_listId = m_list->held;
    return page;
}

void ListPages::rowsMoved()
{
    // The rows held become a list of their own, which no page on its way was asked for.
    m_list->held = ++m_list->started;
}
