/*
 * Connects the kiosk's direct calls to services that answer through futures. A payment holds its
 * caller in waitForFuture() until the result is there. A print call returns at once: true means
 * the ticket was handed over, false that the call itself threw, and a failure reported later
 * reaches only the continuation set by whenPrinted().
 */
#include "config/kiosk_devices.h"

#include <QCoreApplication>

#include <exception>
#include <vector>

#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/tpe_service.h"
#include "core/utils/future_wait.h"
#include "utils/log.h"

namespace {

// The continuation runs on the application object, which outlives the kiosk.
void whenPrinted(QFuture<PrinterResult> printing, const QString& what, const QString& orderRef, bool queueWhenUnprinted)
{
    // The strings are captured by value because the print call has returned by the time the
    // printer answers.
    printing.then(QCoreApplication::instance(), [what, orderRef, queueWhenUnprinted](const PrinterResult& result) {
        if (result.success)
            return;
        kWarning("KioskProvider") << what + result.errorMessage.value_or(QString());
        if (queueWhenUnprinted)
            PrintQueueService::instance().queueUnprinted(result, orderRef);
    });
}

} // namespace

KioskCardTerminal::KioskCardTerminal(TpeService& terminal)
    : _terminal(terminal)
{
}

bool KioskCardTerminal::isManualMode() const
{
    return _terminal.getTpeMode() == TpeMode::manual;
}

KioskTerminal::Result KioskCardTerminal::processPayment(double amountTtc)
{
    const TpeTransactionResult result = waitForFuture(_terminal.processPayment(amountTtc));
    // A refusal without a message also gives an empty text, so the outcome must be read from the
    // flag, not from the text.
    return { result.approved, result.approved ? QString() : result.errorMessage.value_or(QString()) };
}

KioskPrinters::KioskPrinters(PrinterService& printers)
    : _printers(printers)
{
}

bool KioskPrinters::printKioskTicket(const QString& orderReference, const QList<CartItem>& lines, const QString& callNumber,
    const QString& ticketLabel, const QString& paymentLabel, double totalTtc, const std::optional<QString>& tentNumber, QString* error)
{
    try {
        whenPrinted(_printers.printKioskTicket(orderReference, std::vector<CartItem>(lines.cbegin(), lines.cend()), callNumber, ticketLabel,
                        paymentLabel, totalTtc, tentNumber),
            QStringLiteral("Error printing kiosk ticket: "), orderReference, false);
        return true;
    } catch (const std::exception& failure) {
        // The caller may pass no error string. When one is given, it is written only on this path
        // and keeps its content on success.
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
}

bool KioskPrinters::printKitchenTicket(const KitchenOrder& order, const QString& stationName, QString* error)
{
    try {
        // The station name goes into the log text, and the order number is what a failed ticket is
        // queued under.
        whenPrinted(_printers.printKitchenTicket(order, stationName), QStringLiteral("Error printing kitchen ticket (") + stationName + QStringLiteral("): "),
            order.orderNumber, true);
        return true;
    } catch (const std::exception& failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
}
