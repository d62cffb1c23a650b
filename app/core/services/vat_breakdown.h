#pragma once

#include <vector>

#include <QList>
#include <QString>

#include "core/services/vat_breakdown_line.h"

class CartItem;
struct SaleOrder;

// The one VAT-by-rate breakdown of a ticket. Receipts, pre-bills, shift reports, the
// receipt preview and mail, the A4 documents, the accounting journal and the UBL invoice all
// take it from here, so a ticket shows the same rates and amounts everywhere. Pure and
// stateless; nothing is rounded.
class VatBreakdown {
public:
    VatBreakdown() = delete;

    // The breakdown of a ticket from its lines and stored totals, in ascending rate order.
    // Lines are grouped by rate label; comp lines and lines of no amount are left out;
    // ticket-level amounts (global discount, service charge, tip) are not spread over rates.
    // When no line is kept the ticket's own totals form one line at their effective rate.
    static std::vector<VatBreakdownLine> computeOrderVatBreakdown(const QList<CartItem>& items, double totalHt,
                                                                  double totalVat, double totalTtc);

    // The breakdown of a stored ticket: its lines and its totals as above.
    static std::vector<VatBreakdownLine> computeOrderVatBreakdown(const SaleOrder& order);

    // "20%" for a whole rate (within 0.01), else one decimal with a point ("5.5%").
    static QString formatVatRateLabel(double rate);
};
