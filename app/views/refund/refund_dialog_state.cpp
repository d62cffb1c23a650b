/*
 * Holds the selection behind the refund dialog: the loaded ticket, the quantity to return, the
 * supplier and the restock choice of each line, and the flags and messages of the dialog. The
 * choices are kept in maps keyed by the line's index in the ticket, so they are rebuilt or emptied
 * whenever the ticket changes. Setters store a value and emit changed, from which the views
 * redraw; loading or clearing a ticket emits orderChanged first. Totals and counts are computed
 * from the maps on each call, so there is no cached figure to keep in step.
 */
#include "views/refund/refund_dialog_state.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "core/database/refund_request.h"
#include "utils/ean_barcode_helper.h"

namespace {

// Keeps ASCII letters and digits only, in lower case: "TK-2610" becomes "tk2610". Accented letters
// are dropped, not converted.
QString alnumLower(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            out += c.toLower();
    return out;
}

} // namespace

RefundDialogState::RefundDialogState(QObject* parent)
    : QObject(parent)
{
}

// Built once on first use, so the returned reference stays valid between calls.
const QStringList& RefundDialogState::returnReasons()
{
    static const QStringList reasons { QStringLiteral("SAV / Défectueux"), QStringLiteral("Échange produit"), QStringLiteral("Erreur de commande"),
        QStringLiteral("Insatisfaction client"), QStringLiteral("Délai de rétractation") };
    return reasons;
}

// Works out what is still returnable on each line in two passes: first the refunds known by line
// key, then the totals known by article. What is left becomes both the upper limit and the initial
// quantity to return.
void RefundDialogState::loadOrder(const SaleOrder& order, const QHash<qint64, double>& alreadyRefundedByProduct, bool fromRemoteHub,
    const QHash<QString, double>& alreadyRefundedByLine)
{
    _selectedOrder = order;
    _fromRemoteHub = fromRemoteHub;
    _errorMessage.reset();
    // The keys are line indexes, which mean nothing for another ticket, so no entry of the
    // previous one may remain.
    _returnQtyByLine.clear();
    _leftByLine.clear();
    _supplierByLine.clear();
    _restockByLine.clear();
    _replacementItems.clear();
    // A refund that names its sold line is taken off that line, so the other size or the other
    // unit price of the article stays on offer.
    QHash<QString, double> lineLeft = alreadyRefundedByLine;
    QList<double> left;
    for (const CartItem& line : order.items) {
        // A negative quantity on the ticket counts as nothing sold.
        const double sold = std::max(0.0, line.quantity);
        double taken = 0;
        // Lines sharing a key use up the refunded units in turn. With 2 and 3 sold and 4 given
        // back, the first line takes 2 and the second takes the other 2, which leaves 0 and 1.
        if (const auto it = lineLeft.find(RefundLines::keyOf(line)); it != lineLeft.end()) {
            taken = std::min(sold, std::max(0.0, it.value()));
            it.value() -= taken;
        }
        left << sold - taken;
    }
    QHash<qint64, double> refundedLeft = alreadyRefundedByProduct;
    // Units that no line could absorb, for instance under a key the ticket does not have, are
    // moved to the article's total so that they are still deducted.
    for (auto it = lineLeft.cbegin(); it != lineLeft.cend(); ++it)
        if (it.value() > 0)
            refundedLeft[RefundLines::productOfKey(it.key())] += it.value();
    for (int i = 0; i < order.items.size(); ++i) {
        // A reference into the map, so each line lowers what the next line of the same article
        // sees. With 2 left on each of two lines and 3 units to take, the first loses 2 and the
        // second 1. An article without refunds starts at 0.
        double& refunded = refundedLeft[order.items.at(i).product.id];
        const double taken = std::min(left[i], std::max(0.0, refunded));
        refunded -= taken;
        _leftByLine.insert(i, left[i] - taken);
        _returnQtyByLine.insert(i, left[i] - taken);
        // New lines start with the general restock choice, which carries over from the previous
        // ticket.
        _restockByLine.insert(i, _restockToStock);
    }
    // Must come after the supplier map is emptied, because lines that already have a supplier are
    // skipped.
    resolveSuppliersForCurrentOrder();
    emit orderChanged();
    emit changed();
}

void RefundDialogState::clearSelectedOrder()
{
    _selectedOrder.reset();
    _isExchangeMode = false;
    _replacementItems.clear();
    _fromRemoteHub = false;
    _errorMessage.reset();
    _returnQtyByLine.clear();
    _leftByLine.clear();
    _supplierByLine.clear();
    _restockByLine.clear();
    // orderChanged goes first: the dialog empties its search field on it, so the refresh that
    // follows on changed filters the recent tickets with an empty text and shows them all.
    emit orderChanged();
    emit changed();
}

QList<SaleOrder> RefundDialogState::refundableRecent(const QList<SaleOrder>& sales)
{
    QList<SaleOrder> kept;
    // Leaves out references starting with AV- in either case, tickets whose total is zero or
    // negative, and tickets without lines.
    for (const SaleOrder& sale : sales)
        if (!sale.localRef.toUpper().startsWith(QLatin1String("AV-")) && sale.totalTtc > 0 && !sale.items.isEmpty())
            kept << sale;
    return kept;
}

void RefundDialogState::setRecentOrders(const QList<SaleOrder>& orders)
{
    _recentOrders = orders;
    emit changed();
}

// Looks for a whole reference, not a part of one, and returns the first match in list order. Raw
// and decoded input are compared both as they are and reduced to letters and digits.
std::optional<SaleOrder> RefundDialogState::findInRecentOrders(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || _recentOrders.isEmpty())
        return std::nullopt;
    const QString decoded = EanBarcodeHelper::decodeAzertyTicketOrBarcode(trimmed);
    QSet<QString> keys;
    // An empty key is left out, since it would match a reference that has no letters or digits.
    for (const QString& k : { alnumLower(trimmed), alnumLower(decoded) })
        if (!k.isEmpty())
            keys.insert(k);
    for (const SaleOrder& order : _recentOrders) {
        const QString ref = order.localRef.toLower();
        // The last comparison accepts a reference whose dashes arrived as the digit 6: "TK-2610"
        // is then also matched by "tk62610".
        if (ref == trimmed.toLower() || (!decoded.isEmpty() && ref == decoded.toLower()) || keys.contains(alnumLower(ref))
            || keys.contains(alnumLower(QString(ref).replace(u'-', u'6'))))
            return order;
    }
    return std::nullopt;
}

// Matches parts of the reference, the customer's name or an article's label or reference. Blank
// text returns the whole list.
QList<SaleOrder> RefundDialogState::filteredRecentOrders(const QString& search) const
{
    const QString trimmed = search.trimmed();
    if (trimmed.isEmpty())
        return _recentOrders;
    const QString q = trimmed.toLower();
    const QString d = EanBarcodeHelper::decodeAzertyTicketOrBarcode(trimmed).toLower();
    const QString k = alnumLower(d);
    QList<SaleOrder> kept;
    for (const SaleOrder& order : _recentOrders) {
        const QString ref = order.localRef.toLower();
        // The decoded forms are tested for emptiness because every string contains the empty
        // string, and an undecodable input would otherwise match each ticket.
        bool match = ref.contains(q) || (!d.isEmpty() && ref.contains(d)) || (!k.isEmpty() && alnumLower(ref).contains(k))
            || order.customerName.toLower().contains(q);
        for (int i = 0; !match && i < order.items.size(); ++i)
            match = order.items[i].product.label.toLower().contains(q) || order.items[i].product.ref.toLower().contains(q);
        if (match)
            kept << order;
    }
    return kept;
}

void RefundDialogState::setSuppliers(const QList<Supplier>& suppliers)
{
    _suppliers = suppliers;
    // The suppliers may arrive after a ticket was loaded, so its lines are matched again.
    resolveSuppliersForCurrentOrder();
    emit changed();
}

// Gives an empty optional both for an unknown line and for a line whose supplier was not found.
std::optional<Supplier> RefundDialogState::supplierOf(int line) const
{
    return _supplierByLine.value(line, std::nullopt);
}

void RefundDialogState::setSupplier(int line, const Supplier& supplier)
{
    if (!_selectedOrder || line < 0 || line >= _selectedOrder->items.size())
        return;
    _supplierByLine.insert(line, supplier);
    emit changed();
}

void RefundDialogState::resolveSuppliersForCurrentOrder()
{
    if (!_selectedOrder)
        return;
    for (int i = 0; i < _selectedOrder->items.size(); ++i) {
        // A supplier already set is kept, so the operator's choice survives a new supplier list.
        if (_supplierByLine.value(i, std::nullopt))
            continue;
        const Product& product = _selectedOrder->items.at(i).product;
        std::optional<Supplier> found;
        // The article's supplier id is tried first. The name, compared without regard to case, is
        // used when there is no id or the list does not contain it.
        if (product.supplierId) {
            for (const Supplier& s : _suppliers)
                if (s.id == *product.supplierId) {
                    found = s;
                    break;
                }
        }
        const QString name = product.supplierName.value_or(QString());
        if (!found && !name.isEmpty()) {
            for (const Supplier& s : _suppliers)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
                    found = s;
                    break;
                }
        }
        // An empty result is stored too; the test above treats it as unresolved, so the next
        // supplier list tries the line again.
        _supplierByLine.insert(i, found);
    }
}

double RefundDialogState::alreadyRefunded(int line) const
{
    if (!_selectedOrder || line < 0 || line >= _selectedOrder->items.size())
        return 0;
    // Derived from the quantity sold and the quantity still returnable: 5 sold and 3 returnable
    // means 2 given back.
    return std::max(0.0, _selectedOrder->items.at(line).quantity) - maxReturnQty(line);
}

void RefundDialogState::toggleLine(int line)
{
    // A partly returned line counts as checked, so toggling it sets the quantity to 0 rather than
    // to the maximum.
    setLineChecked(line, returnQty(line) <= 0);
}

void RefundDialogState::setLineChecked(int line, bool checked)
{
    if (!_selectedOrder || line < 0 || line >= _selectedOrder->items.size())
        return;
    // Checking a line takes everything still returnable on it, not one unit.
    _returnQtyByLine.insert(line, checked ? maxReturnQty(line) : 0.0);
    emit changed();
}

void RefundDialogState::stepReturnQty(int line, int direction)
{
    if (!_selectedOrder || line < 0 || line >= _selectedOrder->items.size())
        return;
    const double r = returnQty(line);
    // Steps are one unit, cut at the limits, which also serves fractional quantities: with 2.5
    // returnable, a step up from 2 gives 2.5, and a step down from 0.5 gives 0.
    const double next = direction > 0 ? std::min(r + 1, maxReturnQty(line)) : std::max(r - 1, 0.0);
    _returnQtyByLine.insert(line, next);
    emit changed();
}

void RefundDialogState::selectAllItems(bool select)
{
    if (!_selectedOrder)
        return;
    for (int i = 0; i < _selectedOrder->items.size(); ++i)
        _returnQtyByLine.insert(i, select ? maxReturnQty(i) : 0.0);
    emit changed();
}

void RefundDialogState::toggleRestock(int line)
{
    if (!_selectedOrder)
        return;
    _restockByLine.insert(line, !restockOf(line));
    // The general choice stays on while at least one line is restocked. It is also the default for
    // the lines of the next ticket loaded.
    _restockToStock = std::any_of(_restockByLine.cbegin(), _restockByLine.cend(), [](bool b) { return b; });
    emit changed();
}

void RefundDialogState::setRestockToStock(bool restock)
{
    // Overwrites the choices made line by line; without a ticket only the default for later ones
    // changes.
    _restockToStock = restock;
    if (_selectedOrder)
        for (int i = 0; i < _selectedOrder->items.size(); ++i)
            _restockByLine.insert(i, restock);
    emit changed();
}

double RefundDialogState::totalRefundAmount() const
{
    if (!_selectedOrder)
        return 0;
    double total = 0;
    // Uses the discounted price with tax: 2 units at 9.90 and 1 at 5.00 give 24.80. The sum is not
    // rounded here.
    for (int i = 0; i < _selectedOrder->items.size(); ++i)
        if (returnQty(i) > 0)
            total += _selectedOrder->items.at(i).unitPriceDiscountedTtc() * returnQty(i);
    return total;
}

int RefundDialogState::selectedReturnLinesCount() const
{
    if (!_selectedOrder)
        return 0;
    int n = 0;
    for (int i = 0; i < _selectedOrder->items.size(); ++i)
        n += returnQty(i) > 0 ? 1 : 0;
    return n;
}

int RefundDialogState::selectedReturnUnitsCount() const
{
    if (!_selectedOrder)
        return 0;
    double units = 0;
    for (int i = 0; i < _selectedOrder->items.size(); ++i)
        units += std::max(0.0, returnQty(i));
    // Rounded once, after adding, so fractions add up first: 0.4 and 0.4 make 0.8, shown as 1.
    return int(std::lround(units));
}

bool RefundDialogState::anySelectedRestocked() const
{
    if (!_selectedOrder)
        return false;
    // A line counts only when it is being returned, is marked for restocking and is not a service,
    // since a service has no stock to go back to.
    for (int i = 0; i < _selectedOrder->items.size(); ++i)
        if (returnQty(i) > 0 && restockOf(i) && _selectedOrder->items.at(i).product.isService == 0)
            return true;
    return false;
}

void RefundDialogState::setRefundMethod(const QString& method)
{
    _refundMethod = method;
    emit changed();
}

void RefundDialogState::setReturnReason(const QString& reason)
{
    _returnReason = reason;
    emit changed();
}

void RefundDialogState::setErrorMessage(const std::optional<QString>& message)
{
    // An empty optional removes the message, and the dialog hides its banner on the signal below.
    _errorMessage = message;
    emit changed();
}

void RefundDialogState::setSearching(bool searching)
{
    _isSearching = searching;
    emit changed();
}

void RefundDialogState::setProcessing(bool processing)
{
    // confirmRefund() and handleScan() read this flag to refuse work during a posting, so a raised
    // flag has to be lowered again on each path that keeps the dialog open.
    _isProcessing = processing;
    emit changed();
}
