#pragma once

#include <QString>

#include "providers/order_tab.h"

// Whether the ticket something was meant for (a weight read, an entry typed) is still the one in
// front: the same tab, not emptied since it had lines, since a single ticket keeps its id once
// paid, emptied or parked.
class TicketFollower {
public:
    TicketFollower() = default;
    explicit TicketFollower(const OrderTab& tab)
        : _tabId(tab.id)
        , _hadLines(!tab.items.isEmpty())
    {
    }

    // Told each change of the cart: false once the ticket ended or another is in front, and
    // from then on (the next customer's lines on the same single ticket are not its own).
    bool stillOn(const OrderTab& tab)
    {
        // The first ticket's placeholder id gives way to its own at its first save: the same ticket.
        if (!_ended && tab.id != _tabId && tab.renamedFrom == _tabId)
            _tabId = tab.id;
        if (_ended || tab.id != _tabId || (_hadLines && tab.items.isEmpty())) {
            _ended = true;
            return false;
        }
        if (!tab.items.isEmpty())
            _hadLines = true;
        return true;
    }

    bool isTab(const OrderTab& tab) const { return tab.id == _tabId || tab.renamedFrom == _tabId; }

private:
    QString _tabId;
    bool _hadLines = false;
    bool _ended = false;
};
