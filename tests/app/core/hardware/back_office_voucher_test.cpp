#include <gtest/gtest.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

namespace {

// A return without supplier details or notes, which leaves the optional lines to the second
// voucher. The amounts agree: 1.5 x 450 = 675.
ProductReturn defectiveReturn()
{
    ProductReturn item;
    item.id = QStringLiteral("RMA-7");
    item.original_ticket_ref = QStringLiteral("TK-2026-00042");
    item.created_at = QDateTime(QDate(2026, 1, 5), QTime(11, 20));
    item.cashier_name = QStringLiteral("Amina");
    item.product_ref = QStringLiteral("BLD-01");
    // The label hides an ESC byte followed by p, which a printer would take as the start of a
    // command. Only the control byte is dropped, so the voucher shows "Blenderp pro".
    item.product_label = QStringLiteral("Blender\x1B" "p pro");
    item.quantity = 1.5;
    item.unit_price_ttc = 450;
    item.total_refund_amount = 675;
    item.reason = QStringLiteral("Moteur grillé");
    item.supplier_tracking_status = QStringLiteral("credit_note");
    item.supplier_refund_amount = 300;
    return item;
}

// One whole printed line: the FS . command in front, the text in Latin-1 with one byte per
// accented letter, and the line feed.
QByteArray text(const char* line)
{
    return QByteArray("\x1C.") + QString::fromUtf8(line).toLatin1() + "\n";
}

DolibarrWarehouse warehouse(qint64 id, const QString& label, const QString& town)
{
    DolibarrWarehouse place;
    place.id = id;
    place.label = label;
    place.town = town;
    return place;
}

} // namespace

TEST(BackOfficeVoucher, SupplierReturn)
{
    ReceiptSettings settings;
    settings.companyName = QStringLiteral("Électro Atlas");
    QByteArray bytes = PrinterService::generateSupplierRmaVoucherBytes(defectiveReturn(), PaperSizeWidth::mm80, settings);
    EXPECT_TRUE(bytes.startsWith("\x1B@"));
    for (const char* line : {"BON RETOUR SAV FOURNISSEUR (RMA)", "Électro Atlas", "N° RMA         : RMA-7",
                             "Ticket Origine : TK-2026-00042", "Date Création  : 05/01/2026 11:20", "Caissier       : Amina",
                             "Nom       : Non assigné", "Article : Blenderp pro", "Quantité: 1.5", "P.U TTC : 450.00 DH",
                             "Total   : 675.00 DH", "Motif   : Moteur grillé", "Statut Stock      : HORS STOCK (SAV)",
                             "Suivi Fournisseur : Avoir reçu", "Montant Récupéré  : 300.00 DH", "Signature Magasin / Fournisseur :"})
        EXPECT_TRUE(bytes.contains(text(line))) << line;
    // Lines for an unknown supplier code or for missing notes are left out altogether, while a
    // missing supplier name is printed as "Non assigné".
    EXPECT_FALSE(bytes.contains("Code      :"));
    EXPECT_FALSE(bytes.contains("Notes :"));
    EXPECT_FALSE(bytes.contains('\x1B' + QByteArray("p ")));
    // Three line feeds close the voucher and five more move the paper on before the cut command.
    EXPECT_TRUE(bytes.endsWith(QByteArray(3 + 5, '\n') + "\x1DV0"));

    ProductReturn supplied = defectiveReturn();
    supplied.supplier_name = QStringLiteral("Moulinex Maroc");
    supplied.supplier_code = QStringLiteral("F-12");
    supplied.supplier_phone = QStringLiteral("0522000000");
    supplied.quantity = 2.0;
    supplied.is_restocked = true;
    supplied.supplier_tracking_status = QStringLiteral("pending");
    // With nothing recovered the amount line disappears instead of showing 0.00 DH, which the
    // check for "Montant" confirms.
    supplied.supplier_refund_amount = 0;
    supplied.notes = QStringLiteral("Colis n° 3");
    // Switches off the cut: the voucher then ends after its three closing line feeds, without the
    // five extra ones and the cut command.
    settings.autoCut = false;
    bytes = PrinterService::generateSupplierRmaVoucherBytes(supplied, PaperSizeWidth::mm58, settings);
    for (const char* line : {"Nom       : Moulinex Maroc", "Code      : F-12", "Téléphone : 0522000000", "Quantité: 2",
                             "Statut Stock      : Remis en stock", "Suivi Fournisseur : En attente", "Notes : Colis n° 3"})
        EXPECT_TRUE(bytes.contains(text(line))) << line;
    EXPECT_FALSE(bytes.contains("Montant"));
    EXPECT_TRUE(bytes.endsWith(text("Signature Magasin / Fournisseur :") + "\n\n\n"));

    // Weighed goods go back as weighed: the supplier is not told of less than was sent.
    supplied.quantity = 0.375;
    EXPECT_TRUE(PrinterService::generateSupplierRmaVoucherBytes(supplied, PaperSizeWidth::mm80, settings).contains(text("Quantité: 0.375")));
}

TEST(BackOfficeVoucher, StockTransfer)
{
    Product product;
    product.ref = QStringLiteral("CAF-1KG");
    // A label of blanks counts as missing, so the reference is printed again as the designation.
    product.label = QStringLiteral("  ");
    // A fixed time passed to the generator makes the printed date predictable.
    const QDateTime now(QDate(2026, 1, 5), QTime(18, 0));
    const QByteArray bytes = PrinterService::generateStockTransferReceiptBytes(
        QStringLiteral("POS 1"), warehouse(1, QStringLiteral("Dépôt"), QStringLiteral("Casablanca")), product, QString(),
        warehouse(4, QStringLiteral("Boutique"), QString()), 3, PaperSizeWidth::mm58, ReceiptSettings{}, now);
    for (const char* line : {"BON DE TRANSFERT DE STOCK", "KAVRI POS", "*** TRANSFERT INTER-MAGASINS ***", "Date & Heure : 05/01/2026 18:00",
                             "Operateur    : POS 1", "  #1 Dépôt (Casablanca)", "  #4 Boutique", "Ref  : CAF-1KG", "Desig: CAF-1KG",
                             "QUANTITE : 3.00 PCS"})
        EXPECT_TRUE(bytes.contains(text(line))) << line;
    // The null reason given above leaves no line for it.
    EXPECT_FALSE(bytes.contains("Motif"));
    const QByteArray visa = "Visa Expediteur:             Visa Receptionnaire:";
    const QByteArray dots = "...................          ...................";
    EXPECT_EQ(visa.size(), 49);
    EXPECT_EQ(dots.size(), 48);
    // The position command contains zero bytes, so its length of 4 is given explicitly; as an
    // ordinary C string it would end after two bytes. The tail is two line feeds, five before the
    // cut, then the cut.
    EXPECT_TRUE(bytes.endsWith(text(visa) + QByteArray("\x1B$\0\0", 4) + text(dots) + "\n\n" + QByteArray(5, '\n') + "\x1DV0"));

    // One copy on the main printer.
    HardwareTest::FakeTcpPeer printer;
    PrinterSettings settings;
    settings.printerType = QStringLiteral("network");
    settings.printerIp = QStringLiteral("127.0.0.1");
    settings.printerPort = printer.port();
    PrinterService service;
    // The reader refers to the local settings, which are declared before the service and therefore
    // outlive it.
    service.setSettingsReader([&] { return settings; });
    const PrinterResult result = HardwareTest::waitFor(service.printStockTransfer(
        QStringLiteral("POS 1"), warehouse(1, QStringLiteral("Dépôt"), {}), product, QStringLiteral(" Rupture "),
        warehouse(4, QStringLiteral("Boutique"), {}), 1.5));
    EXPECT_TRUE(result.success);
    // The received data is read only once the connection has closed, so the whole paper has
    // arrived; it is an ASSERT because the next line indexes the connections.
    ASSERT_TRUE(printer.waitForClosed(1));
    // The reason was passed with blanks on both sides and is printed trimmed.
    EXPECT_TRUE(printer.connections[0].contains(text("Motif: Rupture")));
    EXPECT_EQ(printer.connections[0].count("BON DE TRANSFERT DE STOCK"), 1);
}
