#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/cart_item.h"
#include "models/sale_order.h"

// One VAT rate of a sale: its rate, its label ("20%"), base without VAT, VAT and total.
struct VatBreakdownLine {
    double rate = 0;
    QString rateLabel;
    double baseHt = 0;
    double vatAmount = 0;
    double totalTtc = 0;
};

// The shared computations of the sale documents (printed receipt, e-mailed receipt, preview):
// line merging, the VAT table and the small labels. The e-mail service offers the same
// functions under its own name.
namespace ReceiptItems {

// With merging on and at least two lines, lines that agree in product, price, discount, note,
// course, offer, VAT rate and modifiers become one line with the quantities added, in the
// order of first appearance; a line with a serial number always stays alone.
QList<CartItem> prepareReceiptItems(const QList<CartItem>& lines, bool merge);

// One line per VAT rate (ascending); empty when the sale carries no VAT.
QList<VatBreakdownLine> computeOrderVatBreakdown(const SaleOrder& sale);

// "20%" within 0.01 of a whole number, else one decimal ("5.5%").
QString formatVatRateLabel(double rate);

// "Sur Place", "À Emporter", "Livraison", "Borne", "Comptoir" or empty.
QString formatServiceChannelLabel(const std::optional<QString>& code);

// "#" and the number padded with zeros to three digits (7 -> "#007").
QString formatDailyCallNumber(qint64 number);

} // namespace ReceiptItems
