#pragma once

#include "providers/kiosk_ports.h"

class PrinterService;
class TpeService;

// The station's card terminal as the kiosk asks for it: a payment waits for the terminal's
// answer while the kiosk shows its waiting state (the event loop keeps running meanwhile).
class KioskCardTerminal final : public KioskTerminal {
public:
    explicit KioskCardTerminal(TpeService& terminal);
    bool isManualMode() const override;
    Result processPayment(double amountTtc) override;

private:
    TpeService& _terminal;
};

// The station's printers for the kiosk's tickets. A ticket is handed to the printer and the
// order goes on: the customer is not kept waiting for the paper. A ticket that does not print
// is logged when its printer answers, and a kitchen ticket waits in the failed-print queue.
class KioskPrinters final : public KioskPrinting {
public:
    explicit KioskPrinters(PrinterService& printers);
    bool printKioskTicket(const QString& orderReference, const QList<CartItem>& lines, const QString& callNumber, const QString& ticketLabel,
        const QString& paymentLabel, double totalTtc, const std::optional<QString>& tentNumber, QString* error) override;
    bool printKitchenTicket(const KitchenOrder& order, const QString& stationName, QString* error) override;

private:
    PrinterService& _printers;
};
