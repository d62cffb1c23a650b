#pragma once

#include <QString>

struct OrderTab;
struct PosUser;
class QWidget;

// The journal's "void_order" entry of a ticket given up whole, with its lines and amount as they
// stand: the cashier's entry (her name and role), the one who allowed it named beside. `how`
// follows the ticket's title, as " · Ticket fermé avec ".
void journalVoidedTicket(const QWidget* context, const OrderTab& tab, const QString& how, const PosUser& allowedBy);
