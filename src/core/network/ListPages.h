#pragma once

#include "core/network/RequestScope.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

class RefreshFooter;

// The requests of one paged list: its first page (the first load, a pull-down, a reload) and the
// next page after the rows held (a pull-up). A page belongs to the list it was asked for: a first
// page starts a new list when it lands, and a next page of the list replaced is dropped when it
// comes, whatever its offset: the server's list may have moved, so joining it would miss or
// double a row. A dropped page changes no row and tells the user nothing; it only ends the footer
// it started, unless a newer page has set the footer since.
//
//     const PageTicket page = startRow == 0 ? m_pages.firstPage() : m_pages.nextPage();
//     page.keep(NetworkManager::getRequestForX(startRow, page.guard([this, startRow](const ApiReply& reply) { ... }),
//         page.guardFailure([this] { end what the request began }, [this](const HttpError&) { tell the user })));
class PageTicket
{
public:
    bool isFirst() const { return m_first; }

    // The callback runs while the scope lives and the page belongs to its list.
    template<typename Callback>
    auto guard(Callback callback) const
    {
        return m_ticket.guard([page = *this, callback = std::move(callback)](auto&&... args) {
            if (page.lands())
                callback(std::forward<decltype(args)>(args)...);
        });
    }
    // The failure's two parts (see RequestFailure), for a page that belongs to its list; a failed
    // page of a replaced list only ends the footer it started.
    RequestFailure guardFailure(RequestFailure::Ended ended, RequestFailure::Reported reported = {}) const
    {
        return guardFailure(RequestFailure(std::move(ended), std::move(reported)));
    }
    RequestFailure guardFailure(const RequestFailure& failure) const;
    DataTask keep(const ReadTask& task) const { return m_ticket.keep(task); }

    struct List;

private:
    friend class ListPages;

    // A page arrived: a first page makes its list the one held; a next page of another list is
    // dropped, and its footer ends.
    bool lands() const;
    bool belongsToList() const;
    void endDropped() const;

    RequestTicket m_ticket;
    std::weak_ptr<List> m_list;
    quint64 m_listId = 0;
    bool m_first = false;
};

class ListPages
{
public:
    // The list's pull-up footer, or null while there is none.
    using Footer = std::function<RefreshFooter*()>;

    // How the list's pages share the wire.
    enum class Wire {
        // One page on its way at a time: asking a page cancels the one on its way, so a pull-down
        // cancels a pull-up's page and a pull-up a pull-down's.
        OnePage,
        // The latest first page and the latest next page go side by side: a pull-up's page still
        // on its way when a pull-down starts comes, and joins the rows held only if it comes first.
        FirstAndNext,
    };

    // Pages go through the slots of the owner's scope named after `slot`.
    ListPages(RequestScope& requests, const QString& slot, Wire wire, Footer footer);
    ListPages(const ListPages&) = delete;
    ListPages& operator=(const ListPages&) = delete;

    // A new list: renews the first page on its way.
    PageTicket firstPage();
    // The next page after the rows held: renews the next page on its way.
    PageTicket nextPage();
    // The rows held moved other than by a page (a comment the user posted was put on top): a
    // next page asked before would continue the list at an offset that no longer fits it, so it
    // is dropped when it comes, as a page of a replaced list is. A first page on its way still
    // replaces the list.
    void rowsMoved();

private:
    RequestScope& m_requests;
    QString m_firstSlot;
    QString m_nextSlot;
    std::shared_ptr<PageTicket::List> m_list;
};
