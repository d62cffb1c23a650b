/*
 * Checks what a customer's account statement gives out: the CSV text and file name, the file on
 * disk and the job sent to a receipt printer. Two tests call the CSV functions with fixed data.
 * The others fill a database, open the dialog, press its buttons and then read the notice, the
 * file or the bytes a fake printer received. Within a test the customer comes first, then the
 * tickets, then the dialog, because store() and open() both use the customer kept in the fixture.
 * Loading and printing answer through the event loop and have to be waited for, while an export is
 * finished when the click returns.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include "../widgets/cart_panel_fixture.h"
#include "loopback_devices.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/hardware/printer_service.h"
#include "views/management/customer_statement_csv.h"
#include "views/management/customer_statement_dialog.h"

namespace {

// The statement's two outputs over a real tenant database, a receipt printer on 127.0.0.1 and
// the test's own HOME as the downloads and documents folders.
class CustomerStatementExportTest : public CartViewTest {
protected:
    // Filled by addCustomer(); store() puts its id and name on each ticket, and open() shows its
    // statement.
    Customer customer;
    QString downloads;
    // Tells tear-down whether the downloads folder was there when set-up looked. If it was, only
    // the exported files are deleted and the folder stays.
    bool downloadsExisted = false;
    // Paths of successful exports, collected by exportBy() and deleted in tear-down, wherever they
    // were written.
    QStringList written;

    void SetUp() override
    {
        CartViewTest::SetUp();
        downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        ASSERT_TRUE(downloads.startsWith(TestSupport::homeDir())) << downloads.toStdString();
        downloadsExisted = QFileInfo(downloads).isDir();
        window->show();
    }

    void TearDown() override
    {
        // as_const keeps the range loop from detaching the shared Qt list.
        for (const QString& path : std::as_const(written))
            QFile::remove(path);
        if (!downloadsExisted)
            QDir(downloads).removeRecursively();
        // The printer service is shared by the whole process, so a reader installed by one test
        // would otherwise still answer in the next.
        PrinterService::instance().setSettingsReader(nullptr);
        CartViewTest::TearDown();
    }

    // Inserts the row by SQL, then reads it back through the store, so `customer` holds what the
    // application itself would load. An empty QVariant is stored as NULL, which the CSV shows as
    // "-".
    void addCustomer(qint64 id, const QString& name, const QVariant& ice, const QVariant& phone)
    {
        db().writer()->execute(QStringLiteral("INSERT INTO customers (id, name, phone, is_particulier, ice) VALUES (?, ?, ?, 0, ?)"),
                               {id, name, phone, ice});
        for (const Customer& c : db().people().getCustomers())
            if (c.id == id)
                customer = c;
    }

    // Stores one ticket for the current customer at a flat 20% tax: 100 gives 83.33 before tax and
    // 16.67 of tax. A negative total makes a credit note. `minutesAgo` sets the order of the
    // tickets, and `cash` and `card` are the amounts paid by each means. Without items the ticket
    // gets a single line worth the whole total.
    void store(const QString& ref, double ttc, PaymentMethodType method, int minutesAgo, QList<CartItem> items = {},
               double cash = 0, double card = 0)
    {
        SaleOrder s;
        // The id is built from the reference, so references have to differ within a test.
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.totalTtc = ttc;
        s.totalHt = ttc / 1.2;
        s.totalVat = ttc - ttc / 1.2;
        s.paymentMethod = method;
        s.cashAmount = cash;
        s.cardAmount = card;
        s.customerId = customer.id;
        s.customerName = customer.name;
        s.createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        s.items = items.isEmpty() ? QList<CartItem>{CartItem(product(7, QStringLiteral("Filtre"), ttc, 10), 1)} : items;
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    std::unique_ptr<CustomerStatementDialog> open()
    {
        auto d = std::make_unique<CustomerStatementDialog>(customer, true, window.get());
        d->resize(1120, 720);
        d->show();
        // Nothing runs the event loop between this question and the spy, so a load still under way
        // cannot finish unseen in between.
        if (d->isLoading()) {
            QSignalSpy loaded(d.get(), &CustomerStatementDialog::loaded);
            EXPECT_TRUE(loaded.wait(5000));
        }
        return d;
    }

    // Finds the notice among the dialog's direct children and skips those hidden explicitly;
    // isHidden() does not depend on whether the parent is on screen. It answers null when there is
    // none, so callers check before reading it.
    static QLabel* shownNotice(QWidget* dialog)
    {
        for (QLabel* l : dialog->findChildren<QLabel*>(QStringLiteral("floatingNotice"), Qt::FindDirectChildrenOnly))
            if (!l->isHidden())
                return l;
        return nullptr;
    }

    // Exports by the given button and answers the path the message names, remembered for clean-up.
    QString exportBy(CustomerStatementDialog* d, const QString& button)
    {
        QTest::mouseClick(named<QPushButton>(d, button), Qt::LeftButton);
        QLabel* notice = shownNotice(d);
        if (!notice)
            return QStringLiteral("<no message>");
        const QString text = notice->property("noticeText").toString();
        const QString prefix = QStringLiteral("Relevé client exporté : ");
        // Both the wording and the success tone are required. Otherwise the notice's own text is
        // returned, so a failed comparison prints the real reason and the failed-write test can
        // check the message.
        if (!text.startsWith(prefix) || notice->property("noticeTone").toString() != QStringLiteral("success"))
            return text;
        written << text.mid(prefix.size());
        return written.last();
    }

    // The service calls the reader later, when this function has long returned, so the port is
    // captured by value.
    void usePrinterAt(quint16 port)
    {
        PrinterService::instance().setSettingsReader([port] {
            PrinterSettings p;
            p.printerType = QStringLiteral("network");
            p.printerIp = QStringLiteral("127.0.0.1");
            p.printerPort = port;
            return p;
        });
    }
};

TEST(CustomerStatementCsvTest, TheFileNameKeepsOnlySafeCharacters)
{
    // The 59 seconds are there to be dropped: the name ends in 1407, neither rounded up nor with
    // seconds.
    const QDateTime at(QDate(2025, 3, 5), QTime(14, 7, 59));
    // Each character outside the plain set becomes one underscore, so " / " gives three. The emoji
    // gives a single one although it takes two UTF-16 units: é, blank and emoji together make the
    // three after "Caf". Hyphens and underscores stay as they are.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("Boulangerie du Port"), QStringLiteral("Releve_Client_Boulangerie_du_Port_20250305_1407.csv")},
        {QStringLiteral("Épicerie du Coin / SARL"), QStringLiteral("Releve_Client__picerie_du_Coin___SARL_20250305_1407.csv")},
        {QStringLiteral("../../etc/x"), QStringLiteral("Releve_Client_______etc_x_20250305_1407.csv")},
        {QStringLiteral("Café 😀-A_b"), QStringLiteral("Releve_Client_Caf___-A_b_20250305_1407.csv")},
    };
    for (const auto& [name, expected] : cases) {
        const QString file = CustomerStatementCsv::fileName(name, at);
        EXPECT_EQ(file, expected) << name.toStdString();
        // Checked apart from the expected names: no separator and no ".." may remain that could
        // lead out of the folder.
        EXPECT_FALSE(file.contains(u'/') || file.contains(QStringLiteral("..")));
    }
}

TEST(CustomerStatementCsvTest, TextsFromTheBookOrTheErpStayInTheirCellsAndRunNoFormula)
{
    // A name, a phone or a reference is data: one beginning like a formula is not run by the
    // spreadsheet the file is opened in, and a ";" or a quote does not push the cells aside.
    Customer customer;
    customer.id = 41;
    customer.name = QStringLiteral("=HYPERLINK(\"http://x\";\"Payer\")");
    customer.ice = QStringLiteral("@SUM(A1)");
    customer.phone = QStringLiteral("+212 661 22 33 44");
    SaleOrder sale;
    sale.id = QStringLiteral("s1");
    sale.localRef = QStringLiteral("-T;1");
    sale.dolibarrInvoiceRef = QStringLiteral("FA2501-0001");
    sale.totalTtc = 12;
    sale.totalHt = 10;
    sale.totalVat = 2;
    sale.paymentMethod = PaymentMethodType::cash;
    sale.createdAt = QDateTime(QDate(2025, 3, 5), QTime(14, 7));
    sale.items = {CartItem(Product::fromMap({{"id", 7}, {"label", "Vis 4;40 \"inox\""}, {"price_ttc", 6.0}}), 2)};
    // Left at its defaults, since the lines compared below are the heading and the ticket row, not
    // the summary.
    CustomerStatementFigures::Figures figures;
    const QStringList lines = CustomerStatementCsv::text(customer, {sale}, QStringLiteral("Tout l'historique"), figures, QStringLiteral("DH"),
                                                         QDateTime(QDate(2025, 3, 5), QTime(14, 7)))
                                  .split(u'\n');
    // Fourteen heading lines come first, at indexes 0 to 13, so the only ticket is at index 14.
    ASSERT_GE(lines.size(), 15);
    // Two steps show here: an apostrophe goes before the leading "=", then the cell is put in
    // quotes with its inner quotes doubled, because it contains semicolons.
    EXPECT_EQ(lines.at(0), QStringLiteral("RELEVE DE COMPTE CLIENT;\"'=HYPERLINK(\"\"http://x\"\";\"\"Payer\"\")\";ID #41"));
    // "@" and "+" at the start get the apostrophe as well, but without a semicolon or quote inside
    // these cells need no quoting.
    EXPECT_EQ(lines.at(1), QStringLiteral("ICE;'@SUM(A1);Telephone;'+212 661 22 33 44"));
    // The reference starts with "-" and contains a semicolon, so it gets both treatments. In the
    // article text the semicolon becomes a comma, 4;40 turning into 4,40. The sale is in cash, so
    // its whole 12.00 counts as paid although no cash amount was set.
    EXPECT_EQ(lines.at(14), QStringLiteral("2025-03-05 14:07;\"'-T;1\";FA2501-0001;VENTE;CASH;\"2x Vis 4,40 \"\"inox\"\"\";10.00;2.00;12.00;12.00;0.00"));
}

TEST_F(CustomerStatementExportTest, TheCsvHoldsTheSummaryAndOneRowPerTicketInTheDownloadsFolder)
{
    addCustomer(42, QStringLiteral("Épicerie du Coin / SARL"), QVariant(), QVariant());
    CartItem screws(product(8, QStringLiteral("Vis 4;40"), 5, 100), 2);
    CartItem cheese(product(9, QStringLiteral("Fromage"), 20, 10), 1.5);
    // The lines add up to the ticket's total: 2 × 5 + 1.5 × 20 = 40. The 1.5 is there to show how
    // a fractional quantity is written.
    store(QStringLiteral("T-1"), 40, PaymentMethodType::cash, 30, {screws, cheese}, 40);
    // 60 in cash and 30 by card leave 10 of the 100 unpaid, the only balance in the statement.
    store(QStringLiteral("T-2"), 100, PaymentMethodType::split, 20, {}, 60, 30);
    store(QStringLiteral("AV-3"), -25, PaymentMethodType::cash, 10);
    // The folder is created first because without it the export goes to the documents folder,
    // which the next test checks.
    ASSERT_TRUE(QDir().mkpath(downloads));
    auto d = open();
    ASSERT_EQ(d->tickets().size(), 3);
    const QString path = exportBy(d.get(), QStringLiteral("customerStatementCsvPreview"));
    ASSERT_EQ(QFileInfo(path).absolutePath(), QDir(downloads).absolutePath()) << path.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Releve_Client__picerie_du_Coin___SARL_\\d{8}_\\d{4}\\.csv$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch())
        << path.toStdString();
    picture(d.get(), QStringLiteral("customer_statement_csv_exported"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The three bytes are the UTF-8 byte order mark, by which spreadsheets recognise the encoding
    // and show accents correctly. They are cut off below before the text is split.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    ASSERT_TRUE(bytes.endsWith("\n"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u'\n');
    // Fourteen heading lines and three tickets, plus the empty part, make 18.
    ASSERT_EQ(lines.size(), 14 + 3 + 1) << bytes.toStdString(); // the final line feed leaves an empty last part
    // The edition time and the file name's time stamp are the same moment.
    const QString stamp = QFileInfo(path).completeBaseName().right(13);
    const QDateTime edited = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd_HHmm"));
    // Where the figures come from: gross is 40 + 100 = 140 and the credit note takes it to 115,
    // which is 95.83 before tax and 19.17 of tax. The amount paid is 40 + 90 = 130, without taking
    // off the 25 of the credit note, and the balance is the 10 left on T-2.
    const QStringList head = {
        QStringLiteral("RELEVE DE COMPTE CLIENT;Épicerie du Coin / SARL;ID #42"),
        QStringLiteral("ICE;-;Telephone;-"),
        QStringLiteral("Periode;Tout l'historique;Date Edition;") + edited.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        QString(),
        QStringLiteral("SYNTHESE FINANCIERE"),
        QStringLiteral("Total Facture Brut TTC;140.00 DH"),
        QStringLiteral("Total Avoirs / Retours TTC;-25.00 DH"),
        QStringLiteral("CA Net HT;95.83 DH"),
        QStringLiteral("Total TVA;19.17 DH"),
        QStringLiteral("CA Net TTC;115.00 DH"),
        QStringLiteral("Total Regle / Encaisse;130.00 DH"),
        QStringLiteral("Solde Restant Du (Credit);10.00 DH"),
        QString(),
        QStringLiteral("Date;Ref Ticket;Facture ERP;Type;Mode Paiement;Articles;Montant HT;TVA;Montant TTC;Regle;Reste Du"),
    };
    for (int i = 0; i < head.size(); ++i)
        EXPECT_EQ(lines.at(i), head.at(i)) << "line " << i + 1;
    // The tickets are dated from the current time, so the expected date is taken from the dialog's
    // own list, whose order the rows must follow.
    const auto when = [&](int row) { return d->tickets().at(row).createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")); };
    // Newest first; a credit note is settled by its own (negative) total and owes nothing.
    EXPECT_EQ(lines.at(14), when(0) + QStringLiteral(";AV-3;-;AVOIR;CASH;\"1x Filtre\";-20.83;-4.17;-25.00;-25.00;0.00"));
    // Paid is the sum of both means, 60 + 30 = 90, which leaves 10.00 due.
    EXPECT_EQ(lines.at(15), when(1) + QStringLiteral(";T-2;-;VENTE;SPLIT;\"1x Filtre\";83.33;16.67;100.00;90.00;10.00"));
    // The articles share one cell, separated by " | ", and the semicolon in the first label has
    // become a comma so that it does not look like a column break.
    EXPECT_EQ(lines.at(16), when(2) + QStringLiteral(";T-1;-;VENTE;CASH;\"2x Vis 4,40 | 1.5x Fromage\";33.33;6.67;40.00;40.00;0.00"));
}

TEST_F(CustomerStatementExportTest, WithoutDownloadsFolderTheFileGoesToTheDocumentsFolderAndAFailedWriteIsSaidInRed)
{
    addCustomer(43, QStringLiteral("Atlas"), QStringLiteral("001525486000078"), QStringLiteral("0522 44 55 66"));
    store(QStringLiteral("T-9"), 12, PaymentMethodType::credit, 5);
    // The fallback can only be seen when the folder is missing, so the test is skipped rather than
    // failed where it exists.
    if (downloadsExisted)
        GTEST_SKIP() << "this HOME already has a downloads folder";
    auto d = open();
    const QString path = exportBy(d.get(), QStringLiteral("customerStatementCsv"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(documents).absolutePath()) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The leading zeros of both numbers must survive, and as neither starts like a formula, no
    // apostrophe is added.
    EXPECT_TRUE(file.readAll().contains("\nICE;001525486000078;Telephone;0522 44 55 66\n"));

    // A folder standing where the file goes (for this minute and the next) makes the write fail.
    ASSERT_TRUE(QDir().mkpath(downloads));
    const QDateTime now = QDateTime::currentDateTime();
    // The file name contains the minute, and the clock may move on to the next one before the
    // click, so both names are blocked.
    for (const QDateTime& at : {now, now.addSecs(60)})
        ASSERT_TRUE(QDir(downloads).mkpath(CustomerStatementCsv::fileName(customer.name, at)));
    // The export fails, so exportBy() returns the message instead of a path and adds nothing to
    // the clean-up list.
    const QString error = exportBy(d.get(), QStringLiteral("customerStatementCsv"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Erreur export CSV : "))) << error.toStdString();
    ASSERT_TRUE(shownNotice(d.get()));
    EXPECT_EQ(shownNotice(d.get())->property("noticeTone").toString(), QStringLiteral("error"));
}

// A period whose tickets could not be read keeps the former figures on screen, silently, but
// offers them for no print or export under its own name; a load that succeeds offers them again.
TEST_F(CustomerStatementExportTest, FiguresOfAFailedLoadAreNeitherPrintedNorExported)
{
    addCustomer(45, QStringLiteral("Atlas"), QVariant(), QVariant());
    store(QStringLiteral("T-7"), 30, PaymentMethodType::credit, 5);
    auto d = open();
    // offered() goes through this list in order, so its result can be compared with the list as a
    // whole.
    const QStringList outputs { QStringLiteral("customerStatementPrint"), QStringLiteral("customerStatementCsv"),
        QStringLiteral("customerStatementPrintPreview"), QStringLiteral("customerStatementCsvPreview") };
    const auto offered = [&] {
        QStringList enabled;
        for (const QString& name : outputs)
            if (named<QPushButton>(d.get(), name)->isEnabled())
                enabled << name;
        return enabled;
    };
    EXPECT_EQ(offered(), outputs);
    const auto reload = [&](const QString& period) {
        // `loaded` is awaited after a failed read as well: it says that the attempt is over, not
        // that it succeeded.
        QSignalSpy loaded(d.get(), &CustomerStatementDialog::loaded);
        d->setPeriod(period);
        ASSERT_TRUE(loaded.wait(5000));
    };
    // With the table renamed the query fails while the rows stay intact. It gets its name back as
    // soon as the failed load is over, so that the last reload can succeed.
    db().writer()->execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_away"));
    reload(QStringLiteral("TODAY"));
    db().writer()->execute(QStringLiteral("ALTER TABLE sales_away RENAME TO sales"));
    EXPECT_EQ(d->tickets().size(), 1); // the former figures, still shown
    EXPECT_EQ(offered(), QStringList());
    // A click on a disabled button must do nothing at all: no file, no notice and no print under
    // way.
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerStatementCsv")), Qt::LeftButton);
    EXPECT_EQ(shownNotice(d.get()), nullptr);
    EXPECT_FALSE(d->isPrinting());

    reload(QStringLiteral("ALL"));
    EXPECT_EQ(offered(), outputs);
}

TEST_F(CustomerStatementExportTest, AnUnreachablePrinterIsSaidInRedAndPrintingCanBeAskedAgain)
{
    // Listening on port 0 lets the system pick a free port. Once the server is closed again nobody
    // answers there, so the connection is refused without relying on a fixed number.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    usePrinterAt(deadPort);
    addCustomer(44, QStringLiteral("Atlas"), QVariant(), QVariant());
    store(QStringLiteral("T-5"), 30, PaymentMethodType::cash, 5, {}, 30);
    auto d = open();
    auto* header = named<QPushButton>(d.get(), QStringLiteral("customerStatementPrint"));
    auto* preview = named<QPushButton>(d.get(), QStringLiteral("customerStatementPrintPreview"));
    // Only the end of the caption is compared at rest, whereas the text during a print is compared
    // in full.
    EXPECT_TRUE(header->text().endsWith(QStringLiteral("Imprimer")));
    EXPECT_TRUE(preview->text().endsWith(QStringLiteral("Imprimer le Relevé")));

    // The answer comes back through the event loop, so right after the tap the print runs.
    QTest::mouseClick(preview, Qt::LeftButton);
    ASSERT_TRUE(d->isPrinting());
    EXPECT_EQ(header->text(), QStringLiteral("Impression..."));
    EXPECT_EQ(preview->text(), QStringLiteral("Impression en cours..."));
    // Both buttons are locked whichever of the two was pressed, since they start the same print.
    EXPECT_FALSE(header->isEnabled());
    EXPECT_FALSE(preview->isEnabled());
    picture(d.get(), QStringLiteral("customer_statement_printing"));

    KAVRI_WAIT_TRUE(!d->isPrinting(), 20000);
    QLabel* notice = shownNotice(d.get());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->property("noticeTone").toString(), QStringLiteral("error"));
    // The start of the message, with address and port, is fixed here; whatever follows is left
    // open and printed if the check fails.
    EXPECT_TRUE(notice->property("noticeText").toString().startsWith(
        QStringLiteral("Impossible de joindre l'imprimante réseau 127.0.0.1:%1").arg(deadPort)))
        << notice->property("noticeText").toString().toStdString();
    // After a failure both buttons must work again, so that the user can retry once the printer is
    // back.
    EXPECT_TRUE(header->isEnabled());
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(header->text().endsWith(QStringLiteral("Imprimer")));
    picture(d.get(), QStringLiteral("customer_statement_print_error"));
}

TEST_F(CustomerStatementExportTest, APrintSendsOneStatementAndASecondTapWhileItRunsIsRefused)
{
    FakePrinter printer;
    ASSERT_TRUE(printer.server.isListening());
    usePrinterAt(printer.port());
    addCustomer(45, QStringLiteral("Boulangerie du Port"), QVariant(), QVariant());
    store(QStringLiteral("T-1"), 40, PaymentMethodType::cash, 30, {}, 40);
    store(QStringLiteral("T-2"), 100, PaymentMethodType::split, 20, {}, 60, 30);
    store(QStringLiteral("AV-3"), -25, PaymentMethodType::cash, 10);
    auto d = open();
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerStatementPrint")), Qt::LeftButton);
    // The second tap only means something while the first print is running, so this is made sure
    // of first. It goes to the other button, because the refusal has to cover both.
    ASSERT_TRUE(d->isPrinting());
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerStatementPrintPreview")), Qt::LeftButton);
    KAVRI_WAIT_TRUE(!d->isPrinting(), 20000);
    // The dialog having its answer does not mean that the fake printer has counted the job, so
    // each side is waited for separately.
    KAVRI_WAIT_TRUE(printer.jobs >= 1, 20000);
    // Lets pending events run before counting, so that a second job set off by the refused tap has
    // a chance to show up.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_TRUE(printer.bytes.contains("RELEVE DE COMPTE CLIENT"));
    EXPECT_TRUE(printer.bytes.contains("Boulangerie du Port"));
    // Each total beside its own caption: a swap of two in the call would print them crossed.
    const QString text = QString::fromLatin1(printer.bytes);
    // The amounts follow from the same three totals as in the CSV test. The pattern allows
    // anything but a line feed between caption and amount, so an amount printed on another line
    // does not count.
    for (const auto& [caption, amount] : QList<QPair<QString, QString>>{{QStringLiteral("Facture Brut TTC"), QStringLiteral("140.00")},
                                                                      {QStringLiteral("Avoirs / Retours"), QStringLiteral("-25.00")},
                                                                      {QStringLiteral("CA Net HT"), QStringLiteral("95.83")},
                                                                      {QStringLiteral("Total TVA"), QStringLiteral("19.17")},
                                                                      {QStringLiteral("CA NET TTC"), QStringLiteral("115.00")},
                                                                      {QStringLiteral("Total Regle"), QStringLiteral("130.00")},
                                                                      {QStringLiteral("SOLDE DU"), QStringLiteral("10.00")}})
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(caption) + QStringLiteral("[^\\n]*?") + QRegularExpression::escape(amount))
                        .match(text)
                        .hasMatch())
            << caption.toStdString();
    QLabel* notice = shownNotice(d.get());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->property("noticeTone").toString(), QStringLiteral("success"));
    // The message names the printer by kind, address and port, so the user can tell where the
    // paper comes out.
    EXPECT_EQ(notice->property("noticeText").toString(),
              QStringLiteral("Relevé client envoyé à l'imprimante (Réseau (127.0.0.1:%1)).").arg(printer.port()));

    // The statement closed while its print is on its way: the answer comes to nobody.
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerStatementPrint")), Qt::LeftButton);
    // Destroys the dialog while its print is running. The job must still reach the printer, as the
    // second one counted, and the answer delivered by the flush below must not touch the destroyed
    // dialog.
    d.reset();
    KAVRI_WAIT_TRUE(printer.jobs == 2, 20000);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
}

} // namespace
