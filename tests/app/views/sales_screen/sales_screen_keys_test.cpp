#include "sales_screen_fixture.h"

#include "../../core/hardware/pseudo_terminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/audit_store.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_store.h"
#include "log_capture.h"
#include "core/hardware/printer_service.h"
#include "providers/catalog_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/item_details_dialog.h"
#include "views/widgets/standard_order_view.h"
#include "views/widgets/numpad.h"
#include "views/widgets/payment_dialog.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/scan_phone_imei_dialog.h"

namespace {

// A valid IMEI: the fourteen digits and their Luhn key.
QString imei(const QString& fourteen)
{
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        int d = fourteen.at(i).digitValue();
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return fourteen + QString::number((10 - sum % 10) % 10);
}

} // namespace

class SalesScreenKeysTest : public SalesScreenTest {
protected:
    SalesScreen* screen = nullptr;
    Product milk;
    Product phone;

    void begin(const QString& pin, bool withShift = true)
    {
        if (withShift)
            openShift();
        screen = start(QSize(1366, 768), pin);
        ASSERT_NE(screen, nullptr);
        milk = *people.db->catalog().getProductById(addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5));
        Product p;
        p.ref = QStringLiteral("IP15");
        p.label = QStringLiteral("iPhone 15 128Go");
        p.barcode = QStringLiteral("0194253401234");
        p.priceTtc = 1200;
        p.vatRate = 20;
        p.stockReel = 10;
        p.category = QStringLiteral("Smartphones");
        p.trackImei = true;
        phone = *people.db->catalog().getProductById(upsert(p));
    }

    // Focus on the working screen itself, as after a scan or a click on the grid.
    void focusScreen()
    {
        QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
        content->setFocus();
        waitFor([content] { return content->hasFocus(); }, 500);
    }
    // A key on what has the focus (the working screen when nothing has).
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : named(screen, QStringLiteral("salesWorkingContent"));
        QTest::keyClick(target, Qt::Key(k), modifiers);
    }

    QList<AuditLogEntry> audit(const QString& action) { return people.db->audit().getAuditLogs(action); }
    // One key of a scanner's burst on `window`, stamped as the device's input events are.
    static void sendStampedKey(QWindow* window, QChar ch, ulong stamp)
    {
        const int qtKey = ch == u'\r' ? int(Qt::Key_Return) : ch == u'-' ? int(Qt::Key_Minus) : int(ch.unicode());
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(ch));
        press.setTimestamp(stamp);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(ch));
        release.setTimestamp(stamp);
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }

    // Another article like the milk, stored under its own label, reference and barcode.
    Product storedLike(const Product& model, const QString& label, const QString& ref, const QString& barcode)
    {
        Product p = model;
        p.id = 0;
        p.label = label;
        p.ref = ref;
        p.barcode = barcode;
        return *people.db->catalog().getProductById(upsert(p));
    }
};

TEST_F(SalesScreenKeysTest, PlusInATextFieldIsTypedWhileF12StillOpensThePayment)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(milk, 1));
    auto* field = new QLineEdit(named(screen, QStringLiteral("salesWorkspace")));
    field->setPlaceholderText(QStringLiteral("Rechercher un produit..."));
    named(screen, QStringLiteral("salesWorkspace"))->layout()->addWidget(field);
    field->show();
    field->setFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Plus, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("+"));
    EXPECT_EQ(cart().items().first().quantity, 1);

    QTest::keyClick(field, Qt::Key_F12);
    ASSERT_TRUE(waitFor([] { return visibleWindow<PaymentDialog>() != nullptr; }));
    visibleWindow<PaymentDialog>()->reject();
}

// On an AZERTY keyboard a scanner types 6111245590012 as "-&&&é'((çàà&é": its first key is a
// "-", which must not take a unit off the selected line (nor remove a line of one).
TEST_F(SalesScreenKeysTest, AScanThatBeginsWithAMinusOnAnAzertyKeyboardLeavesTheLines)
{
    begin(QStringLiteral("4815")); // the administrator: a removal would not even ask
    const Product tea = *people.db->catalog().getProductById(addProduct(QStringLiteral("Thé vert"), QStringLiteral("6111000000017"), 5));
    for (const double quantity : {3.0, 1.0}) {
        SCOPED_TRACE(quantity);
        cart().clearCart();
        ASSERT_TRUE(cart().addProduct(tea, quantity));
        cart().selectItem(0);
        focusScreen();
        scan(QStringLiteral("-&&&\u00e9'((\u00e7\u00e0\u00e0&\u00e9"));
        ASSERT_TRUE(waitFor([&] { return cart().items().size() == 2; })) << barText(screen).toStdString();
        EXPECT_EQ(cart().items().at(0).product.id, tea.id);
        EXPECT_EQ(cart().items().at(1).product.id, milk.id);
        EXPECT_FALSE(screen->isLineKeyWaiting()); // the burst took the "-" back: nothing comes of it
        ASSERT_EQ(cart().items().size(), 2);
        EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, quantity);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A code ending in 6 ends its AZERTY burst with a "-" typed after keys that are neither letters
// nor digits ("6111245511146" is "-&&&é'((&&&'-"): that "-" is the scan's too, whatever the
// scanner's pace, and takes no unit off the line selected before it.
TEST_F(SalesScreenKeysTest, AScanThatEndsWithAMinusOnAnAzertyKeyboardLeavesTheLines)
{
    begin(QStringLiteral("4815")); // the administrator: a removal would not even ask
    const Product tea = *people.db->catalog().getProductById(addProduct(QStringLiteral("Thé vert"), QStringLiteral("6111000000017"), 5));
    const Product rice = *people.db->catalog().getProductById(addProduct(QStringLiteral("Riz 1kg"), QStringLiteral("6111245511146"), 12));
    QWindow* window = view->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    ulong stamp = 1000000;
    for (const int msPerKey : {5, 10}) {
        for (const double quantity : {3.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << msPerKey << " ms, " << quantity);
            cart().clearCart();
            ASSERT_TRUE(cart().addProduct(tea, quantity));
            cart().selectItem(0);
            focusScreen();
            stamp += 1000;
            for (const QChar ch : QStringLiteral("-&&&\u00e9'((&&&'-\r"))
                sendStampedKey(window, ch, stamp += ulong(msPerKey));
            ASSERT_TRUE(waitFor([&] { return cart().items().size() == 2 && !screen->isLineKeyWaiting(); })) << barText(screen).toStdString();
            QApplication::processEvents();
            ASSERT_EQ(cart().items().size(), 2);
            EXPECT_EQ(cart().items().at(1).product.id, rice.id);
            EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, quantity);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
    }
}

// The same burst typed while the side pad has the focus: the pad keeps the keys after the first
// from itself, and the "-" that reached the screen first is the scan's too.
TEST_F(SalesScreenKeysTest, AScanThatBeginsWithAMinusOnTheFocusedPadLeavesTheLines)
{
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("visual"));
    begin(QStringLiteral("4815")); // the administrator: a removal would not even ask
    const Product tea = *people.db->catalog().getProductById(addProduct(QStringLiteral("Thé vert"), QStringLiteral("6111000000017"), 5));
    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("numpad"));
    auto* numpad = named<Numpad>(screen, QStringLiteral("sideNumpad"));
    ASSERT_TRUE(waitFor([&] { return numpad->isVisible(); }));
    QWindow* window = view->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    ulong stamp = 2000000;
    for (const double quantity : {3.0, 1.0}) {
        SCOPED_TRACE(quantity);
        cart().clearCart();
        ASSERT_TRUE(cart().addProduct(tea, quantity));
        cart().selectItem(0);
        QTest::mouseClick(named<QPushButton>(numpad, QStringLiteral("numpadKey_C")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return numpad->hasFocus(); }));
        stamp += 1000;
        int sent = 0;
        for (const QChar ch : QStringLiteral("-&&&\u00e9'((\u00e7\u00e0\u00e0&\u00e9\r")) {
            sendStampedKey(window, ch, stamp += 5);
            if (++sent == 2) {
                EXPECT_FALSE(screen->isLineKeyWaiting()) << "the burst's first key still waits to act on the line";
            }
        }
        ASSERT_TRUE(waitFor([&] { return cart().items().size() == 2; })) << barText(screen).toStdString();
        QApplication::processEvents();
        ASSERT_EQ(cart().items().size(), 2);
        EXPECT_EQ(cart().items().at(0).product.id, tea.id);
        EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, quantity);
        EXPECT_EQ(cart().items().at(1).product.id, milk.id);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A weight read for no line waits for the next article of that ticket only: once the ticket
// is paid or emptied, or the till locked, the next customer's article is not sold at it.
TEST_F(SalesScreenKeysTest, AWeightReadForNoLineEndsWithItsTicketAndWithALock)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    setting(QStringLiteral("pos_scale_enabled"), true);
    setting(QStringLiteral("pos_scale_port"), device.slavePath());
    begin(QStringLiteral("4815"));
    const auto weigh = [&] {
        device.answer({"ST,GS,+  1.250kg\r\n"});
        // The button drawn during the last reading is disabled until the bar is drawn again;
        // clicked as such, since that reading's message may lie over it.
        const auto button = [&] { return named<QPushButton>(screen, QStringLiteral("scaleButton")); };
        if (!waitFor([&] { return button() && button()->isEnabled(); }))
            return false;
        button()->click();
        const bool ok = waitFor([&] { return !screen->isReadingScale() && screen->pendingScaleWeightKg() == std::optional<double>(1.25); });
        return ok;
    };
    const Product tea = *people.db->catalog().getProductById(addProduct(QStringLiteral("Thé vert"), QStringLiteral("6111000000017"), 5));
    ASSERT_TRUE(cart().addProduct(tea, 1));
    cart().selectItem(-1);
    ASSERT_TRUE(weigh()) << barText(screen).toStdString();
    cart().clearCart(); // the ticket ends (paid, emptied) without the weight used
    EXPECT_FALSE(screen->pendingScaleWeightKg().has_value());

    ASSERT_TRUE(weigh()) << barText(screen).toStdString();
    ASSERT_TRUE(cart().addProduct(tea, 1)); // the first article of the ticket, tapped: the weight still waits
    EXPECT_EQ(screen->pendingScaleWeightKg(), std::optional<double>(1.25));
    people.auth->lock();
    EXPECT_TRUE(waitFor([&] { return !screen->pendingScaleWeightKg().has_value(); }));
}

// The list layout's own "Peser" tile follows the same rule, and a scanned article takes its weight.
TEST_F(SalesScreenKeysTest, TheListLayoutsWeightGoesToTheScannedArticleAndEndsWithItsTicket)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("standard"));
    setting(QStringLiteral("pos_scale_enabled"), true);
    setting(QStringLiteral("pos_scale_port"), device.slavePath());
    begin(QStringLiteral("4815"));
    ASSERT_EQ(screen->workspace(), SalesScreen::Workspace::standard);
    auto* view = named<StandardOrderView>(screen, QStringLiteral("standardOrderView"));
    ASSERT_NE(view, nullptr);
    const auto weigh = [&] {
        device.answer({"ST,GS,+  0.750kg\r\n"});
        const auto tile = [&] { return named<QPushButton>(screen, QStringLiteral("standardOrderShortcutWeigh")); };
        if (!waitFor([&] { return tile() && tile()->isEnabled(); }))
            return false;
        tile()->click();
        return waitFor([&] { return !view->isWeighing() && view->pendingWeight() == std::optional<double>(0.75); });
    };
    const Product cheese = *people.db->catalog().getProductById(addProduct(QStringLiteral("Fromage Edam"), QStringLiteral("6111000000031"), 98));
    ASSERT_TRUE(weigh());
    scan(QStringLiteral("6111000000031"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; })) << barText(screen).toStdString();
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 0.75);
    EXPECT_FALSE(view->pendingWeight().has_value());

    cart().selectItem(-1);
    ASSERT_TRUE(weigh());
    cart().clearCart(); // the ticket ends without the weight used
    EXPECT_FALSE(view->pendingWeight().has_value());
    ASSERT_TRUE(weigh());
    people.auth->lock();
    EXPECT_TRUE(waitFor([&] { return !view->pendingWeight().has_value(); }));
}

TEST_F(SalesScreenKeysTest, LineKeysActOnTheSelectedOrLastLineAndRemovalAsksTheVoidRight)
{
    begin(QStringLiteral("2580")); // a cashier without the voidItem right
    ASSERT_TRUE(cart().addProduct(milk, 2));
    cart().selectItem(-1);
    focusScreen();
    key(Qt::Key_Minus);
    ASSERT_TRUE(waitFor([&] { return cart().items().first().quantity == 1; }));
    EXPECT_EQ(cart().selectedItemIndex(), 0);

    key(Qt::Key_Plus);
    ASSERT_TRUE(waitFor([&] { return cart().items().first().quantity == 2; }));
    // Shift and "=" is a plus; "=" alone is nothing.
    key(Qt::Key_Equal, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return cart().items().first().quantity == 3; }));
    key(Qt::Key_Equal);
    QApplication::processEvents();
    EXPECT_EQ(cart().items().first().quantity, 3);

    // Delete: the gate asks; a refusal keeps the line, the manager's PIN removes it.
    int gates = 0;
    QString title;
    onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) { d->reject(); }, &gates);
    key(Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return gates == 1 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(cart().items().size(), 1);
    onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        title = d->findChild<QLabel*>(QStringLiteral("titleLabel"))->text();
        QTest::keyClicks(d, QStringLiteral("4815"));
    }, &gates);
    focusScreen();
    key(Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return cart().items().isEmpty(); }));
    EXPECT_EQ(title, QStringLiteral("SUPPRESSION D'ARTICLE"));
}

// On the side pad, typed figures are the pad's: Backspace takes back a digit and removes no line,
// even for someone whose void right lets a removal through at once.
TEST_F(SalesScreenKeysTest, BackspaceOnTheFocusedPadTakesBackADigitNotALine)
{
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("visual"));
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(milk, 2));
    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("numpad"));
    auto* numpad = named<Numpad>(screen, QStringLiteral("sideNumpad"));
    ASSERT_TRUE(waitFor([&] { return numpad->isVisible(); }));
    QTest::mouseClick(named<QPushButton>(numpad, QStringLiteral("numpadKey_1")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return numpad->hasFocus(); }));
    QTest::keyClick(numpad, Qt::Key_2);
    QTest::keyClick(numpad, Qt::Key_Backspace, Qt::NoModifier, 100); // a person's pace, not a scanner's
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(numpad->entry(), QStringLiteral("1"));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().quantity, 2);
}

// The ticket changes while the PIN is typed (another station, a tablet): the line the cashier
// chose is the one removed, wherever it now sits; one whose quantity changed is left alone.
TEST_F(SalesScreenKeysTest, ARemovalAllowedByPinActsOnTheChosenLineAsItWas)
{
    begin(QStringLiteral("2580"));
    const Product bread = storedLike(milk, QStringLiteral("Pain complet"), QStringLiteral("PAIN"), QStringLiteral("6110000000086"));
    ASSERT_TRUE(cart().addProduct(phone, 1));
    ASSERT_TRUE(cart().addProduct(milk, 1));
    ASSERT_TRUE(cart().addProduct(bread, 1));
    cart().selectItem(1);
    onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        cart().removeItem(0); // the line above goes meanwhile: the milk now sits first
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    focusScreen();
    key(Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_EQ(cart().items().first().product.label, QStringLiteral("Pain complet"));

    cart().selectItem(0);
    onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        cart().setItemQuantity(0, 3);
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    focusScreen();
    key(Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return barText(screen) == QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié."); }));
    picture(QStringLiteral("sales_screen_line_changed_meanwhile.png"));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().quantity, 3);
}

TEST_F(SalesScreenKeysTest, FunctionKeysDoNothingWhileADialogCoversTheScreen)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(milk, 1));
    bool sawPayment = true;
    onModal<PosDialogShell>([&](PosDialogShell* d) {
        QTest::keyClick(named(screen, QStringLiteral("salesWorkingContent")), Qt::Key_F12);
        QApplication::processEvents();
        sawPayment = visibleWindow<PaymentDialog>() != nullptr;
        d->reject();
    });
    PosDialogShell dialog({QStringLiteral("Un dialogue"), QString(), QStringLiteral("info"), QColor(), 400, std::nullopt, true}, view.get());
    dialog.exec();
    EXPECT_FALSE(sawPayment);
}

// A till busy for a moment hands the keys pressed meanwhile over together: a second F12 (or an
// F3 after it) finds the payment already opened by the first and opens nothing over it.
TEST_F(SalesScreenKeysTest, KeysHandedOverTogetherOpenOneDialogNotOneOverAnother)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(milk, 1));
    focusScreen();
    QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
    QTest::keyClick(content, Qt::Key_F12);
    QTest::keyClick(content, Qt::Key_F12);
    QTest::keyClick(content, Qt::Key_F3);
    ASSERT_TRUE(waitFor([] { return visibleWindow<PaymentDialog>() != nullptr; }));
    // The three keys' actions were queued together: all have run once the first is on screen.
    QApplication::processEvents();
    int payments = 0;
    bool parkedList = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        payments += qobject_cast<PaymentDialog*>(w) && w->isVisible() ? 1 : 0;
        parkedList = parkedList || (qobject_cast<ParkedOrdersDialog*>(w) && w->isVisible());
    }
    EXPECT_EQ(payments, 1);
    EXPECT_FALSE(parkedList);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
}

TEST_F(SalesScreenKeysTest, CheckoutWithoutAShiftOpensTheCashSessionFirstAndStopsWhenNoneIsOpened)
{
    begin(QStringLiteral("4826"), false);
    // The start-of-day prompt comes first; the cashier leaves it.
    ASSERT_TRUE(waitFor([] { return visibleWindow<ShiftDialog>() != nullptr; }));
    // The prompt itself cannot be dismissed; it is closed here as a change of operator would.
    visibleWindow<ShiftDialog>()->done(QDialog::Rejected);
    ASSERT_TRUE(waitFor([] { return visibleWindow<ShiftDialog>() == nullptr; }));

    ASSERT_TRUE(cart().addProduct(milk, 1));
    focusScreen();
    key(Qt::Key_F12);
    ASSERT_TRUE(waitFor([] { return visibleWindow<ShiftDialog>() != nullptr; }));
    EXPECT_FALSE(visibleWindow<ShiftDialog>()->startOfDay());
    visibleWindow<ShiftDialog>()->reject();
    ASSERT_TRUE(waitFor([] { return visibleWindow<ShiftDialog>() == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(visibleWindow<PaymentDialog>(), nullptr);

    // With a shift opened meanwhile, the payment follows.
    focusScreen();
    key(Qt::Key_F12);
    ASSERT_TRUE(waitFor([] { return visibleWindow<ShiftDialog>() != nullptr; }));
    holders().shift().openShift(QStringLiteral("Samira"), 200);
    visibleWindow<ShiftDialog>()->accept();
    ASSERT_TRUE(waitFor([] { return visibleWindow<PaymentDialog>() != nullptr; }));
    visibleWindow<PaymentDialog>()->reject();
}

TEST_F(SalesScreenKeysTest, ClosingATicketThatHoldsLinesIsAnAuthorisedAndJournaledVoid)
{
    begin(QStringLiteral("2580"));
    cart().addNewTab();
    ASSERT_TRUE(cart().addProduct(milk, 3));
    ASSERT_EQ(cart().tabs().size(), 2);
    auto closeCross = [&] { return named<QToolButton>(screen, QStringLiteral("ticketChipClose")); };
    ASSERT_TRUE(waitFor([&] { return closeCross() != nullptr; }));

    // Refused: the ticket stays.
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { d->reject(); });
    QTest::mouseClick(closeCross(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(cart().tabs().size(), 2);
    EXPECT_TRUE(audit(QStringLiteral("void_order")).isEmpty());

    // The manager types the PIN: the journal names him as the one who authorised.
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); });
    QTest::mouseClick(closeCross(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return cart().tabs().size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return audit(QStringLiteral("void_order")).size() == 1; }));
    const AuditLogEntry entry = audit(QStringLiteral("void_order")).first();
    EXPECT_EQ(entry.authorized_by, QStringLiteral("Karim"));
    EXPECT_EQ(entry.user_name, QStringLiteral("Sara"));
    EXPECT_EQ(entry.user_role, QStringLiteral("cashier"));
    EXPECT_NEAR(*entry.amount, 22.5, 1e-9);
    // One ticket left: no cross.
    ASSERT_TRUE(waitFor([&] { return closeCross() == nullptr; }));
}

TEST_F(SalesScreenKeysTest, CheckoutAsksTheImeisOfEachPhoneLineAndACancelStopsBeforeThePayment)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(phone, 2));
    Product second = phone;
    second.label = QStringLiteral("iPhone 15 256Go");
    second.barcode = QStringLiteral("0194253409999");
    second = *people.db->catalog().getProductById(upsert(second));
    ASSERT_TRUE(cart().addProduct(second, 1));
    const QString a = imei(QStringLiteral("35693803564380"));
    const QString b = imei(QStringLiteral("49015420323751"));
    QList<int> slotCounts;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        slotCounts << d->slotCount();
        // A duplicate first: the later slot is refused.
        d->slotField(0)->setText(a);
        d->slotField(1)->setText(a);
        d->_submitImei();
        EXPECT_EQ(d->slotError(1), QStringLiteral("Cet IMEI est déjà dans le panier"));
        EXPECT_EQ(d->errorMessage(), QStringLiteral("Cet IMEI est déjà dans le panier"));
        pictureOf(d, QStringLiteral("imei_dialog_duplicate.png"));
        // Dashes between the groups are accepted and dropped.
        d->slotField(1)->setText(b.left(2) + QStringLiteral("-") + b.mid(2, 6) + QStringLiteral("-") + b.mid(8));
        d->_submitImei();
        onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* next) {
            slotCounts << next->slotCount();
            QTest::mouseClick(named<QPushButton>(next, QStringLiteral("imeiCancel")), Qt::LeftButton);
        });
    });
    focusScreen();
    key(Qt::Key_F12);
    ASSERT_TRUE(waitFor([&] { return slotCounts.size() == 2 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(slotCounts, (QList<int>{2, 1}));
    EXPECT_EQ(cart().items().at(0).effectiveSerialNumbers(), (QStringList{a, b}));
    EXPECT_TRUE(cart().items().at(1).effectiveSerialNumbers().isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(visibleWindow<PaymentDialog>(), nullptr);
}

// The IMEI slot asks for a numeric keyboard and the line's serial field names no search: both
// still take a scan typed into them while they have the focus.
TEST_F(SalesScreenKeysTest, AScanIsTakenByTheFocusedImeiSlotAndByTheLineSerialField)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(phone, 1));
    const QString a = imei(QStringLiteral("35693803564380"));
    const QString b = imei(QStringLiteral("49015420323751"));
    bool slotFocused = false;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        slotFocused = waitFor([d] { return QApplication::focusWidget() == d->slotField(0); }, 3000);
        scan(a);
        if (!waitFor([d] { return !d->isVisible(); }, 3000))
            d->reject();
    });
    const std::optional<QStringList> captured = ScanPhoneImeiDialog::showMulti(screen, cart(), phone, 1, {}, {});
    EXPECT_TRUE(slotFocused);
    EXPECT_EQ(captured, std::optional<QStringList>(QStringList{a}));

    bool serialFocused = false;
    QString serialShown;
    onModal<ItemDetailsDialog>([&](ItemDetailsDialog* d) {
        auto* serial = named<QLineEdit>(d, QStringLiteral("itemDetailsSerial"));
        serialFocused = waitFor([serial] { return QApplication::focusWidget() == serial; }, 3000);
        scan(b);
        serialShown = serial->text();
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("itemDetailsApply")), Qt::LeftButton);
        if (!waitFor([d] { return !d->isVisible(); }, 3000))
            d->reject();
    });
    ItemDetailsDialog::openForLine(screen, 0);
    EXPECT_TRUE(serialFocused);
    EXPECT_EQ(serialShown, b);
    EXPECT_EQ(cart().items().first().serialNumber(), std::optional<QString>(b));
    // The scan was the line's serial, not an article for the screen to look up afterwards.
    EXPECT_EQ(screen->queuedScanCount(), 0);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(cart().items().size(), 1);
}

// The details stay open a while: a line above that goes meanwhile does not send the note to the
// line now in its place, and a line that goes itself takes nothing with it.
TEST_F(SalesScreenKeysTest, TheLineDetailsSaveOnTheLineTheyWereOpenedOn)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(phone, 1));
    ASSERT_TRUE(cart().addProduct(milk, 1));
    ASSERT_TRUE(cart().addProduct(storedLike(milk, QStringLiteral("Pain complet"), QStringLiteral("PAIN"), QStringLiteral("6110000000086")), 1));
    const auto noteWhile = [&](const std::function<void()>& meanwhile) {
        onModal<ItemDetailsDialog>([&](ItemDetailsDialog* d) {
            meanwhile();
            named<QLineEdit>(d, QStringLiteral("itemDetailsNote"))->setText(QStringLiteral("Sans lactose"));
            QTest::mouseClick(named<QPushButton>(d, QStringLiteral("itemDetailsApply")), Qt::LeftButton);
            if (!waitFor([d] { return !d->isVisible(); }, 3000))
                d->reject();
        });
        ItemDetailsDialog::openForLine(screen, 1);
    };
    noteWhile([&] { cart().removeItem(0); });
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_EQ(cart().items().at(0).note, std::optional<QString>(QStringLiteral("Sans lactose")));
    EXPECT_FALSE(cart().items().at(1).note.has_value());

    noteWhile([&] { cart().removeItem(1); });
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.label, milk.label);
}

// The line details dialog is the same from F4 and from the standard layout's tile; both store
// on the line that was selected.
TEST_F(SalesScreenKeysTest, F4AndTheStandardLayoutsDetailsTileOpenTheSelectedLinesDetails)
{
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("standard"));
    begin(QStringLiteral("4826"));
    ASSERT_EQ(screen->workspace(), SalesScreen::Workspace::standard);
    ASSERT_TRUE(cart().addProduct(milk, 1));
    ASSERT_TRUE(cart().addProduct(phone, 1));
    cart().selectItem(0);
    int shown = 0;
    const auto noteInDialog = [&](const QString& note) {
        onModal<ItemDetailsDialog>([&, note](ItemDetailsDialog* d) {
            ++shown;
            EXPECT_EQ(named<QLabel>(d, QStringLiteral("itemDetailsLabel"))->text(), milk.label);
            named<QLineEdit>(d, QStringLiteral("itemDetailsNote"))->setText(note);
            QTest::mouseClick(named<QPushButton>(d, QStringLiteral("itemDetailsApply")), Qt::LeftButton);
            if (!waitFor([d] { return !d->isVisible(); }, 3000))
                d->reject();
        });
    };

    noteInDialog(QStringLiteral("Sans lactose"));
    focusScreen();
    key(Qt::Key_F4);
    ASSERT_TRUE(waitFor([&] { return shown == 1 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(cart().items().at(0).note, std::optional<QString>(QStringLiteral("Sans lactose")));

    noteInDialog(QStringLiteral("Date courte"));
    auto* tile = named<QWidget>(screen, QStringLiteral("standardOrderShortcutDetails"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    ASSERT_TRUE(waitFor([&] { return shown == 2 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(cart().items().at(0).note, std::optional<QString>(QStringLiteral("Date courte")));
    EXPECT_FALSE(cart().items().at(1).note.has_value());
}

// A ticket reference pasted into the standard layout's search goes to the refunds, and says so
// where this station has no refund screen.
TEST_F(SalesScreenKeysTest, ATicketReferenceInTheStandardSearchOpensTheRefundsOrSaysThereAreNone)
{
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("standard"));
    begin(QStringLiteral("4826"));
    ASSERT_EQ(screen->workspace(), SalesScreen::Workspace::standard);
    auto* search = named<QLineEdit>(screen, QStringLiteral("standardOrderSearchField"));
    ASSERT_NE(search, nullptr);
    // A station without the refund screen says so.
    SalesScreenOpeners::current().refund = nullptr;
    search->setText(QStringLiteral("TK-2026-000123"));
    ASSERT_TRUE(waitFor([&] {
        FloatingNotice* notice = FloatingNotice::current(screen);
        return notice && notice->isVisible() && notice->text() == QStringLiteral("Écran non disponible sur ce poste.");
    }));

    std::optional<QString> asked;
    SalesScreenOpeners::current().refund = [&](QWidget*, const std::optional<SaleOrder>&, const std::optional<QString>& ref) { asked = ref; };
    search->setText(QStringLiteral("TK-2026-000124"));
    ASSERT_TRUE(waitFor([&] { return asked.has_value(); }));
    EXPECT_EQ(*asked, QStringLiteral("TK-2026-000124"));
    EXPECT_TRUE(cart().items().isEmpty());
}

TEST_F(SalesScreenKeysTest, ASkippedImeiIsJournaledUnderTheSupervisorWhoTypedThePin)
{
    begin(QStringLiteral("2580"));
    ASSERT_TRUE(cart().addProduct(phone, 1));
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        onModal<PosDialogShell>([&](PosDialogShell* reason) {
            EXPECT_EQ(reason->objectName(), QStringLiteral("imeiSkipReasonDialog"));
            auto* field = named<QLineEdit>(reason, QStringLiteral("imeiSkipReason"));
            QTest::keyClick(field, Qt::Key_Return); // blank: refused
            EXPECT_EQ(named<QLabel>(reason, QStringLiteral("imeiSkipReasonError"))->text(), QStringLiteral("Veuillez saisir un motif obligatoire."));
            QTest::keyClicks(field, QStringLiteral("Étiquette illisible"));
            onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* pin) { QTest::keyClicks(pin, QStringLiteral("4815")); });
            QTest::keyClick(field, Qt::Key_Return);
        }, nullptr, 5000, QStringLiteral("imeiSkipReasonDialog"));
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("imeiSkip")), Qt::LeftButton);
    });
    focusScreen();
    key(Qt::Key_F12);
    ASSERT_TRUE(waitFor([] { return visibleWindow<PaymentDialog>() != nullptr; }, 8000));
    visibleWindow<PaymentDialog>()->reject();
    ASSERT_TRUE(waitFor([&] { return audit(QStringLiteral("imei_skip")).size() == 1; }));
    const AuditLogEntry entry = audit(QStringLiteral("imei_skip")).first();
    EXPECT_EQ(entry.authorized_by, QStringLiteral("Karim"));
    EXPECT_EQ(entry.user_name, QStringLiteral("Sara"));
    EXPECT_NEAR(*entry.amount, 1200, 1e-9);
    EXPECT_EQ(entry.details, QStringLiteral("Skip IMEI autorisé pour iPhone 15 128Go (×1) — Motif : Étiquette illisible"));
}

// A scan while the skip's PIN is asked fills nothing: the skip granted then is the article it
// was asked for, and the next phone still asks its own IMEI.
TEST_F(SalesScreenKeysTest, AScanDuringTheSkipsPinNeitherFillsThePhoneNorPassesTheNextOne)
{
    begin(QStringLiteral("2580"));
    Product second = phone;
    second.label = QStringLiteral("iPhone 15 256Go");
    second.barcode = QStringLiteral("0194253409999");
    second = *people.db->catalog().getProductById(upsert(second));
    ASSERT_TRUE(cart().addProduct(phone, 1));
    ASSERT_TRUE(cart().addProduct(second, 1));
    const QString a = imei(QStringLiteral("35693803564380"));
    const QString b = imei(QStringLiteral("49015420323751"));
    bool askedNext = false;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        onModal<PosDialogShell>([&](PosDialogShell* reason) {
            QTest::keyClicks(named<QLineEdit>(reason, QStringLiteral("imeiSkipReason")), QStringLiteral("Carton ouvert"));
            onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* pin) {
                BarcodeScannerService::instance().onBarcodeScanned()(a);
                QTest::keyClicks(pin, QStringLiteral("4815"));
            });
            QTest::keyClick(named<QLineEdit>(reason, QStringLiteral("imeiSkipReason")), Qt::Key_Return);
        }, nullptr, 5000, QStringLiteral("imeiSkipReasonDialog"));
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("imeiSkip")), Qt::LeftButton);
        askedNext = d->isVisible() && d->slotField(0)->text().isEmpty();
        if (!askedNext)
            return;
        d->slotField(0)->setText(b);
        d->_submitImei();
    });
    EXPECT_TRUE(ScanPhoneImeiDialog::showList(screen, cart(), cart().items()));
    EXPECT_TRUE(askedNext);
    EXPECT_TRUE(cart().items().at(0).effectiveSerialNumbers().isEmpty());
    EXPECT_EQ(cart().items().at(1).effectiveSerialNumbers(), QStringList{b});
    ASSERT_EQ(audit(QStringLiteral("imei_skip")).size(), 1);
    EXPECT_EQ(audit(QStringLiteral("imei_skip")).first().details,
        QStringLiteral("Skip IMEI autorisé pour iPhone 15 128Go (×1) — Motif : Carton ouvert"));
}

TEST_F(SalesScreenKeysTest, ReprintAndRepeatWithoutAnySaleSayThereIsNothing)
{
    begin(QStringLiteral("4826"));
    focusScreen();
    key(Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return !barText(screen).isEmpty(); }));
    EXPECT_EQ(barText(screen), QStringLiteral("Aucun ticket récent à réimprimer."));
    EXPECT_EQ(screen->messageBar()->outcome(), AppTheme::Outcome::warning);
    screen->_repeatLastOrder();
    EXPECT_EQ(barText(screen), QStringLiteral("Aucune commande récente à répéter."));
}

TEST_F(SalesScreenKeysTest, TheDrawerSwitchedOffInTheSettingsSaysSoAndJournalsNothing)
{
    setting(QStringLiteral("cash_drawer_enabled"), false);
    begin(QStringLiteral("4826"));
    ASSERT_FALSE(settings->cashDrawerEnabled());
    ASSERT_FALSE(PrinterService::instance().settings().cashDrawerEnabled);
    focusScreen();
    key(Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return !barText(screen).isEmpty(); }));
    EXPECT_EQ(barText(screen), QStringLiteral("Tiroir : Tiroir-caisse désactivé dans les paramètres."));
    EXPECT_TRUE(audit(QStringLiteral("drawer_open")).isEmpty());
}

// Opening the drawer without a sale leaves its trace in the audit trail, with who opened it.
TEST_F(SalesScreenKeysTest, TheDrawerOpenedWithoutASaleIsJournalled)
{
    setting(QStringLiteral("cash_drawer_enabled"), true);
    begin(QStringLiteral("4826"));
    focusScreen();
    key(Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return !audit(QStringLiteral("drawer_open")).isEmpty(); }));
    const QList<AuditLogEntry> entries = audit(QStringLiteral("drawer_open"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].details, QStringLiteral("Ouverture manuelle du tiroir-caisse sans vente"));
    EXPECT_EQ(entries[0].user_name, QStringLiteral("Samira"));
    EXPECT_TRUE(entries[0].authorized_by.value_or(QString()).isEmpty());
}

// A cashier without the right opens the drawer under a manager's PIN: the journal names the
// cashier who had the drawer before her, and the manager who allowed it.
TEST_F(SalesScreenKeysTest, TheDrawerOpenedUnderASupervisorsPinIsJournalledUnderTheCashier)
{
    setting(QStringLiteral("cash_drawer_enabled"), true);
    begin(QStringLiteral("2580"));
    focusScreen();
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); });
    key(Qt::Key_F9);
    ASSERT_TRUE(waitFor([&] { return !audit(QStringLiteral("drawer_open")).isEmpty(); }));
    const QList<AuditLogEntry> entries = audit(QStringLiteral("drawer_open"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].user_name, QStringLiteral("Sara"));
    EXPECT_EQ(entries[0].authorized_by.value_or(QString()), QStringLiteral("Karim"));
}

TEST_F(SalesScreenKeysTest, ACashierWithoutRightsSeesTheShortToolsMenu)
{
    begin(QStringLiteral("2580"));
    auto* bar = screen->findChild<RetailTopBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList values;
    for (const ToolsMenuEntry& e : bar->toolsEntries())
        values << (e.value.isEmpty() ? QStringLiteral("|") : e.value);
    EXPECT_EQ(values, (QStringList{QStringLiteral("reprint_last"), QStringLiteral("repeat_last"), QStringLiteral("article_divers"),
                                   QStringLiteral("price_check"), QStringLiteral("|"), QStringLiteral("numpad"), QStringLiteral("keyboard"),
                                   QStringLiteral("|"), QStringLiteral("theme"), QStringLiteral("|"), QStringLiteral("switch_user")}));
    EXPECT_TRUE(named<QPushButton>(screen, QStringLiteral("toolsMenuButton"))->property("attentionDot").toString().isEmpty());
}

TEST_F(SalesScreenKeysTest, F2ParksTheTicketAndF3OpensTheParkedList)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(milk, 2));
    focusScreen();
    key(Qt::Key_F2);
    ASSERT_TRUE(waitFor([&] { return people.db->sales().getParkedOrders().size() == 1; }));
    EXPECT_EQ(people.db->sales().getParkedOrders().first().value(QStringLiteral("name")).toString(), QStringLiteral("Ticket rapide"));
    EXPECT_TRUE(cart().items().isEmpty());
    focusScreen();
    key(Qt::Key_F3);
    ASSERT_TRUE(waitFor([] { return visibleWindow<ParkedOrdersDialog>() != nullptr; }));
    visibleWindow<ParkedOrdersDialog>()->reject();
}

TEST_F(SalesScreenKeysTest, F2ParksNothingWhenTheTicketChangedUnderTheSupervisorsQuestion)
{
    for (PosUser user : people.db->people().getUsers())
        if (user.name == QStringLiteral("Sara")) {
            user.permissions.parkOrder = false;
            people.db->people().updateUser(user);
        }
    people.auth->reloadUsers();
    begin(QStringLiteral("2580"));
    ASSERT_TRUE(cart().addProduct(milk, 2));
    cart().addNewTab();
    ASSERT_TRUE(cart().addProduct(milk, 5));
    cart().selectTab(0);
    const QString shown = cart().activeTab().id;
    onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        // Another station's change moves the till onto the other ticket meanwhile.
        cart().selectTab(1);
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    focusScreen();
    key(Qt::Key_F2);
    ASSERT_TRUE(waitFor([] { return visibleWindow<SupervisorAuthDialog>() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return barText(screen) == QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié."); }));
    // The login's greeting, still up, does not cover the message.
    for (const QLabel* notice : screen->window()->findChildren<QLabel*>(QStringLiteral("floatingNotice"), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
    picture(QStringLiteral("sales_screen_f2_ticket_changed.png"));
    EXPECT_TRUE(people.db->sales().getParkedOrders().isEmpty());
    ASSERT_EQ(cart().tabs().size(), 2);
    EXPECT_EQ(cart().tabs().at(0).id, shown);
    EXPECT_DOUBLE_EQ(cart().tabs().at(1).items.first().quantity, 5);
}

TEST_F(SalesScreenKeysTest, BelowTheKitchenQuantityTheMinusKeyAsksAndTheVoidLogNamesWhoAuthorised)
{
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    begin(QStringLiteral("2580"));
    // The kitchen prints run in the background; the test ends once both have answered.
    LogCapture log;
    ASSERT_TRUE(cart().addHospitalityProduct(milk, std::nullopt, {}, QString(), 3));
    try {
        cart().dispatchCurrentTabToKitchen(false, QStringLiteral("Sara"));
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    ASSERT_NEAR(cart().items().first().sentToKitchenQty, 3, 1e-9);
    // 3 sent: the first "-" already falls below the kitchen quantity and asks.
    QString title;
    onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        title = d->findChild<QLabel*>(QStringLiteral("titleLabel"))->text();
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    focusScreen();
    key(Qt::Key_Minus);
    ASSERT_TRUE(waitFor([&] { return cart().items().first().quantity == 2; }));
    EXPECT_EQ(title, QStringLiteral("RÉDUCTION APRÈS ENVOI CUISINE"));
    const QList<QVariantMap> voids = people.db->hospitality().getHospitalityVoidLogs(QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1));
    ASSERT_FALSE(voids.isEmpty());
    EXPECT_EQ(voids.first().value(QStringLiteral("operator_name")).toString(), QStringLiteral("Karim"));
    EXPECT_EQ(voids.first().value(QStringLiteral("reason")).toString(), QStringLiteral("Modification quantité via clavier (-)"));
    EXPECT_TRUE(waitFor([&] {
        return log.joined().contains(QStringLiteral("Kitchen station print")) && log.joined().contains(QStringLiteral("kitchen void ticket"));
    }, 10000));
}

TEST_F(SalesScreenKeysTest, TheListModeWritesEachStepOntoItsLineAndRefusesBadOrSoldImeis)
{
    begin(QStringLiteral("4826"));
    ASSERT_TRUE(cart().addProduct(phone, 1));
    Product second = phone;
    second.label = QStringLiteral("Galaxy S24");
    second.barcode = QStringLiteral("8806095000001");
    second = *people.db->catalog().getProductById(upsert(second));
    ASSERT_TRUE(cart().addProduct(second, 1));
    const QString first = imei(QStringLiteral("35693803564380"));
    bool result = false;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        EXPECT_EQ(d->slotCount(), 1);
        d->slotField(0)->setText(QStringLiteral("ABCDEF"));
        d->_submitImei();
        EXPECT_EQ(d->errorMessage(), QStringLiteral("IMEI invalide (15 chiffres + clé Luhn requise)"));
        d->slotField(0)->clear();
        d->_submitImei();
        EXPECT_EQ(d->errorMessage(), QStringLiteral("Veuillez scanner ou saisir le code IMEI."));
        // A scan fills the active slot and validates: the first line is written, the second step opens.
        scan(first);
        EXPECT_TRUE(waitFor([d] { return d->currentStep() == 1; }));
        d->slotField(0)->setText(first);
        d->_submitImei();
        EXPECT_EQ(d->errorMessage(), QStringLiteral("Cet IMEI est déjà dans le panier"));
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("imeiCancel")), Qt::LeftButton);
    });
    result = ScanPhoneImeiDialog::showList(screen, cart(), cart().pendingPhoneItemsWithoutImei());
    EXPECT_FALSE(result);
    EXPECT_EQ(cart().items().at(0).effectiveSerialNumbers(), QStringList{first});
    EXPECT_TRUE(cart().items().at(1).effectiveSerialNumbers().isEmpty());
}

TEST_F(SalesScreenKeysTest, RepeatingTheLastOrderSkipsServicesAndEightySixArticles)
{
    begin(QStringLiteral("4826"));
    Product dish = storedLike(milk, QStringLiteral("Tajine"), QStringLiteral("TAJ-1"), QStringLiteral("6110000000079"));
    Product service = milk;
    service.id = -200123;
    service.label = QStringLiteral("Livraison");
    service.ref = QStringLiteral("LIV");
    service.isService = 1;
    SaleOrder sale;
    sale.id = QStringLiteral("sale-last");
    sale.localRef = QStringLiteral("TK-2026-000001");
    sale.createdAt = QDateTime::currentDateTime();
    sale.items = {CartItem(milk, 2), CartItem(dish, 1), CartItem(service, 1)};
    sale.totalTtc = 2 * 7.5 + dish.priceTtc + service.priceTtc;
    sale.amountPaid = sale.totalTtc;
    sale.cashAmount = sale.totalTtc;
    ASSERT_TRUE(people.db->sales().insertSaleAtomic(sale, false));
    // Since the sale, the dish is out of stock in the kitchen.
    dish.is86 = true;
    upsert(dish);
    holders().catalog().loadCatalog(true);
    ASSERT_TRUE(waitFor([&] {
        for (const Product& p : holders().catalog().products())
            if (p.id == dish.id)
                return p.is86;
        return false;
    }));
    screen->_repeatLastOrder();
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().product.id, milk.id);
    EXPECT_EQ(cart().items().first().quantity, 2);
    EXPECT_EQ(barText(screen), QStringLiteral("Dernière commande répétée (1 article ajouté)."));
}
