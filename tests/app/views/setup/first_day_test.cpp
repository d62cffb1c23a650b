/*
 * Takes one station through a whole trading day, each stage working on the state the one before it
 * left, so the order of the stages cannot change. Input goes in as clicks and key events on the
 * real windows, and results are read back from the widgets, the providers, the database and a
 * local print server. That server lives on the test's own thread, so its sockets advance only
 * while events are processed; waitUntil() does this while it polls. Counts of print jobs are taken
 * before the action that prints, because they later tell the new job from earlier ones.
 */
#include "setup_test_support.h"
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWindow>

#include <cmath>

#include "config/root_holders.h"
#include "core/hardware/barcode_scanner_service.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/receipt_settings.h"
#include "core/hardware/shift_report_documents.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/shift_provider.h"
#include "views/sales_screen/sales_screen.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_z_report_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "core/database/catalog_store.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"

namespace {

// The shop's receipt printer, on 127.0.0.1: the bytes of each connection, in order.
class ShopPrinter : public QObject {
public:
    ShopPrinter()
    {
        // Port 0 lets the system pick a free port; the test reads it back with serverPort() when
        // it fills in the printer settings.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // Taken before the append, so it is the position of this connection's new slot.
                // The handlers keep the index rather than a reference, which a later append could
                // invalidate by moving the list's storage.
                const int index = int(jobs.size());
                jobs.append(QByteArray());
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] { jobs[index] += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
                    // Drains what is left before closed goes up, so a waiter that sees the new
                    // count finds the job's bytes complete.
                    jobs[index] += socket->readAll();
                    ++closed;
                    socket->deleteLater();
                });
            }
        });
    }
    QTcpServer server;
    QList<QByteArray> jobs;
    // Connections that have ended, whereas jobs.size() counts those accepted; a job still being
    // received is in the second number only.
    int closed = 0;
};

// Polls the condition while running the event loop, so timers, sockets and repaints progress
// between checks. The condition is tested before the deadline, so one that already holds passes
// even with a timeout of 0. A false return means time ran out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Finds the first visible top-level widget of type T, or null. Hidden ones are passed over, so a
// dialog already closed but not yet deleted is not returned.
template <typename T>
T* visibleTop()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// Clicks a button by object name. A failed ASSERT leaves only this helper, not the test that
// called it, so the caller goes on and fails at its next check.
void pressButton(QWidget* scope, const char* name)
{
    QAbstractButton* button = nullptr;
    // Several buttons may share a name, for instance on pages not shown; the last visible one is
    // clicked.
    for (QAbstractButton* candidate : scope->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (candidate->isVisible())
            button = candidate;
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

QString textOf(QWidget* scope, const char* name)
{
    auto* label = scope->findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label gives an empty string, so the caller's comparison fails with a readable
    // message instead of dereferencing null.
    return label ? label->text() : QString();
}

Product article(qint64 id, const QString& label, const QString& barcode, double price)
{
    Product p;
    p.id = id;
    p.ref = QStringLiteral("ART-%1").arg(id);
    p.label = label;
    p.barcode = barcode;
    p.priceTtc = price;
    // The net price follows from the 20 % rate set below: 12.00 with tax gives 10.00 without.
    p.priceHt = price / 1.2;
    p.vatRate = 20;
    p.stockReel = 40;
    p.category = QStringLiteral("Épicerie");
    return p;
}

} // namespace

// The station fixture with a scanner clock moved by hand, and with helpers for the till's scanner,
// keypad and shift tabs.
class FirstDayTest : public SetupStationFixture {
protected:
    // The time handed to the scanner service. Only scan() moves it, so the gaps between keys do
    // not depend on how fast the machine runs.
    qint64 clock = 9'000'000;

    void SetUp() override
    {
        SetupStationFixture::SetUp();
        BarcodeScannerService::instance().setClock([this] { return clock; });
        BarcodeScannerService::instance().setEnabledReader([] { return true; });
    }

    void TearDown() override
    {
        // A test stopped by a failed ASSERT can leave dialogs open. They are closed, and the
        // resulting events run, while the root view and database still exist; the base TearDown()
        // then destroys both.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        QApplication::processEvents();
        SetupStationFixture::TearDown();
    }

    // A keyboard-wedge burst and its Enter, a few milliseconds apart, to the window in front.
    void scan(const QString& code)
    {
        // A modal dialog takes the keys when one is open, otherwise the root view does. The events
        // go to the native window, not to a chosen widget, so they take the route of real keyboard
        // input.
        QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : root.get();
        QWindow* window = target->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        // The jump of 1000 sets this burst apart from the previous one, and each key then adds 5.
        // A 13-digit code with its Enter is 14 keys, so one scan moves the clock by 1070.
        clock += 1000;
        auto key = [&](int qtKey, const QString& text) {
            clock += 5;
            QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
            QCoreApplication::sendEvent(window, &press);
            QCoreApplication::sendEvent(window, &release);
        };
        // The key code is computed from the digit, '6' giving Qt::Key_6, so codes must hold digits
        // only; digitValue() is -1 for other characters.
        for (QChar ch : code)
            key(Qt::Key_0 + ch.digitValue(), QString(ch));
        key(Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
    }

    static void numpad(QWidget* scope, const QString& digits)
    {
        // The character becomes part of the button's name, so "534.50" also needs a key named
        // "numpadKey_." for the point.
        for (QChar digit : digits)
            pressButton(scope, ("numpadKey_" + QString(digit)).toLatin1().constData());
    }

    static void selectTab(ShiftDialog* dialog, ShiftTabKind kind)
    {
        auto* bar = dialog->findChild<QTabBar*>(QStringLiteral("shiftTabBar"));
        ASSERT_NE(bar, nullptr);
        // The position among the visible tabs is used as the tab bar's index, so both must keep
        // the same order. A kind not shown gives -1 and stops at the next check.
        const int index = int(dialog->visibleTabs().indexOf(kind));
        ASSERT_GE(index, 0);
        // Tabs are painted by the bar and are not widgets of their own, so the click is aimed at
        // the middle of the tab's rectangle.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
};

// A fresh installation, as a newcomer runs it: the wizard in offline mode, the first
// administrator, the start-of-day float, three scanned articles paid in cash with the receipt
// at the shop's printer, a cash drop, and the counted close with its Z report on paper.
TEST_F(FirstDayTest, ANewShopIsSetUpSellsInCashDropsCashAndClosesTheDay)
{
    ShopPrinter printer;
    startStation(QSize(1366, 768));
    ASSERT_EQ(root->homePage(), KavriPosApp::HomePage::setupWizard);
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    picture(*root, QStringLiteral("first_day_01_setup_server.png"));
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Épicerie Atlas"));
    type(screen, "setupAdminName", QStringLiteral("Samira"));
    type(screen, "setupAdminPin", QStringLiteral("4826"));
    picture(*root, QStringLiteral("first_day_02_setup_store_and_admin.png"));
    click(screen, "setupNextButton");
    // Steps count from 0: the hardware page is 2 and the summary is 3.
    ASSERT_EQ(screen->state()->drafts().step, 2);
    picture(*root, QStringLiteral("first_day_03_setup_hardware.png"));
    click(screen, "setupNextButton");
    ASSERT_EQ(screen->state()->drafts().step, 3);
    picture(*root, QStringLiteral("first_day_04_setup_summary.png"));
    {
        // The finish button is in view, and the page scrolled no further than it takes.
        auto* finish = screen->findChild<QPushButton*>(QStringLiteral("setupFinishButton"));
        ASSERT_NE(finish, nullptr);
        QScrollArea* page = nullptr;
        // Climbs from the button to the nearest enclosing scroll area, however many layout
        // containers lie between.
        for (QWidget* up = finish->parentWidget(); up && !page; up = up->parentWidget())
            page = qobject_cast<QScrollArea*>(up);
        ASSERT_NE(page, nullptr);
        const QRect shown(finish->mapTo(page->viewport(), QPoint(0, 0)), finish->size());
        EXPECT_TRUE(page->viewport()->rect().contains(shown));
        // Either the page has not scrolled, or the button ends within 12 pixels of the viewport's
        // foot. In a viewport 600 high the last row is 599, so a bottom edge of 587 or more
        // passes.
        EXPECT_TRUE(page->verticalScrollBar()->value() == 0 || shown.bottom() + 12 >= page->viewport()->height() - 1)
            << page->verticalScrollBar()->value() << " " << shown.bottom() << " " << page->viewport()->height();
    }
    click(screen, "setupFinishButton");
    KAVRI_WAIT_EQ(root->homePage(), KavriPosApp::HomePage::salesScreen, 15000);
    // The page change and the end of the finish are awaited separately, so the settings and
    // catalogue are not touched while the wizard is still working.
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 15000);
    ASSERT_TRUE(auth->currentUser().has_value());
    EXPECT_EQ(auth->currentUser()->name, QStringLiteral("Samira"));

    // The shop's printer and its first three articles.
    SettingsUpdate printing;
    printing.printerType = QStringLiteral("network");
    printing.printerIp = QStringLiteral("127.0.0.1");
    printing.printerPort = printer.server.serverPort();
    // With automatic printing on and the print dialog off, the payment below sends its receipt
    // without another click.
    printing.autoPrintReceiptAfterSale = true;
    printing.displayReceiptPrintDialog = false;
    ASSERT_TRUE(settings->saveSettings(printing).success);
    db->catalog().upsertProducts({article(9101, QStringLiteral("Lait demi-écrémé 1L"), QStringLiteral("6111000000017"), 8.50),
                        article(9102, QStringLiteral("Pain de mie"), QStringLiteral("6111000000024"), 12.00),
                        article(9103, QStringLiteral("Huile d'olive 1L"), QStringLiteral("6111000000031"), 64.00)});
    RootHolders& holders = root->holders();
    // The articles were written straight to the database, so the catalogue provider is told to
    // load them.
    holders.catalog().loadCatalog();
    ASSERT_TRUE(waitUntil([&] { return !holders.catalog().isLoading(); }));

    // The start of the day: the cash session opens with its float.
    ShiftDialog* opening = nullptr;
    // Nothing in the test asks for this dialog: the station opens it. The condition stores the
    // pointer as it polls, so it is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (opening = visibleTop<ShiftDialog>()) != nullptr; }));
    EXPECT_TRUE(opening->startOfDay());
    numpad(opening, QStringLiteral("500"));
    picture(*opening, QStringLiteral("first_day_05_opening_float.png"));
    // Closing may delete the dialog, which would leave the raw pointer dangling. The guard turns
    // null instead, and that counts as closed.
    QPointer<ShiftDialog> openingGuard(opening);
    pressButton(opening, "openShiftButton");
    ASSERT_TRUE(waitUntil([&] { return !openingGuard || !openingGuard->isVisible(); }));
    ASSERT_TRUE(holders.shift().activeShift().has_value());
    EXPECT_EQ(holders.shift().activeShift()->starting_cash, 500);

    // Three articles scanned at the till.
    auto* sales = qobject_cast<SalesScreen*>(root->currentPage());
    ASSERT_NE(sales, nullptr);
    scan(QStringLiteral("6111000000017"));
    scan(QStringLiteral("6111000000024"));
    scan(QStringLiteral("6111000000031"));
    ASSERT_TRUE(waitUntil([&] { return holders.cart().items().size() == 3; }));
    // 8.50 + 12.00 + 64.00 = 84.50.
    EXPECT_NEAR(holders.cart().totalTtc(), 84.50, 0.001);
    picture(*root, QStringLiteral("first_day_06_three_articles_scanned.png"));

    // Paid in cash with a 100 DH note; the receipt goes to the printer.
    QTest::keyClick(sales, Qt::Key_F12);
    PaymentDialog* payment = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (payment = visibleTop<PaymentDialog>()) != nullptr; }));
    // The 2 in the name is not the amount; the check of amountPaid below is what pins this button
    // to 100 DH.
    pressButton(payment, "quickTender_2");
    picture(*payment, QStringLiteral("first_day_07_payment_cash.png"));
    // Also the index the receipt will have in jobs, so it is read before Return confirms the
    // payment.
    const int jobsBefore = int(printer.jobs.size());
    QTest::keyClick(payment, Qt::Key_Return);
    QList<SaleOrder> written;
    ASSERT_TRUE(waitUntil([&] { return !(written = db->sales().getRecentSales(5)).isEmpty(); }));
    // Up to five sales were asked for, so a payment recorded twice would show here.
    ASSERT_EQ(written.size(), 1);
    const SaleOrder sale = written.first();
    EXPECT_EQ(sale.paymentMethod, PaymentMethodType::cash);
    EXPECT_DOUBLE_EQ(sale.totalTtc, 84.50);
    EXPECT_DOUBLE_EQ(sale.amountPaid, 100.0);
    // 100.00 - 84.50 = 15.50.
    EXPECT_DOUBLE_EQ(sale.changeGiven, 15.50);
    EXPECT_EQ(sale.items.size(), 3);
    ASSERT_TRUE(waitUntil([&] { return printer.closed > jobsBefore; }));
    const QByteArray receipt = printer.jobs.at(jobsBefore);
    EXPECT_TRUE(receipt.contains(sale.localRef.toLatin1()));
    // Built again from the sale as stored, with the station's current settings, so a difference
    // between the printed ticket and the saved record shows up as a byte mismatch.
    const QByteArray expected = PrinterService::buildReceiptBytes(sale, PrinterService::instance().receiptSettings(),
                                                                  settings->printerWidth(), true, false);
    EXPECT_EQ(receipt, expected);
    EXPECT_TRUE(holders.cart().items().isEmpty());
    picture(*root, QStringLiteral("first_day_08_after_the_sale.png"));

    // A cash drop of 50 DH.
    ShiftDialog* session = ShiftDialog::openFor(root.get(), 1, false);
    ASSERT_TRUE(waitUntil([&] { return session->isVisible(); }));
    pressButton(session, "movementOutButton");
    pressButton(session, "movementQuick_50");
    pressButton(session, "movementReason_1");
    // pressButton() refuses a disabled button, so this also checks that the direction, amount and
    // reason picked above are enough to record.
    pressButton(session, "recordMovementButton");
    // The shift is an optional, so each poll checks that it is there before reading it.
    ASSERT_TRUE(waitUntil([&] { return holders.shift().activeShift() && holders.shift().activeShift()->cash_out == 50; }));
    picture(*session, QStringLiteral("first_day_09_cash_drop.png"));

    // The close: the drawer holds the float, the cash sale and not the drop.
    selectTab(session, ShiftTabKind::close);
    // 534.50, the same figure as the count typed next, so the Z report must show no difference.
    const double expectedCash = 500 + 84.50 - 50;
    numpad(session, QStringLiteral("534.50"));
    EXPECT_EQ(textOf(session, "expectedCashValue"), QStringLiteral("534,50 DH"));
    picture(*session, QStringLiteral("first_day_10_counted_close.png"));
    // Copied while the shift is still active; after the close it is the key for finding the stored
    // row.
    const QString shiftId = holders.shift().activeShift()->id;
    const int beforeClose = printer.closed;
    pressButton(session, "closeShiftButton");
    ShiftZReportDialog* z = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (z = visibleTop<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_EQ(textOf(z, "zTotalSales"), QStringLiteral("84,50 DH"));
    EXPECT_EQ(textOf(z, "zExpectedCash"), QStringLiteral("534,50 DH"));
    EXPECT_EQ(textOf(z, "zDifference"), QStringLiteral("+0,00 DH"));
    picture(*z, QStringLiteral("first_day_11_z_report.png"));

    // The Z ticket on paper is the report the dialog shows, with the day's figures.
    ASSERT_TRUE(waitUntil([&] { return printer.closed >= beforeClose + 2; }));
    // The wait above needs two more connections to have ended since the close button was pressed,
    // and the last one accepted is read as the Z ticket.
    const QByteArray zTicket = printer.jobs.last();
    EXPECT_EQ(zTicket, ShiftReportDocuments(PrinterService::instance()).generateZReportBytes(z->shift(), z->report()));
    // The ticket writes amounts with a point, while the dialogs above show a comma.
    EXPECT_TRUE(zTicket.contains("84.50 DH"));
    EXPECT_TRUE(zTicket.contains("534.50 DH"));
    // Read from the database rather than the provider, so the checks below cover what was really
    // stored.
    const std::optional<Shift> closed = db->shifts().getShiftById(shiftId);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->status, QStringLiteral("closed"));
    EXPECT_NEAR(*closed->actual_cash, expectedCash, 0.001);
    // Cash sales count the 84.50 kept, not the 100 handed over.
    EXPECT_NEAR(closed->total_cash_sales, sale.totalTtc, 0.001);
    EXPECT_TRUE(db->fiscal().verifyFiscalHashChain().valid);
    pressButton(z, "zDoneButton");
}
