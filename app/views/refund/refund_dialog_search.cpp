// Finding the ticket of the sale: the recent tickets, the explicit search (local, then the
// master on a secondary till), the search while typing, and scans.

#include "views/refund/refund_dialog.h"

#include <cmath>

#include <QLineEdit>

#include "config/root_holders.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/refund_request.h"
#include "core/database/sales_store.h"
#include "core/network/lane_master_calls.h"
#include "utils/ean_barcode_helper.h"
#include "utils/log.h"
#include "views/refund/refund_details_view.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_exchange_panel.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// The limit applies to the database query; refundableRecent() filters afterwards, so fewer than 40
// tickets may be shown.
constexpr int kRecentLimit = 40;

// Shows the decoded reference followed by the raw input in brackets when decoding changed
// something, so the operator can recognise both. Otherwise only the raw input appears.
QString notFoundText(const QString& trimmed)
{
    const QString decoded = EanBarcodeHelper::decodeAzertyTicketOrBarcode(trimmed);
    const QString shown = !decoded.isEmpty() && decoded != trimmed ? decoded + QStringLiteral(" (") + trimmed + QLatin1Char(')') : trimmed;
    return QStringLiteral("Aucun ticket trouvé avec le code-barres / référence \"") + shown + QStringLiteral("\".");
}

} // namespace

// Cancelled tickets are left out: they gave their goods and money back already.
void RefundDialog::loadRecentOrders()
{
    try {
        const QList<SaleOrder> kept = RefundDialogState::refundableRecent(database().sales().getRecentStandingSales(kRecentLimit));
        // An empty result leaves the state's list as it is and emits nothing.
        if (!kept.isEmpty())
            _state->setRecentOrders(kept);
    } catch (const std::exception& e) {
        qWarning().noquote() << "[RefundDialog] recent tickets not read:" << e.what();
    }
}

void RefundDialog::loadSuppliers()
{
    // After a failed read the dialog still works: the supplier list stays as it was, and
    // pickSupplier() returns at once when it is empty.
    try {
        _state->setSuppliers(database().people().getSuppliers());
    } catch (const std::exception& e) {
        qWarning().noquote() << "[RefundDialog] suppliers not read:" << e.what();
    }
}

// A ticket of this file starts with what its standing refunds left of each article, so that a
// second refund of the same ticket cannot offer again what was already given back.
void RefundDialog::loadWithRefunds(const SaleOrder& order)
{
    // A search still waiting on the timer must not run over the ticket being loaded here.
    _searchDebounce.stop();
    QHash<QString, double> refunded;
    try {
        // Adds up the units given back per line key over the ticket's refunds. The absolute value
        // makes the sign irrelevant: refunds of -1 and -2 units count as 3.
        for (const SaleOrder& refund : database().sales().getRefundsForOriginalRef(order.localRef))
            for (const CartItem& line : refund.items)
                refunded[RefundLines::keyOf(line)] += std::abs(line.quantity);
    } catch (const std::exception& e) {
        qWarning().noquote() << "[RefundDialog] earlier refunds not read:" << e.what();
    }
    // The empty map stands for the totals by article, since a local ticket has its refunds counted
    // by line key.
    _state->loadOrder(order, {}, false, refunded);
}

// Looks in the recent tickets in memory first, then in the local database, and asks the master
// only after a local miss on a secondary till. Each hit replaces the loaded ticket through
// loadOrder().
void RefundDialog::searchTicket(const QString& text)
{
    _searchDebounce.stop();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (const std::optional<SaleOrder> recent = _state->findInRecentOrders(trimmed)) {
        playBeep(this);
        loadWithRefunds(*recent);
        return;
    }
    // Clears the message of an earlier search, so that it does not stand beside the new result.
    _state->setErrorMessage(std::nullopt);
    _state->setSearching(true);
    QPointer<RefundDialog> self(this);
    try {
        std::optional<SaleOrder> found = database().sales().getSaleByRefOrBarcode(trimmed);
        QHash<qint64, double> remoteRefunded;
        QHash<QString, double> remoteRefundedByLine;
        bool remote = false;
        // isSecondaryPos() is true only when holders() is not null, so the pointer can be used
        // directly in the call below.
        if (!found && isSecondaryPos()) {
            const std::optional<LaneMasterCalls::RemoteSaleLookup> answer = LaneMasterCalls::lookupRemoteSaleByRef(holders()->mesh(), trimmed);
            if (!self)
                return;
            if (answer) {
                found = answer->sale;
                remoteRefunded = answer->refundedQtyByProduct;
                remoteRefundedByLine = answer->refundedQtyByLine;
                remote = true;
            }
        }
        // A refund cannot itself be returned. clearSelectedOrder() empties the field and resets
        // the error, so the text and the message have to be set after it.
        if (found && found->isRefund()) {
            _state->clearSelectedOrder();
            _search->setText(trimmed);
            _state->setErrorMessage(QStringLiteral("Le ticket ") + found->localRef + QStringLiteral(" est déjà un avoir : scannez le ticket de vente d'origine."));
        } else if (found) {
            playBeep(this);
            if (remote && !remoteRefundedByLine.isEmpty())
                // Each earlier refund taken off the line it gave back; the article totals would
                // count the same units a second time.
                _state->loadOrder(*found, {}, true, remoteRefundedByLine);
            else if (remote)
                _state->loadOrder(*found, remoteRefunded, true);
            else
                loadWithRefunds(*found);
        } else {
            _state->clearSelectedOrder();
            _search->setText(trimmed);
            _state->setErrorMessage(notFoundText(trimmed));
        }
    } catch (const std::exception& e) {
        _state->setErrorMessage(QStringLiteral("Erreur de recherche: ") + QString::fromUtf8(e.what()));
    }
    // Reached after a hit, a miss and a caught failure, so the search button is enabled again in
    // each case.
    if (self)
        _state->setSearching(false);
}

void RefundDialog::onSearchInputChanged(const QString& text)
{
    _searchDebounce.stop();
    // Clearing the error already emits changed and so refreshes the page; the direct refresh() is
    // for the case without an error. With a ticket loaded the recent list is hidden and needs no
    // new filter.
    if (_state->errorMessage())
        _state->setErrorMessage(std::nullopt);
    else if (!_state->selectedOrder())
        refresh();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Shorter text only filters the recent list, unless it looks like a ticket scan. From 8
    // characters on, the delayed search starts.
    if (SalesStore::looksLikeTicketScan(trimmed) || trimmed.size() >= 8)
        _searchDebounce.start();
}

// Never reports anything: a text still being typed is no error.
void RefundDialog::autoSearch()
{
    if (!isVisible())
        return;
    const QString trimmed = _search->text().trimmed();
    if (trimmed.isEmpty())
        return;
    // Loading a ticket resets the chosen quantities, so the one already on screen is not loaded
    // again.
    const QString loadedId = _state->selectedOrder() ? _state->selectedOrder()->id : QString();
    if (const std::optional<SaleOrder> recent = _state->findInRecentOrders(trimmed)) {
        if (recent->id != loadedId) {
            playBeep(this);
            loadWithRefunds(*recent);
        }
        return;
    }
    try {
        // Only the local database is asked here; the master is left to the explicit search. A
        // refund found this way is passed over in silence.
        const std::optional<SaleOrder> found = database().sales().getSaleByRefOrBarcode(trimmed);
        if (found && found->id != loadedId && !found->isRefund()) {
            playBeep(this);
            loadWithRefunds(*found);
        }
    } catch (const std::exception& error) {
        // Not shown: the text may still be being typed; "Rechercher" reports a failure.
        qWarning().noquote() << "[RefundDialog] automatic ticket search failed:" << error.what();
    }
}

void RefundDialog::handleScan(const QString& code)
{
    // A scan during a posting would replace the ticket being posted, so it is dropped.
    if (_state->isProcessing())
        return;
    // In exchange mode a code that does not look like a ticket is taken as a replacement article.
    // A ticket code still goes on to the search and changes the ticket.
    if (_state->selectedOrder() && _state->isExchangeMode() && !SalesStore::looksLikeTicketScan(code.trimmed())) {
        _details->exchangePanel()->searchReplacementProducts(code);
        return;
    }
    {
        const QSignalBlocker block(_search);
        _search->setText(code.trimmed());
    }
    searchTicket(code);
}
