/*
 * Fills the text fields of sales, settings, customers, returns and warehouses with one string that
 * mixes letters and printer commands, then builds each kind of document from them. Every result
 * must be free of those commands and must still hold the string's printable characters. The
 * helpers above the test supply the filled objects, and carriesCommands() does the search.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/hardware/printer_service.h"

// Every document folds outside text through the one printer sanitiser: a label or a name that
// carries printer commands (drawer kick, cut, real-time pulse, bell) prints as plain letters.

namespace {

// The length is given because the text contains null characters, and without it the conversion
// would stop at the first one.
const QString kAttack = QString::fromLatin1("Ali\x1Bp\x00\x19\xFA\x1DV0\x10\x14\x01\x00\x05\x07", 16);

Product attackProduct()
{
    Product product;
    product.id = 3;
    product.ref = kAttack;
    product.label = kAttack;
    product.priceTtc = 10;
    return product;
}

// The string enters a cart line by three routes: the product, the note and the name of a modifier.
CartItem attackLine()
{
    CartItem::Init init;
    init.customUnitPriceTtc = 10;
    init.note = kAttack;
    ProductModifier modifier;
    modifier.name = kAttack;
    init.selectedModifiers.push_back(modifier);
    return CartItem(attackProduct(), 1, init);
}

SaleOrder attackSale()
{
    SaleOrder sale;
    sale.id = QStringLiteral("s1");
    sale.localRef = kAttack;
    sale.customerName = kAttack;
    sale.cashierName = kAttack;
    sale.waiterName = kAttack + QStringLiteral("x");
    sale.tableName = kAttack;
    sale.items = {attackLine()};
    sale.totalTtc = 10;
    return sale;
}

ReceiptSettings attackSettings()
{
    ReceiptSettings settings;
    settings.companyName = kAttack;
    settings.companyAddress = kAttack;
    settings.companyPhone = kAttack;
    // Line notes are switched on for the customer receipt, as attackLine() puts the string in a
    // note too.
    settings.printKitchenNotesOnCustomerReceipt = true;
    settings.stationName = kAttack;
    return settings;
}

// Looks for command sequences as they stand in kAttack, not for control bytes in general, because
// a document legitimately contains commands of its own.
bool carriesCommands(const QByteArray& bytes)
{
    // The first pattern needs an explicit length because it ends in a null byte. The cut is
    // matched together with the 0x10 that follows it in kAttack, so a document's own GS V 0 at its
    // end is not counted.
    return bytes.contains(QByteArray("\x1Bp\x00", 3)) || bytes.contains("\x1DV0\x10") || bytes.contains("\x10\x14")
        || bytes.contains('\x07');
}

} // namespace

TEST(OutsideText, NoDocumentCarriesPrinterCommandsFromItsTexts)
{
    const ReceiptSettings settings = attackSettings();
    const QDateTime now(QDate(2026, 1, 5), QTime(12, 0));
    Customer customer;
    customer.name = kAttack;
    customer.town = kAttack;
    ProductReturn productReturn;
    productReturn.product_label = kAttack;
    productReturn.supplier_name = kAttack;
    productReturn.reason = kAttack;
    DolibarrWarehouse place;
    place.label = kAttack;
    // Each entry pairs a name with a function, so a document is built only when the loop reaches
    // it and a failure can be reported by name. The lambdas capture by reference, so the objects
    // they use have to be declared before this table and outlive the loop.
    const std::pair<const char*, std::function<QByteArray()>> documents[] = {
        {"receipt", [&] { return PrinterService::buildReceiptBytes(attackSale(), settings, PaperSizeWidth::mm80, false, false); }},
        {"pre-bill", [&] { return PrinterService::buildPreBillBytes(attackSale(), settings, PaperSizeWidth::mm58, kAttack, 2, kAttack); }},
        {"delivery slip", [&] { return PrinterService::buildDeliverySlipBytes(attackSale(), settings, PaperSizeWidth::mm80); }},
        {"kiosk ticket",
         [&] {
             return PrinterService::buildKioskTicketBytes(kAttack, {attackLine()}, kAttack, kAttack, kAttack, 10, kAttack, settings,
                                                          PaperSizeWidth::mm80, now);
         }},
        {"refund receipt",
         [&] {
             return PrinterService::buildRefundReceiptBytes(kAttack, attackSale(), kAttack,
                                                            {QVariantMap{{QStringLiteral("label"), kAttack}}}, 10, settings,
                                                            PaperSizeWidth::mm80, now);
         }},
        {"statement",
         [&] {
             return PrinterService::generateCustomerStatementBytes(customer, PaperSizeWidth::mm80, {attackSale()}, kAttack, {}, settings,
                                                                   now);
         }},
        {"label",
         [&] {
             return PrinterService::generateBarcodeLabelBytes(attackProduct(), kAttack, {true, true, true, true, false, false, true},
                                                              PaperSizeWidth::mm58, settings);
         }},
        {"supplier return", [&] { return PrinterService::generateSupplierRmaVoucherBytes(productReturn, PaperSizeWidth::mm80, settings); }},
        {"stock transfer",
         [&] {
             return PrinterService::generateStockTransferReceiptBytes(kAttack, place, attackProduct(), kAttack, place, 1,
                                                                      PaperSizeWidth::mm80, settings, now);
         }},
        {"store Z", [&] {
             return PrinterService::generateConsolidatedZReportBytes(
                 {{QStringLiteral("lanes"), QVariantList{QVariantMap{{QStringLiteral("station_code"), kAttack}}}}}, PaperSizeWidth::mm80,
                 settings, now);
         }},
    };
    for (const auto& [name, build] : documents) {
        const QByteArray bytes = build();
        // The search covers the whole document, so a single field that lets a command through is
        // enough to fail.
        EXPECT_FALSE(carriesCommands(bytes)) << name;
        // Finding no commands would also be true of an empty document, so the text must be present
        // too. Dropping the control characters leaves "Alip", the byte 0xFA, which is the
        // printable letter ú in Latin-1, and "V0". One field printed this way satisfies the check;
        // it does not show that every field was printed.
        EXPECT_TRUE(bytes.contains("Alip\xFAV0")) << name;
    }
}
