#include "shift_dialog_fixture.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include "core/database/sales_store.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_documents.h"
#include "views/shifts/shift_x_report_preview.h"
#include "views/shifts/shift_z_report_dialog.h"

namespace {

// Holds every worker of the dialogs' read pool, so that a read queued behind them starts only
// once the test opens the gate: what the dialog does meanwhile is then certain.
class PoolGate {
public:
    PoolGate()
    {
        while (ShiftDialog::readWorkers().tryStart(_blocker()))
            ++_held;
        _started.acquire(_held);
    }
    ~PoolGate() { open(); }
    void open()
    {
        _gate.release(_held);
        _held = 0;
    }
    // Lets the one read queued now run, and holds the worker again as soon as it is done: a
    // read queued after that waits. The UI thread turns no event meanwhile, so nothing that
    // the finished read leads to can be queued before the worker is held again.
    bool letOneThrough()
    {
        _gate.release(1);
        QDeadlineTimer deadline(30000);
        while (!ShiftDialog::readWorkers().tryStart(_blocker())) {
            if (deadline.hasExpired())
                return false;
            QThread::yieldCurrentThread();
        }
        _started.acquire(1);
        return true;
    }

private:
    std::function<void()> _blocker()
    {
        return [this] {
            _started.release();
            _gate.acquire();
        };
    }

    QSemaphore _started;
    QSemaphore _gate;
    int _held = 0;
};

} // namespace

// The shift's report over a long day is read on a worker: the dialog draws, switches tabs and
// takes keys while it is read, shows that it is loading, and the X preview opens with the
// report once it is there.
TEST_F(ShiftDialogTest, TheDialogStaysResponsiveWhileTheReportOfManyTicketsIsRead)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 500);
    sell(45);
    // 2048 tickets in the shift's period: the one sale, doubled eleven times.
    QStringList columns;
    for (const QVariantMap& column : people.db->writer()->query(QStringLiteral("PRAGMA table_info(sales)")))
        if (column.value("name").toString() != u"id")
            columns << column.value("name").toString();
    const QString list = columns.join(QStringLiteral(", "));
    for (int i = 0; i < 11; ++i)
        people.db->writer()->execute(QStringLiteral("INSERT INTO sales (id, %1) SELECT id || '-%2', %1 FROM sales").arg(list).arg(i));
    ASSERT_EQ(people.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 2048);

    PoolGate gate;
    ShiftDialog* dialog = open(0);
    // The start-up read waits behind the gate: the summary says it is loading.
    ASSERT_TRUE(waitUntil([&] { return dialog->pendingReads() == 1; }));
    EXPECT_TRUE(find<QProgressBar>(dialog, "shiftReportProgress")->isVisible());
    EXPECT_TRUE(dialog->state().isLoadingDetailedReport);
    EXPECT_FALSE(dialog->state().detailedReport.has_value());
    EXPECT_EQ(text(find<QWidget>(dialog, "cardCashSales"), "cardValue"), QStringLiteral("45,00 DH"));
    picture(dialog, QStringLiteral("shift_25_summary_while_the_report_loads"));

    // The event loop turns, the tabs switch and the keys type while the read is pending.
    QTimer tick;
    tick.setSingleShot(true);
    QSignalSpy turned(&tick, &QTimer::timeout);
    tick.start(0);
    ASSERT_TRUE(turned.wait(5000));
    selectTab(dialog, ShiftTabKind::movements);
    keys(dialog, {"7", "5"});
    EXPECT_EQ(find<QLineEdit>(dialog, "movementAmountField")->text(), QStringLiteral("75"));
    selectTab(dialog, ShiftTabKind::summary);

    // The X report waits for its own read; a second press meanwhile asks for nothing more.
    click(dialog, "xReportButton");
    click(dialog, "xReportButton");
    EXPECT_EQ(dialog->pendingReads(), 2);
    EXPECT_EQ(dialog->findChild<ShiftXReportPreview*>(), nullptr);

    gate.open();
    ShiftXReportPreview* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = dialog->findChild<ShiftXReportPreview*>()) != nullptr && preview->isVisible(); }, 60000));
    ASSERT_EQ(dialog->findChildren<ShiftXReportPreview*>().size(), 1);
    ASSERT_TRUE(dialog->state().detailedReport.has_value());
    EXPECT_EQ(dialog->state().detailedReport->value(QStringLiteral("salesCount")).toInt(), 2048);
    EXPECT_EQ(preview->report().value(QStringLiteral("salesCount")).toInt(), 2048);
    EXPECT_TRUE(preview->report().contains(QStringLiteral("delivery_driver_stats")));
    EXPECT_EQ(text(preview, "xTotalSales"), QStringLiteral("45,00 DH"));
    ASSERT_TRUE(waitUntil([&] { return dialog->pendingReads() == 0; }));
    EXPECT_FALSE(find<QProgressBar>(dialog, "shiftReportProgress")->isVisible());
    EXPECT_FALSE(dialog->state().isLoadingDetailedReport);
    picture(preview, QStringLiteral("shift_26_x_preview_over_many_tickets"));
}

// The Z close reads its report in the background after the shift is closed: meanwhile the
// dialog shows the opening view, which opens nothing until the Z report is out; the history
// shows its progress until its list is read.
TEST_F(ShiftDialogTest, WhileTheZReportIsReadNoShiftOpensAndTheHistoryShowsItsProgress)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Nadia"), 100);
    shifts().closeShift(100);
    shifts().openShift(QStringLiteral("Karim"), 200);
    sell(30);

    auto gate = std::make_unique<PoolGate>();
    ShiftDialog* dialog = open(3);
    auto* history = find<QWidget>(dialog, "shiftHistoryTab");
    EXPECT_TRUE(find<QProgressBar>(history, "historyProgress")->isVisible());
    EXPECT_TRUE(dialog->state().historyLoading);
    picture(dialog, QStringLiteral("shift_27_history_while_it_loads"));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return dialog->pendingReads() == 0; }));
    ASSERT_TRUE(waitUntil([&] { return find<QWidget>(dialog, "historyList")->isVisible(); }));

    selectTab(dialog, ShiftTabKind::close);
    click(dialog, "exactExpectedButton");
    gate = std::make_unique<PoolGate>();
    click(dialog, "closeShiftButton");
    // The pre-close control's read is let through alone; the shift closes and the Z report's
    // read then waits at the gate.
    ASSERT_EQ(dialog->pendingReads(), 1);
    ASSERT_TRUE(gate->letOneThrough());
    ASSERT_TRUE(waitUntil([&] { return !shifts().activeShift(); }));
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<QWidget*>(QStringLiteral("shiftOpenView")) != nullptr; }));
    EXPECT_EQ(dialog->pendingReads(), 1);
    EXPECT_TRUE(dialog->state().isClosing);
    EXPECT_TRUE(find<QProgressBar>(dialog, "shiftReportProgress")->isVisible());
    picture(dialog, QStringLiteral("shift_28_opening_view_while_the_z_report_loads"));
    EXPECT_FALSE(find<QPushButton>(dialog, "openShiftButton")->isEnabled());
    dialog->openShiftFromView();
    QTest::keyClick(dialog, Qt::Key_Return);
    drain();
    EXPECT_FALSE(shifts().activeShift());
    EXPECT_TRUE(dialog->isVisible());
    gate->open();
    ShiftZReportDialog* z = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_EQ(text(z, "zExpectedCash"), QStringLiteral("230,00 DH"));
    EXPECT_FALSE(shifts().activeShift());
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 2; }));
    EXPECT_TRUE(printer->connections[1].contains("CLOTURE DE CAISSE (Z-REPORT)"));
}

// While the Z close runs (its report read, then printed), the banner's count of an earlier
// shift opens nothing: its dialog, under the cash session's, went with it when the close ended.
TEST_F(ShiftDialogTest, NoEarlierShiftIsCountedWhileTheZCloseRuns)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Omar"), 200);
    shifts().openShift(QStringLiteral("Karim"), 300); // Omar's shift now waits for its count
    ShiftDialog* dialog = open(3);
    ASSERT_TRUE(waitUntil([&] { return dialog->pendingReads() == 0; }));
    selectTab(dialog, ShiftTabKind::close);
    click(dialog, "exactExpectedButton");
    auto gate = std::make_unique<PoolGate>();
    click(dialog, "closeShiftButton");
    ASSERT_TRUE(gate->letOneThrough());
    ASSERT_TRUE(waitUntil([&] { return !shifts().activeShift(); }));
    ASSERT_TRUE(dialog->state().isClosing);
    ASSERT_TRUE(find<QWidget>(dialog, "shiftPendingBanner")->isVisible());

    QWidget* over = nullptr;
    QTimer::singleShot(0, [&] {
        over = QApplication::activeModalWidget();
        if (auto* counting = qobject_cast<QDialog*>(over); counting && counting != dialog)
            counting->reject();
    });
    click(dialog, "shiftPendingCountButton");
    drain();
    EXPECT_EQ(over, dialog);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return topLevel<ShiftZReportDialog>() != nullptr; }));
    EXPECT_TRUE(shifts().hasPendingReconciliation());
}

// The drivers' cash of the enriched report: one row per trimmed driver name, the cash of a
// cash sale with no recorded cash amount being its total; refunds, blank drivers and sales
// outside the shift left out; the biggest cash to collect first.
TEST_F(ShiftDialogTest, TheEnrichedReportCarriesTheCashEachDriverHandsIn)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 100);
    struct Sale {
        const char* driver;
        const char* method;
        double cash;
        double total;
        QVariant fee;
        bool before = false;
        bool cancelled = false;
        bool otherTill = false; // sent to this master by another till
    };
    const std::vector<Sale> sales = {
        {" Yassine", "cash", 0, 80, 10.0},       {"Yassine ", "mixed", 30, 100, QVariant()},
        {"Yassine", "cash", 0, -20, 0.0},        {"Omar", "card", 0, 50, 5.0},
        {"   ", "cash", 0, 40, 0.0},             {"Omar", "cash", 0, 60, 0.0, true},
        {"Omar", "cash", 0, 70, 0.0, false, true}, {"Omar", "cash", 0, 90, 0.0, false, false, true},
    };
    for (size_t i = 0; i < sales.size(); ++i) {
        const Sale& s = sales[i];
        const SaleOrder sold = sell(11 + double(i));
        people.db->writer()->execute(
            QStringLiteral("UPDATE sales SET delivery_driver = ?, payment_method = ?, cash_amount = ?, total_ttc = ?, "
                           "delivery_fee = ?, created_at = CASE WHEN ? THEN '2000-01-01T08:00:00.000' ELSE created_at END, "
                           "shift_id = CASE WHEN ? THEN 'lane-2' ELSE shift_id END, station_code = CASE WHEN ? THEN 'C02' ELSE station_code END "
                           "WHERE id = ?"),
            {QString::fromLatin1(s.driver), QString::fromLatin1(s.method), s.cash, s.total, s.fee, s.before, s.otherTill, s.otherTill,
             sold.id});
        if (s.cancelled) {
            ASSERT_TRUE(people.db->sales().deleteSale(sold.id, false));
        }
    }

    const ShiftReportRead read = ShiftDialog::readEnrichedShiftReport(people.db.get(), *shifts().activeShift());
    ASSERT_FALSE(read.error) << read.error->toStdString();
    const QVariantList drivers = read.report.value(QStringLiteral("delivery_driver_stats")).toList();
    ASSERT_EQ(drivers.size(), 2);
    const QVariantMap first = drivers[0].toMap();
    EXPECT_EQ(first.value("driver_name").toString(), QStringLiteral("Yassine"));
    EXPECT_EQ(first.value("orders_count").toInt(), 2);
    EXPECT_DOUBLE_EQ(first.value("cash_to_collect").toDouble(), 110);
    EXPECT_DOUBLE_EQ(first.value("total_ttc").toDouble(), 180);
    EXPECT_DOUBLE_EQ(first.value("total_fees").toDouble(), 10);
    const QVariantMap second = drivers[1].toMap();
    EXPECT_EQ(second.value("driver_name").toString(), QStringLiteral("Omar"));
    EXPECT_EQ(second.value("orders_count").toInt(), 1);
    EXPECT_DOUBLE_EQ(second.value("cash_to_collect").toDouble(), 0);
    EXPECT_DOUBLE_EQ(second.value("total_fees").toDouble(), 5);
    // The shift report's own figures come from the same read.
    EXPECT_TRUE(read.report.contains(QStringLiteral("salesCount")));

    // Without a database the read says so instead of throwing.
    EXPECT_TRUE(ShiftDialog::readEnrichedShiftReport(nullptr, *shifts().activeShift()).error.has_value());
}

// The Z report's lines explain its expected cash: the drawer's cash in and out each have a line
// when there is any, so that the float, the cash sales and the movements add up to it.
TEST_F(ShiftDialogTest, TheZReportShowsTheCashMovementsThatMakeItsExpectedCash)
{
    struct Case {
        double in, out;
        const char* inText;
        const char* outText;
        const char* expected;
    };
    for (const Case& c : {Case{0, 0, nullptr, nullptr, "620,00 DH"}, Case{50, 0, "+50,00 DH", nullptr, "670,00 DH"},
                          Case{0, 200, nullptr, "-200,00 DH", "420,00 DH"}, Case{50, 200, "+50,00 DH", "-200,00 DH", "470,00 DH"}}) {
        Shift shift;
        shift.cashier_name = QStringLiteral("Karim");
        shift.start_time = QDateTime(QDate(2027, 1, 1), QTime(9, 0));
        shift.end_time = shift.start_time.addSecs(8 * 3600);
        shift.starting_cash = 500;
        shift.total_cash_sales = 120;
        shift.total_card_sales = 80;
        shift.cash_in = c.in;
        shift.cash_out = c.out;
        shift.actual_cash = 400;
        ShiftZReportDialog z(shift, {}, true, &window);
        const std::string at = QStringLiteral("in %1 out %2").arg(c.in).arg(c.out).toStdString();
        auto* in = z.findChild<QLabel*>(QStringLiteral("zCashIn"));
        auto* out = z.findChild<QLabel*>(QStringLiteral("zCashOut"));
        EXPECT_EQ(in ? in->text() : QString(), c.inText ? QString::fromUtf8(c.inText) : QString()) << at;
        EXPECT_EQ(out ? out->text() : QString(), c.outText ? QString::fromUtf8(c.outText) : QString()) << at;
        EXPECT_EQ(text(&z, "zExpectedCash"), QString::fromUtf8(c.expected)) << at;
        EXPECT_EQ(text(&z, "zTotalSales"), QStringLiteral("200,00 DH")) << at;
        if (c.in > 0 && c.out > 0) {
            z.show();
            picture(&z, QStringLiteral("shift_29_z_report_with_cash_in_and_out"));
        }
    }
}

// Every tender the Z report lists on screen has its row on the printed ticket, so that the rows
// of the paper add up to its "Total Ventes" as those of the screen do.
TEST_F(ShiftDialogTest, EveryTenderOfTheZReportScreenIsPrintedOnItsTicket)
{
    Shift shift;
    shift.cashier_name = QStringLiteral("Karim");
    shift.start_time = QDateTime(QDate(2027, 1, 1), QTime(9, 0));
    shift.end_time = shift.start_time.addSecs(8 * 3600);
    shift.starting_cash = 500;
    shift.total_cash_sales = 120;
    shift.total_card_sales = 80;
    shift.total_check_sales = 100;
    shift.total_transfer_sales = 250;
    shift.total_mobile_pay_sales = 35.5;
    shift.total_voucher_sales = 20;
    shift.total_meal_voucher_sales = 40;
    shift.actual_cash = 620;
    shift.status = QStringLiteral("closed");
    ShiftZReportDialog z(shift, {}, true, &window);
    QStringList screen;
    for (QLabel* label : z.findChildren<QLabel*>(QStringLiteral("receiptLabel")))
        screen << label->text();
    const QByteArray paper = ShiftReportDocuments(PrinterService::instance()).generateZReportBytes(z.shift(), z.report());
    struct Tender {
        const char* screen;
        const char* paper;
        const char* amount;
    };
    for (const Tender& t : {Tender{"Ventes Chèque :", "Cheques", "100.00 DH"}, Tender{"Ventes Virement :", "Virements", "250.00 DH"},
                            Tender{"Ventes Mobile Pay :", "Mobile Pay", "35.50 DH"}, Tender{"Ventes Bon d'Avoir :", "Bons Avoir", "20.00 DH"},
                            Tender{"Ventes Ticket Resto :", "Ticket Resto", "40.00 DH"}}) {
        EXPECT_TRUE(screen.contains(QString::fromUtf8(t.screen))) << t.screen;
        const qsizetype row = paper.indexOf(QByteArray("\x1C.") + t.paper);
        ASSERT_GE(row, 0) << t.paper;
        EXPECT_EQ(paper.mid(row, paper.indexOf('\n', row) - row).count(t.amount), 1) << t.paper;
    }
    EXPECT_EQ(text(&z, "zTotalSales"), QStringLiteral("645,50 DH"));
    EXPECT_TRUE(paper.contains("645.50 DH"));
    // A tender of nothing has no row, on paper as on screen.
    EXPECT_FALSE(screen.contains(QStringLiteral("Ventes Compte Client :")));
    shift.total_transfer_sales = 0.004;
    EXPECT_FALSE(ShiftReportDocuments(PrinterService::instance()).generateZReportBytes(shift, {}).contains("Virements"));
}

// Once the close is pressed the count is the one it closes with: while the control before the
// close is read, the numpad, the bills and the count buttons leave the field as it was, so that
// the Z carries the amount the cashier saw.
TEST_F(ShiftDialogTest, TheCountStaysAsItWasWhileTheCloseRuns)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 200);
    sell(30);
    ShiftDialog* dialog = open(2);
    ASSERT_TRUE(waitUntil([&] { return dialog->pendingReads() == 0; }));
    keys(dialog, {"2", "2", "0"});
    auto gate = std::make_unique<PoolGate>();
    click(dialog, "closeShiftButton");
    ASSERT_EQ(dialog->pendingReads(), 1); // the control before the close waits at the gate
    keys(dialog, {"5"});
    for (const char* name : {"bill_200", "exactExpectedButton", "clearCountButton", "billCounterButton"}) {
        auto* button = find<QAbstractButton>(dialog, name);
        if (button && button->isVisible() && button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        drain();
    }
    QTest::keyClick(dialog, Qt::Key_7);
    drain();
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QStringLiteral("220"));
    EXPECT_EQ(text(dialog, "countedCashValue"), QStringLiteral("220,00 DH"));
    gate->open();
    ShiftZReportDialog* z = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_EQ(text(z, "zCountedCash"), QStringLiteral("220,00 DH"));
    EXPECT_EQ(text(z, "zDifference"), QStringLiteral("-10,00 DH"));
}
