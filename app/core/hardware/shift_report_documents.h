#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QVariantMap>

#include "core/hardware/paper_size_width.h"
#include "core/hardware/printer_result.h"
#include "core/hardware/receipt_settings.h"
#include "app/models/shift.h"

class PrinterService;

// The printed documents of a cash session: the X and Z shift reports and the cash movement
// voucher. The builders are pure (settings, paper and clock given), so that the same shift
// gives the same bytes; the print entries read the printer service's settings on the calling
// thread and send one copy to the main printer.
class ShiftReportDocuments {
public:
    explicit ShiftReportDocuments(PrinterService& printer);
    // The printer the documents go to, for the drawer and the vouchers that go with them.
    PrinterService& printer() const { return _printer; }

    // X (interim) or Z (closing) report of a shift and its report map.
    static QByteArray buildShiftReportBytes(const Shift& shift, const QVariantMap& report, const ReceiptSettings& settings,
                                            PaperSizeWidth width, bool isZ, const QDateTime& now);
    // The voucher of one cash movement; `direction` "in" is a cash-in, anything else a cash-out.
    // Without a balance (under blind close) the voucher has no drawer balance line.
    static QByteArray buildCashMovementBytes(const QString& cashierName, const QString& reason, const QString& direction,
                                             double amount, std::optional<double> newBalance, const ReceiptSettings& settings,
                                             bool cashDrawerEnabled, PaperSizeWidth width, const QDateTime& now);

    QByteArray generateXReportBytes(const Shift& shift, const QVariantMap& report) const;
    QByteArray generateZReportBytes(const Shift& shift, const QVariantMap& report) const;
    QByteArray generateCashMovementReceiptBytes(const QString& cashierName, const QString& reason,
                                                const QString& direction, double amount,
                                                std::optional<double> newBalance) const;

    QFuture<PrinterResult> printXReport(const Shift& shift, const QVariantMap& report);
    QFuture<PrinterResult> printZReport(const Shift& shift, const QVariantMap& report);
    QFuture<PrinterResult> printCashMovement(const QString& cashierName, const QString& reason, const QString& direction,
                                             double amount, std::optional<double> newBalance);

private:
    PrinterService& _printer;
};
