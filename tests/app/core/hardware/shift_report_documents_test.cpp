/*
 * Checks the bytes of the shift reports and cash movement vouchers. Paper builds the expected
 * stream on its own, command by command, so that the layout is compared with a second description
 * and not with itself. Two tests send a document through PrinterService to a local TCP peer and
 * compare what arrived; the others call the static build functions with a fixed time and search
 * the result for texts. They share closedShift, smallReport and shopSettings, whose amounts are
 * chosen so that the totals can be followed by hand.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_documents.h"
#include "hardware_test_helpers.h"

using namespace HardwareTest;

namespace {

// The paper as a printer reads it, written from the command table: each text line is ESC $ 0 0,
// the style changes, FS . and the text; a row places each cell at its dot on the 12-unit grid
// (48 dots a unit on 80 mm, 32 on 58 mm, 12 dots a character, cells end 5 dots before the next
// boundary) with the value right-aligned at the end of its cell.
struct Paper {
    // 12 units of 48 dots make 576. At 12 dots a character that is 48 characters a line.
    int dots = 576;
    // align, bold and size hold the style last sent to the printer, starting from the state after
    // the reset that opens out. They must change only through style, or later lines would lack a
    // command or repeat one.
    int align = 0; // 0 left, 1 centre
    bool bold = false;
    int size = 0;
    QByteArray out = bytes({0x1B, '@'});

    // Emits a command just for what differs from the current style, in the fixed order alignment,
    // bold, size. From the defaults, style(1, true, 1) gives all three; style(1, true, 0) after it
    // gives the size command alone. A byte comparison fails if the order or a repeat differs.
    QByteArray style(int a, bool b, int s)
    {
        QByteArray result;
        // Alignment is sent as an ASCII digit, so 1 becomes '1', while bold and size go out as raw
        // numbers.
        if (a != align)
            result += bytes({0x1B, 'a', '0' + a});
        if (b != bold)
            result += bytes({0x1B, 'E', b ? 1 : 0});
        if (s != size)
            result += bytes({0x1D, '!', s});
        align = a;
        bold = b;
        size = s;
        return result;
    }
    // The position is sent low byte first. For 462, which is 0x1CE, the bytes are 0xCE and 0x01.
    static QByteArray at(int position) { return bytes({0x1B, '$', position & 0xFF, position >> 8}); }
    void text(const QByteArray& t, int a = 0, bool b = false, int s = 0)
    {
        out += at(0) + style(a, b, s) + bytes({0x1C, '.'}) + t + "\n";
    }
    void rule() { text(QByteArray(dots / 12, '-')); }
    // Boundaries after the first lie one dot before the multiple of the unit: unit 12 on 576 dots
    // gives 575.
    int boundary(int unit) const { return unit == 0 ? 0 : unit * dots / 12 - 1; }
    void row(const QByteArray& label, const QByteArray& value, bool b = false, int left = 7)
    {
        // The value ends at dot 575 - 5 = 570. "500.00 DH" has 9 characters, 108 dots, so it
        // starts at 462.
        const int valueEnd = boundary(12) - 5;
        out += at(0) + style(0, b, 0) + bytes({0x1C, '.'}) + label;
        // The style is not sent again for the value: both cells share it, and a single line feed
        // closes the row.
        out += at(valueEnd - int(value.size()) * 12) + bytes({0x1C, '.'}) + value + "\n";
        (void)left;
    }
    // The end of a document with cutting on: a feed of 2 lines, five line feeds, then the cut
    // command.
    void cut() { out += bytes({0x1B, 'd', 2}) + QByteArray(5, '\n') + bytes({0x1D, 'V', 48}); }
};

// The amounts give an expected cash of 500 + 1250.50 + 200 - 150 = 1800.50. The count of 1788
// leaves a gap of -12.50.
Shift closedShift()
{
    Shift shift;
    shift.id = QStringLiteral("shift-1");
    // The double space is deliberate input: the report prints the name with a single one.
    shift.cashier_name = QStringLiteral("Amina  Bennani");
    shift.start_time = QDateTime(QDate(2024, 3, 5), QTime(8, 0));
    shift.end_time = QDateTime(QDate(2024, 3, 5), QTime(20, 15));
    shift.starting_cash = 500;
    shift.total_cash_sales = 1250.5;
    shift.total_card_sales = 300;
    shift.total_check_sales = 100;
    shift.cash_in = 200;
    shift.cash_out = 150;
    shift.actual_cash = 1788;
    shift.status = QStringLiteral("closed");
    return shift;
}

QVariantMap smallReport()
{
    // Has no VAT figures, which brings the line for a shop without VAT, and no counts of offered
    // or cancelled items, which print as zero rows.
    return {{"salesCount", 12},
            {"averageBasket", 137.54},
            {"refundsCount", 1},
            {"totalRefundsTtc", 20.0},
            {"totalDiscounts", 5.5},
            {"channel_stats", QVariantList{QVariantMap{{"channel", "takeaway"}, {"sales_count", 3}, {"covers", 0}, {"total_ttc", 90.0}}}}};
}

ReceiptSettings shopSettings()
{
    ReceiptSettings settings;
    settings.companyName = QStringLiteral("Épicerie Atlas");
    settings.companyIce = QStringLiteral("001234567000089");
    settings.companyRc = QStringLiteral("RC 4521");
    settings.stationName = QStringLiteral("Caisse 1");
    return settings;
}

// The Z report of the fixed shift, line by line.
QByteArray expectedZ()
{
    // The accents are left out of the fixed titles here, whereas the É of the shop name is printed
    // as the single byte 0xC9.
    Paper p;
    p.text("CLOTURE DE CAISSE (Z-REPORT)", 1, true, 1);
    p.text("\xC9picerie Atlas", 1, true, 0);
    p.text("ICE: 001234567000089", 1, false, 0);
    p.text("RC: RC 4521", 1, false, 0);
    p.rule();
    p.text("Caissier : Amina Bennani");
    p.text("Poste : Caisse 1");
    p.text("Ouverture : 05/03/2024 08:00");
    p.text("Cloture : 05/03/2024 20:15");
    p.rule();
    p.text("VENTILATION REGLEMENTS", 0, true);
    p.row("Fond initial", "500.00 DH");
    p.row("Especes", "1250.50 DH");
    p.row("Carte / TPE", "300.00 DH");
    p.row("Cheques", "100.00 DH");
    p.row("Ticket Resto", "0.00 DH");
    p.row("Compte Client / Credit", "0.00 DH");
    p.row("Pourboires", "0.00 DH");
    p.row("Entrees especes", "200.00 DH");
    p.row("Sorties especes", "150.00 DH");
    p.rule();
    // 1250.50 + 300 + 100 = 1650.50.
    p.row("Total Ventes", "1650.50 DH", true, 6);           // cheque sales count, float does not
    p.row("Especes theoriques", "1800.50 DH", false, 6);    // 500 + 1250.50 + 200 - 150
    p.row("Especes comptees", "1788.00 DH", false, 6);
    // 1788.00 - 1800.50, printed with its sign.
    p.row("Ecart de caisse", "-12.50 DH", true, 6);
    p.rule();
    p.text("ACTIVITE & CONTROLES", 0, true);
    p.row("Tickets", "12");
    p.row("Ticket Moyen", "137.54 DH");
    // Refunds and discounts are positive in the report data and get their minus sign on paper. The
    // number in brackets is the count.
    p.row("Avoirs (1)", "-20.00 DH");
    p.row("Remises", "-5.50 DH");
    p.row("Offerts (0)", "0.00 DH");
    p.row("Annulations (0)", "0.00 DH");
    p.rule();
    p.text("Regime: Sans TVA / Exonere", 0, true);
    p.rule();
    p.text("CANAUX DE SERVICE", 0, true);
    // The channel "takeaway" is printed under its French label, with 3 as the number of sales. Its
    // zero covers do not show.
    p.row("\xC0 Emporter (3)", "90.00 DH");
    p.cut();
    return p.out;
}

// Waits first for the job to report success and then for the connection to close, so that the peer
// holds the whole stream before it is read. If no connection came, it returns an empty array, and
// the caller's comparison fails instead of an index going out of range.
QByteArray received(FakeTcpPeer& printer, const QFuture<PrinterResult>& future)
{
    const PrinterResult result = waitFor(future);
    EXPECT_TRUE(result.success) << result.errorMessage.value_or(QString()).toStdString();
    EXPECT_TRUE(printer.waitForClosed(1, 5000));
    return printer.connections.empty() ? QByteArray() : printer.connections[0];
}

// Joins a PrinterService to a local peer that takes the place of the printer. peer is declared
// first and so is ready when the constructor asks for its port. Both readers capture this, so an
// instance must stay where it was built; they return the fields as they stand at each call, which
// lets a test alter receipt after construction.
struct NetworkPrinter {
    FakeTcpPeer peer;
    PrinterService service;
    ReceiptSettings receipt = shopSettings();
    PrinterSettings settings;

    NetworkPrinter()
    {
        settings.printerType = QStringLiteral("network");
        settings.printerIp = QStringLiteral("127.0.0.1");
        settings.printerPort = peer.port();
        service.setSettingsReader([this] { return settings; });
        service.setReceiptSettingsReader([this] { return receipt; });
    }
};

} // namespace

TEST(ShiftReportDocuments, TheZReportReachesThePrinterByteForByte)
{
    NetworkPrinter printer;
    ShiftReportDocuments documents(printer.service);
    const QByteArray bytes = received(printer.peer, documents.printZReport(closedShift(), smallReport()));
    EXPECT_EQ(bytes, expectedZ());
}

TEST(ShiftReportDocuments, TheXReportDiffersOnlyInTitleBannerTimeAndCashPosition)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 30));
    Shift open = closedShift();
    // No end time and no count: the state of a shift still running. The same shift then serves for
    // both kinds of report.
    open.end_time = QDateTime();
    open.actual_cash.reset();
    // The false before the time asks for an X report. It shows the same 1800.50 as the expected
    // cash of a Z report, but under the heading for cash in the drawer.
    const QByteArray x = ShiftReportDocuments::buildShiftReportBytes(open, smallReport(), shopSettings(), PaperSizeWidth::mm80,
                                                                     false, now);
    EXPECT_TRUE(x.contains("RAPPORT X (LECTURE EN COURS)"));
    EXPECT_TRUE(x.contains("*** RAPPORT INTERMEDIAIRE (SANS CLOTURE) ***"));
    EXPECT_TRUE(x.contains("Lecture X : 05/03/2024 14:30"));
    EXPECT_TRUE(x.contains("ESPECES EN TIROIR"));
    EXPECT_TRUE(x.contains("1800.50 DH"));
    EXPECT_FALSE(x.contains("Especes theoriques"));
    // A Z of a shift without a count (blind close) prints the expected cash only; without an
    // end time it takes the printing time.
    const QByteArray z = ShiftReportDocuments::buildShiftReportBytes(open, smallReport(), shopSettings(), PaperSizeWidth::mm80,
                                                                     true, now);
    EXPECT_TRUE(z.contains("Especes theoriques"));
    EXPECT_FALSE(z.contains("Especes comptees"));
    EXPECT_FALSE(z.contains("Ecart de caisse"));
    EXPECT_TRUE(z.contains("Cloture : 05/03/2024 14:30"));
}

TEST(ShiftReportDocuments, ReportSectionsFollowTheirConditions)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(21, 0));
    ReceiptSettings settings = shopSettings();
    Shift even = closedShift();
    // Equal to the expected cash, so the gap is nothing and must print as "+0.00 DH".
    even.actual_cash = 1800.5;
    struct Case {
        const char* name;
        QVariantMap report;
        bool hospitality;
        PaperSizeWidth width;
        QByteArrayList present;
        QByteArrayList absent;
    };
    // Amounts rise from 10 to 150 with the number, so the twelve largest are Cat04 to Cat15: Cat04
    // must appear and Cat03 must not. The padding to two digits matters, since an unpadded "Cat1"
    // would also be found inside "Cat10". Counts of 3.0 print as 3, but 2.5 keeps its fraction.
    QVariantList categories;
    for (int i = 1; i <= 15; ++i)
        categories << QVariantMap{{"category", QStringLiteral("Cat%1").arg(i, 2, 10, QLatin1Char('0'))},
                                  {"count", i == 15 ? 2.5 : 3.0},
                                  {"sales_ttc", double(i * 10)}};
    // A blank name falls back to "Serveur". The 40.00 taken in cash through the app is also the
    // amount to hand over to the till.
    const QVariantMap waiter{{"waiter_name", " "}, {"sales_count", 2}, {"covers", 4}, {"tips", 3.0},
                             {"waiter_app_count", 1}, {"waiter_app_cash", 40.0}, {"waiter_app_card", 0.0}};
    QVariantMap hospitalityWaiter;
    hospitalityWaiter.insert("waiter_stats", QVariantList{waiter});
    // Some rows sit on a limit. A net VAT of -3.00 still opens the VAT section, while 0.004 rounds
    // to 0.00 and counts as no VAT. 125 minutes print as 2h05, and zero minutes drop the line. A
    // single waiter gets a section in hospitality mode but not in retail. On 58 mm the column
    // title is shortened from "Base HT" to "HT".
    const std::vector<Case> cases = {
        {"counted equal", QVariantMap{}, false, PaperSizeWidth::mm80, {"+0.00 DH", "Regime: Sans TVA / Exonere"}, {"Couverts"}},
        {"hospitality covers", QVariantMap{}, true, PaperSizeWidth::mm80, {"Couverts"}, {"VENTES PAR SERVEUR"}},
        {"vat 58mm", {{"netVat", -3.0}, {"vat_breakdown", QVariantList{QVariantMap{{"rate", 20.0}, {"net_ht", 10.0}, {"net_vat", 2.0}, {"net_ttc", 12.0}}}}},
         false, PaperSizeWidth::mm58, {"VENTILATION TVA", "HT", "20%", "-3.00 DH"}, {"Base HT", "Regime"}},
        {"vat without rows", {{"totalVat", 4.0}}, false, PaperSizeWidth::mm80, {"VENTILATION TVA", "Total TVA"}, {"Taux"}},
        // Sales of a rate all refunded leave sums of nothing, with their binary leftovers.
        {"rate refunded whole", {{"netVat", 2.0}, {"vat_breakdown", QVariantList{
             QVariantMap{{"rate", 10.0}, {"net_ht", 20.0}, {"net_vat", 2.0}, {"net_ttc", 22.0}},
             QVariantMap{{"rate", 20.0}, {"net_ht", 0.5 / 1.2 + 2.3 / 1.2 - 0.5 / 1.2 - 2.3 / 1.2},
                         {"net_vat", (0.5 - 0.5 / 1.2) + (2.3 - 2.3 / 1.2) - (0.5 - 0.5 / 1.2) - (2.3 - 2.3 / 1.2)},
                         {"net_ttc", 0.1 + 0.2 - 0.3}}}}},
         false, PaperSizeWidth::mm80, {"VENTILATION TVA", "20%", "0.00"}, {"-0.00"}},
        {"tiny vat", {{"netVat", 0.004}}, false, PaperSizeWidth::mm80, {"Regime: Sans TVA / Exonere"}, {"VENTILATION TVA"}},
        {"one waiter retail", {{"waiter_stats", QVariantList{QVariantMap{{"waiter_name", "Ali"}, {"sales_count", 2}}}}}, false,
         PaperSizeWidth::mm80, QByteArrayList{}, {"VENTES PAR SERVEUR"}},
        {"one waiter hospitality", hospitalityWaiter, true, PaperSizeWidth::mm80,
         {"VENTES PAR SERVEUR", "Serveur (2t/4c)", "App Serveur (1): Esp 40.00 | CB 0.00", "-> A remettre caisse: 40.00 DH",
          "Pourboires: 3.00 DH"},
         QByteArrayList{}},
        {"leisure", {{"billiard_sessions_count", 1}, {"billiard_total_minutes", 125}, {"billiard_revenue_ttc", 60.0}}, false,
         PaperSizeWidth::mm80, {"BILLARD & LOISIRS", "Recette Jeux (1)", "2h05"}, {"Parties", "Sessions annulees"}},
        {"leisure no minutes", {{"billiard_sessions_count", 1}, {"billiard_total_minutes", 0}}, false, PaperSizeWidth::mm80,
         {"Recette Jeux (1)"}, {"Temps joue"}},
        {"categories", {{"category_stats", categories}}, false, PaperSizeWidth::mm80, {"VENTES PAR CATEGORIE", "Cat14 (3)", "Cat15 (2.5)", "Cat04 (3)"},
         {"Cat03", "Cat01"}},
        {"open tables", {{"open_tables_count", 2}, {"open_tables_total", 75.0}}, false, PaperSizeWidth::mm80,
         {"Tables ouvertes (2)", "75.00 DH"}, QByteArrayList{}},
    };
    for (const Case& c : cases) {
        // settings is shared by all the cases, so the mode must be set on each pass or it would
        // carry over from the one before.
        settings.isHospitalityMode = c.hospitality;
        const QByteArray paper = ShiftReportDocuments::buildShiftReportBytes(even, c.report, settings, c.width, true, now);
        // Texts are searched in the raw stream, where position commands stand between cells. A
        // text to look for must therefore lie within one cell.
        for (const QByteArray& text : c.present)
            EXPECT_TRUE(paper.contains(text)) << c.name << ": " << text.toStdString();
        for (const QByteArray& text : c.absent)
            EXPECT_FALSE(paper.contains(text)) << c.name << ": " << text.toStdString();
    }
}

TEST(ShiftReportDocuments, HeaderFallbacksCurrencyAndTheEndWithoutCut)
{
    ReceiptSettings settings;
    // Arabic letters do not reach the paper in this report. The shop name, left empty by that, is
    // replaced by a default, while the cashier line keeps its label alone, without a trailing
    // blank.
    settings.companyName = QStringLiteral("متجر");
    settings.asciiCurrencySymbol = QStringLiteral("EUR");
    settings.autoCut = false;
    settings.stationName.clear();
    Shift shift = closedShift();
    shift.cashier_name = QStringLiteral("أمينة");
    const QByteArray bytes = ShiftReportDocuments::buildShiftReportBytes(shift, {}, settings, PaperSizeWidth::mm80, true,
                                                                         QDateTime(QDate(2024, 3, 5), QTime(21, 0)));
    // The leading FS . and the closing line feed pin the whole line, so extra text on either side
    // would fail the check.
    EXPECT_TRUE(bytes.contains("\x1C.KAVRI POS\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Caissier :\n"));
    EXPECT_TRUE(bytes.contains("500.00 EUR"));
    EXPECT_FALSE(bytes.contains("Poste"));
    EXPECT_FALSE(bytes.contains("ICE:"));
    // Without the cut the document ends with feeds of 2 lines and 1 line. The namespace is needed
    // because the local variable bytes hides the function of that name.
    EXPECT_TRUE(bytes.endsWith(HardwareTest::bytes({0x1B, 'd', 2, 0x1B, 'd', 1})));
}

TEST(ShiftReportDocuments, TheCashMovementVoucherReachesThePrinterByteForByte)
{
    NetworkPrinter printer;
    printer.receipt.companyName = QStringLiteral("Épicerie Atlas");
    ShiftReportDocuments documents(printer.service);
    const QByteArray paper = received(printer.peer, documents.printCashMovement(QStringLiteral("Amina"),
                                                                                QStringLiteral("Fournisseur “lait” — matin"),
                                                                                QStringLiteral("out"), 50, 1750.5));
    Paper p;
    // The drawer pulse comes right after the reset and before the first text.
    p.out += PrinterService::getCashDrawerPulseBytes();
    p.text("BON DE PR\xC9L\xC8VEMENT / D\xC9PENSE", 1, true, 1);
    p.text("\xC9picerie Atlas", 1, false, 0);
    p.rule();
    // The date line carries the time of printing: compared apart below.
    const QByteArray head = p.out;
    ASSERT_TRUE(paper.startsWith(head));
    const int dateAt = int(head.size());
    // Takes the date line up to and including its line feed, so the remainder starts exactly at
    // the cashier line.
    const QByteArray dateLine = paper.mid(dateAt, paper.indexOf('\n', dateAt) - dateAt + 1);
    EXPECT_TRUE(dateLine.startsWith(Paper::at(0) + bytes({0x1C, '.'}) + "Date & Heure : ")) << dateLine.toStdString();
    // A fresh Paper can carry on here because the rule before the date line left the style at its
    // defaults. Its opening reset is cleared, as p already covers the one at the start of the
    // stream.
    Paper rest;
    rest.out.clear();
    rest.text("Caissier     : Amina");
    rest.text("Poste        : Caisse 1");
    // The literal is split because C is a hex digit: unsplit, it would be read as part of the \xC8
    // escape.
    rest.text("Type         : SORTIE D'ESP\xC8" "CES (-)");
    // Curly quotes and the long dash are replaced by their plain ASCII forms.
    rest.text("Motif        : Fournisseur \"lait\" - matin");
    rest.rule();
    // The amount passed in is a positive 50; the type "out" gives the minus sign.
    rest.text("MONTANT : -50.00 DH", 1, true, 1);
    rest.rule();
    rest.text("Nouveau solde tiroir : 1750.50 DH", 0, true, 0);
    // Feeds one line before the signature. It is added directly to out, as it changes neither
    // position nor style.
    rest.out += bytes({0x1B, 'd', 1});
    rest.text("Signature Caissier : ......................", 0, false, 0);
    rest.cut();
    EXPECT_EQ(paper.mid(dateAt + int(dateLine.size())), rest.out);
}

TEST(ShiftReportDocuments, OnlyInIsACashInAndTheDrawerSettingDecidesThePulse)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 0));
    ReceiptSettings settings = shopSettings();
    const QByteArray in = ShiftReportDocuments::buildCashMovementBytes("A", "x", "in", 50, 550, settings, false,
                                                                       PaperSizeWidth::mm80, now);
    EXPECT_TRUE(in.contains("BON D'APPORT DE CAISSE"));
    EXPECT_TRUE(in.contains("MONTANT : +50.00 DH"));
    EXPECT_FALSE(in.contains(PrinterService::getCashDrawerPulseBytes()));
    // The type is compared exactly: "IN" in capitals is treated as money going out and prints
    // -50.00.
    const QByteArray upper = ShiftReportDocuments::buildCashMovementBytes("A", "x", "IN", 50, 450, settings, true,
                                                                          PaperSizeWidth::mm80, now);
    EXPECT_TRUE(upper.contains("MONTANT : -50.00 DH"));
    EXPECT_TRUE(upper.contains(PrinterService::getCashDrawerPulseBytes()));
    settings.stationName.clear();
    const QByteArray arabic = ShiftReportDocuments::buildCashMovementBytes("A", "سحب", "out", 5, 0, settings, true,
                                                                           PaperSizeWidth::mm58, now);
    EXPECT_FALSE(arabic.contains("Poste"));
    // The Arabic reason prints as nothing, yet the label keeps its blank after the colon, unlike
    // the cashier line of the shift report.
    EXPECT_TRUE(arabic.contains("Motif        : \n"));
    // On 58 mm the line is 32 x 12 = 384 dots wide, which at 12 dots a character makes a rule of
    // 32 dashes.
    EXPECT_TRUE(arabic.contains(QByteArray(32, '-')));
}
