/*
 * Builds customer statements from fixed sales and checks the two forms PrinterService makes of
 * them: the bytes for the printer and the text of the preview. The helpers supply the tickets, the
 * customer and the shop, and both generators receive the same ones, so differences in the result
 * belong to the form. Paper is checked by looking for fragments among the control codes, the
 * preview mostly by whole lines.
 */
#include <gtest/gtest.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

namespace {

// Passed in as the time of printing, so the "Edite le" line does not depend on the day the test
// runs.
const QDateTime kNow(QDate(2026, 1, 31), QTime(18, 45));

// The unit price is worked out from the total, 30 / 2 = 15, so line and ticket agree. The quantity
// must not be zero.
SaleOrder ticket(const QString& ref, double total, PaymentMethodType method, const QString& label = QStringLiteral("Huile d'olive"),
                 double quantity = 2)
{
    Product product;
    product.id = 1;
    product.label = label;
    product.priceTtc = total / quantity;
    CartItem::Init init;
    init.customUnitPriceTtc = total / quantity;
    SaleOrder sale;
    sale.localRef = ref;
    sale.createdAt = QDateTime(QDate(2026, 1, 12), QTime(10, 0));
    sale.totalTtc = total;
    sale.paymentMethod = method;
    sale.items = {CartItem(product, quantity, init)};
    return sale;
}

Customer customer()
{
    Customer c;
    c.id = 17;
    c.name = QStringLiteral("Épicerie Nour");
    c.town = QStringLiteral("Fès");
    return c;
}

ReceiptSettings shop()
{
    ReceiptSettings settings;
    // The Arabic name cannot be written in Latin-1: the paper carries a default heading instead,
    // while the preview shows the name itself. The two currency fields differ for the same reason,
    // EUR on paper and € on screen.
    settings.companyName = QStringLiteral("مخبزة");
    settings.companyPhone = QStringLiteral("0535000000");
    settings.asciiCurrencySymbol = QStringLiteral("EUR");
    settings.displayCurrencySymbol = QStringLiteral("€");
    return settings;
}

QByteArray text(const QString& line)
{
    // Each printed text follows FS and a dot, which leave the printer's double-byte character
    // mode, so É goes out as the single byte C9 and is not paired with the next one.
    return QByteArray("\x1C.") + line.toLatin1() + "\n";
}

} // namespace

TEST(CustomerStatement, PrintedAndPreviewForms)
{
    // The second ticket is paid in cash like the first, but its reference starts with "av", in
    // lower case, and that alone makes it an AVOIR in both forms.
    std::vector<SaleOrder> tickets = {ticket(QStringLiteral("TK-1"), 30, PaymentMethodType::cash),
                                      ticket(QStringLiteral("av-2"), 15, PaymentMethodType::cash),
                                      ticket(QStringLiteral("TK-3"), 45, PaymentMethodType::credit,
                                             QStringLiteral("Confiture d'abricot maison 1kg"), 1.5)};
    // The totals are handed in ready-made. The 15 for returns is positive here and gets its minus
    // sign in the output, whereas the av-2 row of the preview shows 15.00 without one.
    const PrinterService::StatementTotals totals{75, 62.5, 60, 12.5, 45, 15, 15};
    const QByteArray bytes = PrinterService::generateCustomerStatementBytes(customer(), PaperSizeWidth::mm80, tickets,
                                                                            QStringLiteral("Ce mois (01/2026)"), totals, shop(), kNow);
    // The length is given because the sequence holds zero bytes, at which a plain literal would
    // end.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B$\0\0", 4)));
    EXPECT_TRUE(bytes.contains(text(QStringLiteral("KAVRI POS"))));
    EXPECT_TRUE(bytes.contains(text(QStringLiteral("Tel: 0535000000"))));
    EXPECT_TRUE(bytes.contains(text(QStringLiteral("Edite le: 31/01/2026 18:45"))));
    EXPECT_TRUE(bytes.contains(text(QStringLiteral("CLIENT: \u00C9picerie Nour (#17)"))));
    EXPECT_TRUE(bytes.contains(text(QStringLiteral("Ville: F\u00E8s"))));
    EXPECT_TRUE(bytes.contains("\x1C.-15.00 EUR\n"));
    EXPECT_TRUE(bytes.contains(text(QStringLiteral("OPERATIONS (3):"))));
    EXPECT_TRUE(bytes.contains("12/01/26 TK-1 (ESP)"));
    EXPECT_TRUE(bytes.contains("12/01/26 av-2 (AVOIR)"));
    EXPECT_TRUE(bytes.contains("12/01/26 TK-3 (CREDIT)"));
    EXPECT_TRUE(bytes.contains("  1.5x Confiture d'abricot mais"));  // the rest continues below in its column
    EXPECT_TRUE(bytes.contains("on 1kg\n"));
    // "\x1B" and "d" are separate literals because d is a hex digit and would be read as part of
    // the escape. The statement ends with paper feed, then the cut.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1B" "d\x03") + QByteArray(5, '\n') + "\x1DV0"));

    const QString preview = PrinterService::generateCustomerStatementPreviewText(customer(), tickets, QStringLiteral("Ce mois (01/2026)"),
                                                                                 totals, shop(), kNow);
    const QStringList lines = preview.split(QLatin1Char('\n'));
    EXPECT_TRUE(preview.endsWith(QString(48, QLatin1Char('=')) + QLatin1Char('\n')));
    EXPECT_EQ(lines[1], QStringLiteral("              RELEVE DE COMPTE CLIENT           "));
    EXPECT_TRUE(lines.contains(QStringLiteral("Societe : مخبزة")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CLIENT  : Épicerie Nour (ID #17)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Adresse : Fès")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Total Avoirs / Retours : -15.00 €")));
    EXPECT_TRUE(lines.contains(QStringLiteral("12/01/26 | TK-1           | ESPECE |     30.00 €")));
    EXPECT_TRUE(lines.contains(QStringLiteral("12/01/26 | av-2           | AVOIR  |     15.00 €")));
    // The preview shortens a long label and adds two dots, where the paper continues it on the
    // next line.
    EXPECT_TRUE(lines.contains(QStringLiteral("   1.5x Confiture d'abricot maison.. (45.00 €)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("   2x Huile d'olive (30.00 €)")));
}

TEST(CustomerStatement, TicketLimitAndEmptyPeriod)
{
    std::vector<SaleOrder> many;
    for (int i = 0; i < 75; ++i)
        many.push_back(ticket(QStringLiteral("TK-%1").arg(i), 10, PaymentMethodType::card));
    const PrinterService::StatementTotals totals;
    const QByteArray bytes = PrinterService::generateCustomerStatementBytes(customer(), PaperSizeWidth::mm80, many,
                                                                            QStringLiteral("Tout l'historique"), totals, shop(), kNow);
    EXPECT_TRUE(bytes.contains(text(QStringLiteral("OPERATIONS (75):"))));
    // The paper stops at 60 tickets while its heading still counts all 75; the preview lists every
    // one.
    EXPECT_EQ(bytes.count("(CARTE)"), 60);
    const QString preview = PrinterService::generateCustomerStatementPreviewText(customer(), many, QStringLiteral("Tout l'historique"),
                                                                                 totals, shop(), kNow);
    EXPECT_EQ(preview.count(QStringLiteral("| CARTE  |")), 75);

    const QByteArray empty = PrinterService::generateCustomerStatementBytes(customer(), PaperSizeWidth::mm58, {}, QString(), totals,
                                                                            shop(), kNow);
    // The narrow paper has 32 columns, hence the shorter rules.
    const QByteArray dashes = "\x1C." + QByteArray(32, '-') + "\n";
    // The dashed line is followed directly by the double one, so an empty period prints no row
    // between them. The sequence in the middle ends the bold of the heading and contains a zero
    // byte, hence its explicit length.
    EXPECT_TRUE(empty.contains(text(QStringLiteral("OPERATIONS (0):")) + QByteArray("\x1B$\0\0", 4) + QByteArray("\x1B" "E\x00", 3)
                               + dashes + QByteArray("\x1B$\0\0", 4) + "\x1C." + QByteArray(32, '=')));
    // The preview says in words that the period is empty.
    EXPECT_TRUE(PrinterService::generateCustomerStatementPreviewText(customer(), {}, QString(), totals, shop(), kNow)
                    .contains(QStringLiteral("\n  Aucune operation sur cette periode.\n")));
}
