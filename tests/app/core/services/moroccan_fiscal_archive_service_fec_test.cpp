/*
 * Pins down the sales journal built by buildCncFecCsv: semicolon-separated text in which a sale
 * becomes several lines whose debits and credits are equal. Tests make sales with ticket(), run
 * the builder, parse the text with entries() and shorten each line with accounts(), so that
 * bookings and their order can be compared at once. Where quoting or the full layout matters, the
 * raw text is compared instead. Amounts are added up in whole cents, which keeps the balance
 * checks exact.
 */
#include <gtest/gtest.h>

#include <map>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/accounting_export_service.h"
#include "core/services/moroccan_fiscal_archive_service.h"
#include "models/sale_order.h"

using Service = MoroccanFiscalArchiveService;

namespace {

// The amount before tax is derived from the other two, so totals always agree. Tender amounts stay
// unset, leaving the payment method to choose the account. A reference starting with AV- turns the
// sale into a refund.
SaleOrder ticket(const QString& ref, PaymentMethodType method, double ttc, double vat)
{
    SaleOrder s;
    s.id = ref;
    s.localRef = ref;
    // Local time on the last evening of a year: the date column and the year in the entry number
    // must both come from this day.
    s.createdAt = QDateTime(QDate(2025, 12, 31), QTime(21, 0, 0));
    s.customerName = QStringLiteral("Client Passager");
    s.paymentMethod = method;
    s.totalTtc = ttc;
    s.totalVat = vat;
    s.totalHt = ttc - vat;
    return s;
}

// Columns are kept as text, so that formatting such as 0,00 is part of what is compared.
struct FecLine {
    QString number, account, subAccount, subLabel, reference, label, debit, credit, amount, currency;
};

// Splits the journal into its lines (fields of the simple cases only: no quoted separators).
std::vector<FecLine> entries(const QString& csv)
{
    std::vector<FecLine> result;
    QStringList lines = csv.split(QStringLiteral("\r\n"));
    // The text ends with a line break, so splitting must leave one empty piece. It is dropped
    // next, followed by the header.
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    lines.removeFirst();
    for (const QString& l : lines) {
        const QStringList f = l.split(QLatin1Char(';'));
        EXPECT_EQ(f.size(), 18) << l.toStdString();
        // The indexes below need 18 columns. A malformed line has already failed the test, so skip
        // it and go on.
        if (f.size() != 18)
            continue;
        // Columns with the same rule on every line are checked here instead of being returned: the
        // journal code and name, the three equal dates, and the two lettering columns, which stay
        // empty.
        EXPECT_EQ(f[0], "VT");
        EXPECT_EQ(f[1], "Journal des Ventes");
        EXPECT_EQ(f[3], f[9]);
        EXPECT_EQ(f[3], f[15]);
        EXPECT_TRUE(f[13].isEmpty() && f[14].isEmpty());
        result.push_back({f[2], f[4], f[6], f[7], f[8], f[10], f[11], f[12], f[16], f[17]});
    }
    return result;
}

// Gives one text per line, for example "5161 D120,00 C0,00", in journal order.
QStringList accounts(const std::vector<FecLine>& lines)
{
    QStringList result;
    for (const FecLine& l : lines)
        result << l.account + QStringLiteral(" D") + l.debit + QStringLiteral(" C") + l.credit;
    return result;
}

// Turns "1234,56" into 1234 * 100 + 56 = 123456. Needs a comma followed by exactly two decimals.
qint64 cents(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    return parts[0].toLongLong() * 100 + parts[1].toLongLong();
}

} // namespace

TEST(FecJournal, EmptyListGivesOnlyTheHeader)
{
    EXPECT_EQ(Service::buildCncFecCsv({}, QStringLiteral("DH")),
              QString(QChar(0xFEFF)) + QStringLiteral("JournalCode;JournalLib;EcritureNum;EcritureDate;CompteNum;CompteLib;CompAuxNum;"
                                                       "CompAuxLib;PieceRef;PieceDate;EcritureLib;Debit;Credit;EcritureLet;DateLet;"
                                                       "ValidDate;Montantdevise;Idevise\r\n"));
}

TEST(FecJournal, CashSaleIsOneBalancedEntry)
{
    // Less than half a cent rounds to zero, so this sale produces no line and uses up no number:
    // the sale after it is still 000001.
    SaleOrder tiny = ticket(QStringLiteral("TK-0"), PaymentMethodType::cash, 0.004, 0);
    SaleOrder cash = ticket(QStringLiteral("TK-C01-2025-000001"), PaymentMethodType::cash, 120, 20);
    // A reference of blanks counts as absent, and the ticket's own reference is used.
    cash.dolibarrInvoiceRef = QStringLiteral("  ");
    const QString csv = Service::buildCncFecCsv({tiny, cash}, QStringLiteral("DH"));
    const QStringList raw = csv.split(QStringLiteral("\r\n"));
    // The header, three lines for the one real sale, and the empty piece after the last line
    // break.
    ASSERT_EQ(raw.size(), 5);
    // The currency passed in as DH is written as MAD. The single debit of 120,00 is matched by
    // 100,00 of sales and 20,00 of VAT below.
    EXPECT_EQ(raw[1], QStringLiteral("VT;Journal des Ventes;VT-2025-000001;20251231;5161;Caisse;;;TK-C01-2025-000001;20251231;"
                                     "Vente TK-C01-2025-000001 - Client Passager;120,00;0,00;;;20251231;120,00;MAD"));
    EXPECT_EQ(raw[2], QStringLiteral("VT;Journal des Ventes;VT-2025-000001;20251231;7111;Ventes de marchandises;;;TK-C01-2025-000001;"
                                     "20251231;Vente TK-C01-2025-000001 - Client Passager;0,00;100,00;;;20251231;100,00;MAD"));
    EXPECT_EQ(raw[3], QStringLiteral("VT;Journal des Ventes;VT-2025-000001;20251231;4455;État, TVA facturée;;;TK-C01-2025-000001;"
                                     "20251231;Vente TK-C01-2025-000001 - Client Passager;0,00;20,00;;;20251231;20,00;MAD"));
}

TEST(FecJournal, TendersGoToTheirAccounts)
{
    SaleOrder split = ticket(QStringLiteral("TK-1"), PaymentMethodType::split, 300, 50);
    split.cashAmount = 100;
    split.cardAmount = 200;
    EXPECT_EQ(accounts(entries(Service::buildCncFecCsv({split}, {}))),
              (QStringList{"5161 D100,00 C0,00", "5141 D200,00 C0,00", "7111 D0,00 C250,00", "4455 D0,00 C50,00"}));

    SaleOrder tipped = ticket(QStringLiteral("TK-2"), PaymentMethodType::card, 50, 0);
    tipped.tipAmount = 5;
    // 55 on the card against a total of 50 leaves 5 over, exactly the declared tip, so it is
    // booked to 4488 and the card keeps its full amount.
    tipped.cardAmount = 55;
    EXPECT_EQ(accounts(entries(Service::buildCncFecCsv({tipped}, {}))),
              (QStringList{"5141 D55,00 C0,00", "7111 D0,00 C50,00", "4488 D0,00 C5,00"}));
    tipped.cardAmount = 58; // 8.00 over the total against a 5.00 tip: no tip, the card is cut back
    EXPECT_EQ(accounts(entries(Service::buildCncFecCsv({tipped}, {}))), (QStringList{"5141 D50,00 C0,00", "7111 D0,00 C50,00"}));

    // No tender amount is given, so the method alone sends the whole total to an account, the same
    // one as for cards.
    SaleOrder mealVoucher = ticket(QStringLiteral("TK-3"), PaymentMethodType::mealVoucher, 40, 0);
    EXPECT_EQ(accounts(entries(Service::buildCncFecCsv({mealVoucher}, {}))), (QStringList{"5141 D40,00 C0,00", "7111 D0,00 C40,00"}));

    SaleOrder cashWithChange = ticket(QStringLiteral("TK-4"), PaymentMethodType::cash, 80, 0);
    cashWithChange.cashAmount = 100; // handed 100, change 20: the cash line is the sale's total
    EXPECT_EQ(accounts(entries(Service::buildCncFecCsv({cashWithChange}, {}))), (QStringList{"5161 D80,00 C0,00", "7111 D0,00 C80,00"}));
}

TEST(FecJournal, CreditSaleCarriesTheCustomerSubAccount)
{
    SaleOrder credit = ticket(QStringLiteral("TK-9"), PaymentMethodType::credit, 240, 40);
    // The customer number becomes the sub-account CLI-42, written on the customer line only; the
    // sales line leaves it empty.
    credit.customerId = 42;
    // A separator inside the name forces quotes around each field that contains it. entries()
    // splits on every semicolon, so this test looks at the raw text.
    credit.customerName = QStringLiteral("Nord; SARL");
    const QString csv = Service::buildCncFecCsv({credit}, QStringLiteral("EUR"));
    EXPECT_TRUE(csv.contains(QStringLiteral(";3421;Clients;CLI-42;\"Nord; SARL\";TK-9;20251231;\"Vente TK-9 - Nord; SARL\";240,00;0,00;;;"
                                            "20251231;240,00;EUR\r\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral(";7111;Ventes de marchandises;;;TK-9;20251231;\"Vente TK-9 - Nord; SARL\";0,00;200,00;")));
}

TEST(FecJournal, RefundSwapsSidesAndHasNoTip)
{
    // Signs are dropped and sides swapped: 80.00 - 13.33 = 66.67 of sales and 13.33 of VAT are
    // debited, and the cash line moves to the end as the 80.00 credit. The tip of 2 leaves no
    // trace.
    SaleOrder refund = ticket(QStringLiteral("AV-TK-7"), PaymentMethodType::cash, -80, -13.33);
    refund.tipAmount = 2;
    // When present, the invoice reference replaces the ticket's own in both the reference column
    // and the label.
    refund.dolibarrInvoiceRef = QStringLiteral("AV2512-0003");
    const auto lines = entries(Service::buildCncFecCsv({refund}, {}));
    EXPECT_EQ(accounts(lines), (QStringList{"7111 D66,67 C0,00", "4455 D13,33 C0,00", "5161 D0,00 C80,00"}));
    EXPECT_EQ(lines[0].reference, "AV2512-0003");
    EXPECT_EQ(lines[0].label, "Avoir AV2512-0003 - Client Passager");

    SaleOrder creditNote = ticket(QStringLiteral("AV-TK-8"), PaymentMethodType::card, 30, 0); // positive total, "AV-" reference
    EXPECT_EQ(accounts(entries(Service::buildCncFecCsv({creditNote}, {}))), (QStringList{"7111 D30,00 C0,00", "5141 D0,00 C30,00"}));
}

TEST(FecJournal, VatAboveTheTotalLeavesNoSalesLine)
{
    // VAT of 12 is capped at the total of 10. Nothing remains for sales, and a line of zero is
    // left out.
    SaleOrder odd = ticket(QStringLiteral("TK-5"), PaymentMethodType::cash, 10, 12);
    EXPECT_EQ(accounts(entries(Service::buildCncFecCsv({odd}, {}))), (QStringList{"5161 D10,00 C0,00", "4455 D0,00 C10,00"}));
}

TEST(FecJournal, EntriesAreNumberedInListOrderAcrossYears)
{
    std::vector<SaleOrder> sales;
    for (int i = 0; i < 10; ++i) {
        SaleOrder s = ticket(QStringLiteral("TK-%1").arg(i), PaymentMethodType::cash, 10, 0);
        // The first five sales fall in 2025 and the rest in 2026. The year in the number changes,
        // but the counter runs on, so the tenth sale is VT-2026-000010 and not 000005.
        s.createdAt = QDateTime(QDate(i < 5 ? 2025 : 2026, 1, 1), QTime(12, 0));
        sales.push_back(s);
    }
    const auto lines = entries(Service::buildCncFecCsv(sales, {}));
    // Two lines for each of ten sales; the fixed indexes below depend on it.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0].number, "VT-2025-000001");
    EXPECT_EQ(lines[19].number, "VT-2026-000010");
}

TEST(FecJournal, OverpaidTendersNeverLeaveAnEntryUnbalanced)
{
    struct Case { double ttc, vat, cash, card, credit, tip; bool refund; const char* expected; };
    // The largest tender absorbs the difference first and the others take what is left. In the
    // first case 60 + 55 + 55 is 70 too much: cash drops to 0, and the remaining 10 come off the
    // card, 55 to 45. In the under-paid case 30 + 50 is 20 short, so the card rises to 70. In the
    // last, 55.02 - 50 = 5.02 is close enough to the tip of 5, and the real excess is booked.
    const Case cases[] = {
        // cash is the largest, but card and account alone exceed the total: cash would be -10.00
        {100, 0, 60, 55, 55, 0, false, "5141 D45,00 C0,00|3421 D55,00 C0,00|7111 D0,00 C100,00"},
        // the account alone exceeds the total once the card is cut to 0: cash would be -50.00
        {100, 0, 0, 160, 150, 0, false, "3421 D100,00 C0,00|7111 D0,00 C100,00"},
        // the same on a refund
        {-100, 0, 60, 55, 55, 0, true, "7111 D100,00 C0,00|5141 D0,00 C45,00|3421 D0,00 C55,00"},
        // under-paid split: the largest tender takes the rest
        {100, 20, 30, 50, 0, 0, false, "5161 D30,00 C0,00|5141 D70,00 C0,00|7111 D0,00 C80,00|4455 D0,00 C20,00"},
        // tip within two cents of the excess
        {50, 0, 0, 55.02, 0, 5, false, "5141 D55,02 C0,00|7111 D0,00 C50,00|4488 D0,00 C5,02"},
    };
    for (const Case& c : cases) {
        SaleOrder s = ticket(c.refund ? QStringLiteral("AV-X") : QStringLiteral("TK-X"), PaymentMethodType::split, c.ttc, c.vat);
        s.cashAmount = c.cash;
        s.cardAmount = c.card;
        s.creditAmount = c.credit;
        s.tipAmount = c.tip;
        const auto lines = entries(Service::buildCncFecCsv({s}, {}));
        EXPECT_EQ(accounts(lines).join(QLatin1Char('|')), c.expected) << c.ttc << " " << c.cash << "/" << c.card << "/" << c.credit;
        qint64 debit = 0;
        qint64 credit = 0;
        for (const FecLine& l : lines) {
            debit += cents(l.debit);
            credit += cents(l.credit);
            // The currency amount repeats whichever side of the line is not zero.
            EXPECT_EQ(l.amount, cents(l.debit) > 0 ? l.debit : l.credit);
        }
        EXPECT_EQ(debit, credit) << c.expected;
    }
}

TEST(FecJournal, AmountFormat)
{
    EXPECT_EQ(Service::_fmtCents(0), "0,00");
    EXPECT_EQ(Service::_fmtCents(5), "0,05");
    EXPECT_EQ(Service::_fmtCents(123456), "1234,56");
    // A negative amount is written as zero; the journal shows direction by column, not by sign.
    EXPECT_EQ(Service::_fmtCents(-1), "0,00");
}

TEST(FecJournal, SavedJournalKeepsItsSingleByteOrderMark)
{
    QTemporaryDir dir;
    const QString csv = Service::buildCncFecCsv({ticket(QStringLiteral("TK-1"), PaymentMethodType::cash, 12, 2)}, QStringLiteral("DH"));
    // The name is given without a suffix, so the returned path must be used to open the file.
    const QString path = AccountingExportService::writeCsvFile(dir.filePath(QStringLiteral("kavri_fec_cgnc_20251231")), csv);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".csv")));
    // The J after the last escape is not a hexadecimal digit, so the byte sequence ends where it
    // should.
    EXPECT_TRUE(bytes.startsWith("\xef\xbb\xbfJournalCode;"));
    // The builder already starts its text with the mark; a second one added while saving would end
    // up inside the first column name.
    EXPECT_EQ(bytes.count("\xef\xbb\xbf"), 1);
    // One line break for the header and three for the sale: cash 12, sales 10 and VAT 2.
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_EQ(bytes, csv.toUtf8());
}
