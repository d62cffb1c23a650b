/*
 * Checks the sales and VAT journal and the customer balance list by comparing generated CSV text
 * with expected rows. Two builders, one for a cart line and one for a ticket, feed hand-chosen
 * figures to the static functions of the export service, and the resulting text is split on CRLF
 * so that rows can be compared by index. Ticket totals are given apart from the lines, which lets
 * a case make the two disagree and observe how the VAT columns follow the stored total. Expected
 * strings hold whole rows or row endings, so adding or moving a journal column means updating them
 * together with the shared header.
 */
#include <gtest/gtest.h>

#include "core/services/accounting_export_service.h"
#include "models/customer.h"
#include "models/sale_order.h"

using Csv = AccountingExportService;

namespace {

// Builds a cart line whose price includes tax, set as a custom price so that the product needs
// none of its own. The VAT is contained in that price: 120 at 20 % holds 120 * 20 / 120 = 20. A
// negative quantity makes a refund line.
CartItem line(double vatRate, double unitPriceTtc, double quantity)
{
    // The counter lives across calls, so two lines of the same ticket have different product ids
    // even though they share a label.
    static qint64 nextId = 1;
    Product p;
    p.id = nextId++;
    p.label = QStringLiteral("Article");
    p.vatRate = vatRate;
    CartItem::Init init;
    init.customUnitPriceTtc = unitPriceTtc;
    return CartItem(p, quantity, init);
}

// Takes the totals as arguments instead of summing the items, so a case can store figures that
// differ from its lines. Tender amounts and the sync status keep their defaults until the caller
// sets them, and the row tests rely on that.
SaleOrder sale(const QString& ref, PaymentMethodType method, QList<CartItem> items, double ht, double vat, double ttc)
{
    SaleOrder s;
    s.id = ref;
    s.localRef = ref;
    // The 42 seconds are there to be dropped: the expected rows show 10:15.
    s.createdAt = QDateTime(QDate(2026, 3, 5), QTime(10, 15, 42));
    s.customerName = QStringLiteral("Client Passager");
    s.cashierName = QStringLiteral("Amina");
    s.paymentMethod = method;
    s.items = std::move(items);
    s.totalHt = ht;
    s.totalVat = vat;
    s.totalTtc = ttc;
    return s;
}

// Holds neither the byte order mark nor the line ending, which the comparison adds around it. It
// has the five standard rates and no stamp duty column, so it fits only a journal with no other
// rate and the setting off.
const QString kJournalHeader = QStringLiteral(
    "Date;Réf Ticket;Réf ERP;Client;Caissier;Mode Paiement;Total HT;TVA 0%;TVA 7%;TVA 10%;TVA 14%;TVA 20%;Total TVA;Total TTC;"
    "Espèces;Carte;Chèque;Virement;Mobile Pay;Ticket Resto;Bon Avoir;Crédit;Pourboire;Statut Sync");

} // namespace

TEST(SalesAndVatJournal, EmptyListHasTheFiveStandardRateColumns)
{
    // With no sale the result is still the mark, the header and one CRLF, not an empty string.
    EXPECT_EQ(Csv::buildSalesAndTvaJournalCsv({}, false), QString(QChar(0xFEFF)) + kJournalHeader + QStringLiteral("\r\n"));
}

TEST(SalesAndVatJournal, RowsCarryTotalsRatesAndTenders)
{
    // No tender amount is set here, yet the row shows 120,00 under Espèces: for a plain cash
    // ticket the total stands in for the missing amount.
    SaleOrder cash = sale(QStringLiteral("TK-C01-2026-000001"), PaymentMethodType::cash, {line(20, 120, 1)}, 100, 20, 120);
    // The separator and the quotes in the name force quoting, with the inner quotes doubled.
    cash.customerName = QStringLiteral("Dupont; \"fils\"");
    // Padding and capitals are deliberate: the status must still be read as Synchronisé.
    cash.syncStatus = QStringLiteral(" SYNCED ");
    cash.dolibarrInvoiceRef = QStringLiteral("FA2603-0001");
    // 211 TTC at 5.5 % (200 + 11) and 89 TTC at 20 % (74.17 + 14.83), paid 100 cash and 200 by card
    SaleOrder split = sale(QStringLiteral("TK-C01-2026-000002"), PaymentMethodType::split, {line(5.5, 211, 1), line(20, 89, 1)},
                           274.17, 25.83, 300);
    split.cashAmount = 100;
    split.cardAmount = 200;
    split.tipAmount = 5;
    split.syncStatus = QStringLiteral("error");
    SaleOrder refund = sale(QStringLiteral("AV-TK-C01-2026-000001"), PaymentMethodType::cash, {line(20, 120, -1)}, -100, -20, -120);
    refund.cashAmount = -120;
    // A status other than the synced and error ones falls back to En attente, the same text as for
    // the tickets that set none.
    refund.syncStatus = QStringLiteral("delegated_master");
    // Amounts below a cent: 0.016 before tax is shown as 0,02 while the VAT of 0.004 becomes 0,00,
    // so the row still adds up to 0,02.
    SaleOrder tiny = sale(QStringLiteral("TK-C01-2026-000003"), PaymentMethodType::card, {line(20, 0.02, 1)}, 0.016, 0.004, 0.02);
    // A split ticket gets no such fallback: with no amounts recorded, its tender columns stay at
    // 0,00 beside a total of 50,00.
    SaleOrder splitWithoutTenders = sale(QStringLiteral("TK-C01-2026-000004"), PaymentMethodType::split, {line(0, 50, 1)}, 50, 0, 50);

    const QStringList lines = Csv::buildSalesAndTvaJournalCsv({cash, split, refund, tiny, splitWithoutTenders}, false)
                                  .split(QStringLiteral("\r\n"));
    // One header, five rows and the empty piece that split leaves after the final CRLF.
    ASSERT_EQ(lines.size(), 7);
    // A single ticket at 5.5 % adds the column for the whole journal, placed in numeric order
    // between 0 % and 7 %. The other rows then carry 0,00 there.
    EXPECT_EQ(lines[0], QString(QChar(0xFEFF))
                  + QStringLiteral("Date;Réf Ticket;Réf ERP;Client;Caissier;Mode Paiement;Total HT;TVA 0%;TVA 5.5%;TVA 7%;TVA 10%;"
                                   "TVA 14%;TVA 20%;Total TVA;Total TTC;Espèces;Carte;Chèque;Virement;Mobile Pay;Ticket Resto;"
                                   "Bon Avoir;Crédit;Pourboire;Statut Sync"));
    EXPECT_EQ(lines[1], QStringLiteral("05/03/2026 10:15;TK-C01-2026-000001;FA2603-0001;\"Dupont; \"\"fils\"\"\";Amina;Espèces;100,00;"
                                       "0,00;0,00;0,00;0,00;0,00;20,00;20,00;120,00;120,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                                       "Synchronisé"));
    EXPECT_EQ(lines[2], QStringLiteral("05/03/2026 10:15;TK-C01-2026-000002;;Client Passager;Amina;Paiement Mixte;274,17;"
                                       "0,00;11,00;0,00;0,00;0,00;14,83;25,83;300,00;100,00;200,00;0,00;0,00;0,00;0,00;0,00;0,00;5,00;"
                                       "Erreur"));
    EXPECT_EQ(lines[3], QStringLiteral("05/03/2026 10:15;AV-TK-C01-2026-000001;;Client Passager;Amina;Espèces;-100,00;"
                                       "0,00;0,00;0,00;0,00;0,00;-20,00;-20,00;-120,00;-120,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                                       "En attente"));
    EXPECT_EQ(lines[4], QStringLiteral("05/03/2026 10:15;TK-C01-2026-000003;;Client Passager;Amina;Carte / TPE;0,02;"
                                       "0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,02;0,00;0,02;0,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                                       "En attente"));
    EXPECT_EQ(lines[5], QStringLiteral("05/03/2026 10:15;TK-C01-2026-000004;;Client Passager;Amina;Paiement Mixte;50,00;"
                                       "0,00;0,00;0,00;0,00;0,00;0,00;0,00;50,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                                       "En attente"));
    EXPECT_EQ(lines[6], QString());
}

TEST(SalesAndVatJournal, StampDutyColumnOnlyWithTheSetting)
{
    // The duty is 0.25 % of the cash part: 1000 * 0.0025 = 2.50 for this ticket, and nothing for
    // the same amount paid by card.
    const SaleOrder cash = sale(QStringLiteral("TK-1"), PaymentMethodType::cash, {line(20, 1000, 1)}, 833.33, 166.67, 1000);
    const SaleOrder card = sale(QStringLiteral("TK-2"), PaymentMethodType::card, {line(20, 1000, 1)}, 833.33, 166.67, 1000);
    SaleOrder odd = sale(QStringLiteral("TK-3"), PaymentMethodType::split, {line(20, 10.2, 1)}, 8.5, 1.7, 10.2);
    odd.cashAmount = 10.2; // 0.0255 rounds away from zero to 0.03
    const QStringList lines = Csv::buildSalesAndTvaJournalCsv({cash, card, odd}, true).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(";Pourboire;Droit de Timbre 0.25%;Statut Sync")));
    // The ending starts at the Espèces column: the cash, eight zero columns from Carte to
    // Pourboire, then the duty just before the status.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(";1000,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;2,50;En attente"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(";0,00;1000,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;En attente"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(";0,03;En attente"))) << lines[3].toStdString();
}

TEST(SalesAndVatJournal, RateColumnsFollowTheStoredTotalVat)
{
    // line VAT 19.995 against a stored 20.00: kept; against a stored 21.00: scaled to 21.00
    SaleOrder close = sale(QStringLiteral("TK-1"), PaymentMethodType::cash, {line(20, 119.97, 1)}, 99.97, 20, 119.97);
    auto byRate = Csv::computeExactVatBreakdownByRate(close);
    // The map holds the rates found on the ticket and no zero entries for the other standard
    // rates.
    ASSERT_EQ(byRate.size(), 1u);
    EXPECT_NEAR(byRate.at(20), 19.995, 1e-9);
    SaleOrder off = close;
    off.totalVat = 21;
    EXPECT_NEAR(Csv::computeExactVatBreakdownByRate(off).at(20), 21, 1e-9);

    // two rates scaled in proportion: 20 + 5 of line VAT against a stored 30 -> 24 + 6
    SaleOrder two = sale(QStringLiteral("TK-2"), PaymentMethodType::cash, {line(20, 120, 1), line(10, 55, 1)}, 150, 30, 175);
    // The factor is 30 / 25 = 1.2, applied to both rates, which keeps their ratio of four to one.
    byRate = Csv::computeExactVatBreakdownByRate(two);
    EXPECT_NEAR(byRate.at(10), 6, 1e-9);
    EXPECT_NEAR(byRate.at(20), 24, 1e-9);

    // the ticket's own effective rate when no line is kept, under a column of its own
    SaleOrder noLines = sale(QStringLiteral("TK-3"), PaymentMethodType::cash, {}, 100, 8.5, 108.5);
    // The rate is 8.5 / 100, or 8.5 %. Because the amount before tax is 100, key and value happen
    // to be the same number.
    byRate = Csv::computeExactVatBreakdownByRate(noLines);
    ASSERT_EQ(byRate.size(), 1u);
    EXPECT_NEAR(byRate.at(8.5), 8.5, 1e-9);
    EXPECT_TRUE(Csv::buildSalesAndTvaJournalCsv({noLines}, false).contains(QStringLiteral(";TVA 7%;TVA 8.5%;TVA 10%;")));
}

// A coffee at 10 % and a pastry at 20 %, 5.00 each: the ticket stores 8.71 HT and 1.29 VAT, while
// each rate's VAT alone rounds to 0.45 and 0.83. The rate columns of a row add up to its "Total
// TVA" to the cent, so that the accountant's sums by rate make the VAT collected.
TEST(SalesAndVatJournal, TheRateColumnsOfARowAddUpToItsTotalVatToTheCent)
{
    struct Case {
        const char* what;
        SaleOrder sale;
        QString rateColumns; // TVA 0% to TVA 20%, then Total TVA
    };
    // 5 * 10 / 110 = 0.4545 and 5 * 20 / 120 = 0.8333 round to 0.45 and 0.83, a cent short of
    // 1.29. The cent goes to the 10 % column, which lost the larger fraction; the refund mirrors
    // this with its signs reversed. The exempt column must stay at 0,00, and figures that already
    // agree, 0.91 + 1.67 = 2.58, must not move.
    const QList<Case> cases = {
        {"two rates", sale(QStringLiteral("TK-1"), PaymentMethodType::cash, {line(10, 5, 1), line(20, 5, 1)}, 8.71, 1.29, 10),
         QStringLiteral("0,00;0,00;0,46;0,00;0,83;1,29")},
        {"their refund", sale(QStringLiteral("AV-TK-1"), PaymentMethodType::cash, {line(10, 5, -1), line(20, 5, -1)}, -8.71, -1.29, -10),
         QStringLiteral("0,00;0,00;-0,46;0,00;-0,83;-1,29")},
        {"beside an exempt line", sale(QStringLiteral("TK-2"), PaymentMethodType::cash, {line(0, 5, 1), line(10, 5, 1), line(20, 5, 1)}, 13.71, 1.29, 15),
         QStringLiteral("0,00;0,00;0,46;0,00;0,83;1,29")},
        {"already in step", sale(QStringLiteral("TK-3"), PaymentMethodType::cash, {line(10, 10, 1), line(20, 10, 1)}, 17.42, 2.58, 20),
         QStringLiteral("0,00;0,00;0,91;0,00;1,67;2,58")},
    };
    for (const Case& c : cases) {
        // Index 1 is the first row after the header. Splitting on the bare separator works because
        // no field of these tickets contains a semicolon, which would shift the columns.
        const QStringList row = Csv::buildSalesAndTvaJournalCsv({c.sale}, false).split(QStringLiteral("\r\n")).at(1).split(u';');
        // Seven columns, from Date to Total HT, come before the rates. The slice takes the five
        // standard rates and Total TVA, and holds while the cases use no other rate.
        EXPECT_EQ(row.mid(7, 6).join(u';').toStdString(), c.rateColumns.toStdString()) << c.what;
    }
}

TEST(CustomerBalancesCsv, OneRowPerCustomer)
{
    // Only the id and name are set, so this row pins the defaults: a private customer, empty
    // contact fields, zero balances and no wholesale price.
    Customer walkIn;
    walkIn.id = 1;
    walkIn.name = QStringLiteral("Client Passager");
    Customer company;
    company.id = 42;
    // A comma is not the separator here, so this name must come out without quotes.
    company.name = QStringLiteral("Société Nord, SARL");
    company.isParticulier = 0;
    company.phone = QStringLiteral("0522 00 00 00");
    company.email = QStringLiteral("compta@nord.ma");
    // The leading zeros must survive, so the number is handled as text and not as a quantity.
    company.ice = QStringLiteral("000000000000097");
    company.outstandingBalance = 1250.5;
    // Points are written with two decimals like the balance, giving 30,00.
    company.loyaltyPoints = 30;
    company.isWholesale = true;
    EXPECT_EQ(Csv::buildCustomerBalancesCsv({walkIn, company}),
              QString(QChar(0xFEFF)) + QStringLiteral("ID;Nom;Type;Téléphone;Email;ICE;Solde Dû;Points Fidélité;Tarif Gros\r\n"
                                                       "1;Client Passager;Particulier;;;;0,00;0,00;Non\r\n"
                                                       "42;Société Nord, SARL;Entreprise (B2B);0522 00 00 00;compta@nord.ma;"
                                                       "000000000000097;1250,50;30,00;Oui\r\n"));
}
