/*
 * Builds two paper vouchers as ESC/POS bytes, one for a supplier return and one for a stock
 * transfer, and sends them to the printer. For each voucher a generate method composes the bytes
 * from its arguments alone, and a print method supplies the current settings and paper width
 * before passing the result to sendBytesToPrinter. The bytes are built on the calling thread, and
 * only the sending is left to the returned future. The helpers below keep the store name, status
 * wording and heading styles the same wherever they are used.
 */
#include "core/hardware/printer_service.h"

#include "utils/quantity_text.h"
#include "utils/rounding.h"

// Vouchers of the back office: an article sent back to its supplier, goods moved between stores.

namespace {

// Short form for the data fields, which hold free text typed by people or synced from elsewhere.
// Without a fallback argument an empty field leaves just its label on the line.
QString clean(const QString& text, const QString& fallback = QString())
{
    return PrinterService::sanitizeForPrinter(text, fallback);
}

// Trimming first means a name made only of spaces counts as missing. The fallback is passed on to
// clean() as well, for a name with nothing printable left after sanitizing.
QString storeName(const ReceiptSettings& settings)
{
    return settings.companyName.trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : clean(settings.companyName, QStringLiteral("KAVRI POS"));
}

// The comparison is exact and case-sensitive. An empty or unknown status is shown as "En attente",
// so a new status needs its own branch here or the voucher will present it as still pending.
QString trackingLabel(const QString& status)
{
    if (status == QLatin1String("refunded"))
        return QStringLiteral("Remboursé");
    if (status == QLatin1String("credit_note"))
        return QStringLiteral("Avoir reçu");
    if (status == QLatin1String("replaced"))
        return QStringLiteral("Échangé à neuf");
    if (status == QLatin1String("loss"))
        return QStringLiteral("Perte / Refusé");
    return QStringLiteral("En attente");
}

// Shared by both vouchers, so a change to either style alters the two documents together.
const PosStyles kBold{PosAlign::left, true};
const PosStyles kTitle{PosAlign::center, true, false, 1, 2};

} // namespace

QByteArray PrinterService::generateSupplierRmaVoucherBytes(const ProductReturn& item, PaperSizeWidth width,
                                                           const ReceiptSettings& settings)
{
    EscPosBuilder builder(width);
    const QString currency = QLatin1Char(' ') + printerCurrency(settings);
    // Two decimals followed by the printer's currency text, which is read once per voucher and
    // reused for each amount.
    const auto money = [&](double value) { return Rounding::fixedText(value, 2) + currency; };
    QByteArray bytes = builder.reset();
    bytes += builder.text(QStringLiteral("BON RETOUR SAV FOURNISSEUR (RMA)"), kTitle);
    bytes += builder.text(storeName(settings), PosStyles::centered());
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("N° RMA         : ") + clean(item.id));
    bytes += builder.text(QStringLiteral("Ticket Origine : ") + clean(item.original_ticket_ref));
    bytes += builder.text(QStringLiteral("Date Création  : ") + item.created_at.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    bytes += builder.text(QStringLiteral("Caissier       : ") + clean(item.cashier_name));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("FOURNISSEUR :"), kBold);
    const QString supplier = item.supplier_name.value_or(QString());
    // The test uses the trimmed name, but the original text is what goes to clean(). A supplier
    // stored as "  " is therefore shown as "Non assigné".
    bytes += builder.text(QStringLiteral("Nom       : ") + clean(supplier.trimmed().isEmpty() ? QStringLiteral("Non assigné") : supplier));
    // The declaration inside the if keeps the unwrapped value local to its own line; phone and
    // notes below follow the same pattern.
    if (const QString code = item.supplier_code.value_or(QString()); !code.trimmed().isEmpty())
        bytes += builder.text(QStringLiteral("Code      : ") + clean(code));
    if (const QString phone = item.supplier_phone.value_or(QString()); !phone.trimmed().isEmpty())
        bytes += builder.text(QStringLiteral("Téléphone : ") + clean(phone));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("ARTICLE DÉFECTUEUX / RETOURNÉ :"), kBold);
    bytes += builder.text(QStringLiteral("Réf     : ") + clean(item.product_ref));
    bytes += builder.text(QStringLiteral("Article : ") + clean(item.product_label));
    // A weighed article keeps its fraction: the supplier must read what was sent (0.375, not 0).
    bytes += builder.text(QStringLiteral("Quantité: ") + QuantityText::of(item.quantity));
    bytes += builder.text(QStringLiteral("P.U TTC : ") + money(item.unit_price_ttc));
    bytes += builder.text(QStringLiteral("Total   : ") + money(item.total_refund_amount));
    bytes += builder.text(QStringLiteral("Motif   : ") + clean(item.reason));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("SUIVI & ÉTAT :"), kBold);
    // Follows only the restocked flag. It is independent of the supplier status on the next line,
    // so an article can be back in stock while the supplier's answer is still pending.
    bytes += builder.text(QStringLiteral("Statut Stock      : ")
                          + (item.is_restocked ? QStringLiteral("Remis en stock") : QStringLiteral("HORS STOCK (SAV)")));
    bytes += builder.text(QStringLiteral("Suivi Fournisseur : ") + clean(trackingLabel(item.supplier_tracking_status)));
    // Zero means nothing recovered so far, and the line is left out rather than showing a zero
    // amount.
    if (item.supplier_refund_amount > 0)
        bytes += builder.text(QStringLiteral("Montant Récupéré  : ") + money(item.supplier_refund_amount));
    if (const QString notes = item.notes.value_or(QString()); !notes.trimmed().isEmpty())
        bytes += builder.text(QStringLiteral("Notes : ") + clean(notes));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("Signature Magasin / Fournisseur :"), PosStyles::centered());
    // Blank paper to sign on. It has to come before the cut, or the space would end up on the next
    // document.
    bytes += builder.emptyLines(3);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}

// The voucher is complete before this returns, so the caller's ProductReturn does not need to
// outlive the call.
QFuture<PrinterResult> PrinterService::printSupplierRmaVoucher(const ProductReturn& productReturn)
{
    return sendBytesToPrinter(generateSupplierRmaVoucherBytes(productReturn, getPreferredWidth(), receiptSettings()));
}

// The time is a parameter, so the same arguments give the same bytes. Source and destination have
// the same type and do not sit side by side in the argument list: swapping them would compile and
// print the transfer in the wrong direction.
QByteArray PrinterService::generateStockTransferReceiptBytes(const QString& operatorName, const DolibarrWarehouse& source,
                                                             const Product& product, const QString& reason,
                                                             const DolibarrWarehouse& destination, double quantity,
                                                             PaperSizeWidth width, const ReceiptSettings& settings,
                                                             const QDateTime& now)
{
    EscPosBuilder builder(width);
    QByteArray bytes = builder.reset();
    bytes += builder.text(QStringLiteral("BON DE TRANSFERT DE STOCK"), kTitle);
    bytes += builder.text(storeName(settings), PosStyles::centered());
    bytes += builder.text(QStringLiteral("*** TRANSFERT INTER-MAGASINS ***"), PosStyles::centered(true));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("Date & Heure : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    bytes += builder.text(QStringLiteral("Operateur    : ") + clean(operatorName));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("SOURCE (Depart) :"), kBold);
    // The id is printed beside the name, so two warehouses with the same display name can still be
    // told apart on paper.
    bytes += builder.text(QStringLiteral("  #") + QString::number(source.id) + QLatin1Char(' ') + clean(source.displayName()));
    bytes += builder.text(QStringLiteral("DESTINATION (Arrivee) :"), kBold);
    bytes += builder.text(QStringLiteral("  #") + QString::number(destination.id) + QLatin1Char(' ') + clean(destination.displayName()));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("ARTICLE TRANSFERE :"), kBold);
    bytes += builder.text(QStringLiteral("Ref  : ") + clean(product.ref));
    // The reference serves as the fallback for the label, so an article without a usable label is
    // still named on this line.
    bytes += builder.text(QStringLiteral("Desig: ") + clean(product.label, clean(product.ref)));
    bytes += builder.text(QStringLiteral("QUANTITE : ") + Rounding::fixedText(quantity, 2) + QStringLiteral(" PCS"),
                          PosStyles{PosAlign::left, true, false, 1, 2});
    // A reason made only of spaces counts as none, and its line is dropped.
    if (!reason.trimmed().isEmpty())
        bytes += builder.text(QStringLiteral("Motif: ") + clean(reason.trimmed()));
    bytes += builder.hr();
    bytes += builder.emptyLines(1);
    // The two visas are one text line aligned with spaces, and the dotted line below must keep the
    // same spacing for the columns to match.
    bytes += builder.text(QStringLiteral("Visa Expediteur:             Visa Receptionnaire:"));
    bytes += builder.text(QStringLiteral("...................          ..................."));
    bytes += builder.emptyLines(2);
    if (settings.autoCut)
        bytes += builder.cut();
    return bytes;
}

// Only prints the slip: no stock is moved here. The time shown is that of this call, not one
// recorded with the transfer.
QFuture<PrinterResult> PrinterService::printStockTransfer(const QString& operatorName, const DolibarrWarehouse& source,
                                                          const Product& product, const QString& reason,
                                                          const DolibarrWarehouse& destination, double quantity)
{
    return sendBytesToPrinter(generateStockTransferReceiptBytes(operatorName, source, product, reason, destination, quantity,
                                                                getPreferredWidth(), receiptSettings(),
                                                                QDateTime::currentDateTime()));
}
