#include "sales_screen_erp_station.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>

#include "../../core/sync/fake_erp_server.h"
#include "../../providers/cart_test_support.h"
#include "core/sync/dolibarr_rest_client.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/catalog_provider.h"
#include "utils/ean_barcode_helper.h"
#include "views/auth/left_to_right_text.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/management/create_product_dialog.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/shifts/shift_dialog.h"
#include "views/widgets/numpad.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/standard_order_view.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/variant_matrix_picker_dialog.h"
#include "views/widgets/quick_cash_desk_dialogs.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"

namespace {

QString ean13(const QString& twelve)
{
    return twelve + QString::number(EanBarcodeHelper::calculateCheckDigit(twelve));
}

} // namespace

class SalesScreenScanTest : public SalesScreenTest {
protected:
    SalesScreen* screen = nullptr;

    void SetUp() override
    {
        SalesScreenTest::SetUp();
        openShift();
        screen = start();
        ASSERT_NE(screen, nullptr);
    }

    bool routed() { return waitFor([this] { return screen->queuedScanCount() == 0 && QApplication::activeModalWidget() == nullptr; }); }

    // The payment dialog once it is on screen; none when it does not come.
    PaymentDialog* shownPayment()
    {
        PaymentDialog* payment = nullptr;
        waitFor([&] { return (payment = visibleWindow<PaymentDialog>()) != nullptr; });
        return payment;
    }

    // A rule taking `amount` off every article from 08:00 to 20:00, running at the cart's clock,
    // set at midday.
    void runAmountOffRule(const QString& id, const QString& name, double amount)
    {
        PricingRule rule;
        rule.id = id;
        rule.name = name;
        rule.discountType = QStringLiteral("fixed_amount");
        rule.discountValue = amount;
        rule.targetScope = QStringLiteral("all");
        rule.weekdays = {};
        rule.startTime = QStringLiteral("08:00");
        rule.endTime = QStringLiteral("20:00");
        people.db->hospitality().savePricingRule(rule);
        CartProviderTestAccess::setClock(cart(), [] { return QDateTime(QDate(2026, 12, 29), QTime(12, 0)); });
        cart().refreshActivePricingRules();
        ASSERT_EQ(cart().activePricingRules().size(), 1);
    }

    // Water sold by the bottle (6,00) and by the pack of six (30,00), each under its own code.
    static Product waterPack(double stock)
    {
        Product pack;
        pack.ref = QStringLiteral("EAU-6");
        pack.label = QStringLiteral("Eau Sidi Ali 1.5L");
        pack.barcode = QStringLiteral("6111000000017");
        pack.packBarcode = QStringLiteral("6111000000024");
        pack.packQty = 6;
        pack.packPriceTtc = 30;
        pack.priceTtc = 6;
        pack.vatRate = 20;
        pack.stockReel = stock;
        return pack;
    }
};

TEST_F(SalesScreenScanTest, AProductBarcodeAddsOneUnitAndSaysSo)
{
    addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5);
    scan(QStringLiteral("6111245590012"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_EQ(cart().items().first().quantity, 1);
    EXPECT_EQ(barText(screen), QStringLiteral("Lait Centrale 1L ajouté au panier"));
    EXPECT_EQ(screen->messageBar()->outcome(), AppTheme::Outcome::success);
    picture(QStringLiteral("sales_screen_scan_added_bar.png"));

    // Scanned again: the same line, one more unit.
    scan(QStringLiteral("6111245590012"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1 && cart().items().first().quantity == 2; }));
}

TEST_F(SalesScreenScanTest, AScanThatArrivesWhileADialogIsOpenIsAddedOnceItCloses)
{
    addProduct(QStringLiteral("Café Dubois 250g"), QStringLiteral("6118000123459"), 32);
    bool scannedWhileOpen = false;
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        scan(QStringLiteral("6118000123459"));
        QApplication::processEvents();
        scannedWhileOpen = cart().items().isEmpty() && screen->queuedScanCount() == 1;
        dialog->reject();
    });
    PosDialogShell dialog({QStringLiteral("Un dialogue"), QString(), QStringLiteral("info"), QColor(), 400, std::nullopt, true},
                          view.get());
    dialog.exec();
    EXPECT_TRUE(scannedWhileOpen);
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_EQ(cart().items().first().product.label, QStringLiteral("Café Dubois 250g"));
}

// A back-office window opened over the till listens to no scan: a code scanned (or a reference
// typed quickly) into its search or inventory field is that field's, Enter included, and never
// comes back to the ticket once the window closes.
TEST_F(SalesScreenScanTest, AScanIntoTheSearchFieldOfAWindowThatListensToNoScanStaysThatFields)
{
    addProduct(QStringLiteral("Café Dubois 250g"), QStringLiteral("6118000123459"), 32);
    QStringList submitted;
    bool fieldKeptTheCode = false;
    onModal<QDialog>([&](QDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        QApplication::setActiveWindow(dialog);
        field->setFocus();
        if (!waitFor([&] { return field->hasFocus(); }))
            return dialog->reject();
        scan(QStringLiteral("6118000123459"));
        // A reference typed by hand, its keys 120 ms apart, ends with Enter too.
        const auto typed = [&](int qtKey, const QString& text) {
            clock += 120;
            QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
            QCoreApplication::sendEvent(dialog->windowHandle(), &press);
            QCoreApplication::sendEvent(dialog->windowHandle(), &release);
        };
        for (QChar ch : QStringLiteral("LED9"))
            typed(ch.isDigit() ? Qt::Key_0 + ch.digitValue() : int(ch.unicode()), QString(ch));
        typed(Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
        fieldKeptTheCode = screen->queuedScanCount() == 0;
        dialog->reject();
    }, nullptr, 5000, QStringLiteral("inventory"));
    QDialog inventory(view.get());
    inventory.setObjectName(QStringLiteral("inventory"));
    auto* field = new QLineEdit(&inventory);
    field->setPlaceholderText(QStringLiteral("Bipez un code-barres (+1)..."));
    QObject::connect(field, &QLineEdit::returnPressed, &inventory, [&] {
        submitted << field->text();
        field->clear();
    });
    inventory.exec();
    EXPECT_EQ(submitted, QStringList({QStringLiteral("6118000123459"), QStringLiteral("LED9")}));
    EXPECT_TRUE(fieldKeptTheCode);
    ASSERT_TRUE(routed());
    QApplication::processEvents();
    EXPECT_TRUE(cart().items().isEmpty());
}

// A store voucher handed over at the checkout is scanned into its field, as the pane invites:
// it is looked up at once, and never reaches the ticket as an article once the payment closes.
TEST_F(SalesScreenScanTest, AStoreVoucherScannedAtTheCheckoutIsLookedUpAndNeverSold)
{
    addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5);
    scan(QStringLiteral("6111245590012"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    // The payment dialog looks vouchers up in the process's database.
    const StoreVoucher voucher = PosDatabase::instance().sales().createStoreVoucher(20, QStringLiteral("Admin"), 0, std::nullopt, QString(), std::nullopt);
    press(Qt::Key_F12);
    PaymentDialog* payment = shownPayment();
    ASSERT_NE(payment, nullptr);
    const QPointer<PaymentDialog> open(payment);
    const auto closing = qScopeGuard([&] {
        if (open && open->isVisible())
            open->reject();
    });
    payment->findChild<QPushButton*>(QStringLiteral("methodButton_voucher"))->click();
    auto* code = payment->findChild<QLineEdit*>(QStringLiteral("voucherCodeField"));
    ASSERT_NE(code, nullptr);
    QTest::mouseClick(code, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return code->hasFocus(); }));
    scan(voucher.code);
    EXPECT_TRUE(waitFor([&] { return payment->state().validatedVoucher && payment->state().validatedVoucher->code == voucher.code; }))
        << payment->state().voucherError.value_or(QString()).toStdString();
    EXPECT_EQ(code->text(), voucher.code);
    payment->reject();
    ASSERT_TRUE(routed());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().quantity, 1);
}

// A scan held under a dialog that ends its ticket (the payment, which empties the ticket and
// keeps its id) is not the next customer's first article: it is given up, and said so.
TEST_F(SalesScreenScanTest, AScanHeldUnderADialogThatEndedItsTicketIsGivenUp)
{
    addProduct(QStringLiteral("Café Dubois 250g"), QStringLiteral("6118000123459"), 32);
    addProduct(QStringLiteral("Thé vert 200g"), QStringLiteral("6118000123466"), 18);
    scan(QStringLiteral("6118000123459"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        scan(QStringLiteral("6118000123466"));
        QApplication::processEvents();
        cart().clearCart();
        dialog->accept();
    });
    PosDialogShell dialog({QStringLiteral("Encaissement"), QString(), QStringLiteral("info"), QColor(), 400, std::nullopt, true},
                          view.get());
    dialog.exec();
    ASSERT_TRUE(waitFor([&] { return screen->queuedScanCount() == 0; }));
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_EQ(barText(screen), QStringLiteral("Scan « 6118000123466 » abandonné : le ticket a changé. Scannez à nouveau."));
}

// The first ticket of a counter takes an id of its own at its first save, under the dialog: the
// scan held for it is still its own.
TEST_F(SalesScreenTest, AScanHeldWhileTheFirstTicketTakesItsOwnIdIsAddedToIt)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    addProduct(QStringLiteral("Café Dubois 250g"), QStringLiteral("6118000123459"), 32);
    const qint64 tea = addProduct(QStringLiteral("Thé vert 200g"), QStringLiteral("6118000123466"), 18);
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(cart().activeTab().id, QStringLiteral("1"));
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        screen->_onBarcodeScanned(QStringLiteral("6118000123459"));
        QApplication::processEvents();
        ASSERT_TRUE(cart().addHospitalityProduct(*people.db->catalog().getProductById(tea)));
        dialog->accept();
    });
    PosDialogShell dialog({QStringLiteral("Options"), QString(), QStringLiteral("info"), QColor(), 400, std::nullopt, true}, view.get());
    dialog.exec();
    EXPECT_NE(cart().activeTab().id, QStringLiteral("1"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 2; }));
    EXPECT_EQ(cart().items().at(1).product.label, QStringLiteral("Café Dubois 250g"));
}

// A scan adds its article whatever has the focus, and leaves nothing typed behind: not in the
// product search, not on the quantity pad, not in the counted cash of the session dialog.
TEST_F(SalesScreenTest, AScanAddsItsArticleAndTypesNothingOnAPadOrInTheSearch)
{
    openShift();
    setting(QStringLiteral("pos_layout_mode"), QStringLiteral("visual"));
    SalesScreen* screen = start(QSize(1366, 768));
    ASSERT_NE(screen, nullptr);
    addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5);
    const auto quantity = [&] { return cart().items().isEmpty() ? 0.0 : cart().items().first().quantity; };

    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("numpad"));
    auto* numpad = named<Numpad>(screen, QStringLiteral("sideNumpad"));
    ASSERT_TRUE(waitFor([&] { return numpad->isVisible(); }));
    QTest::mouseClick(named<QPushButton>(numpad, QStringLiteral("numpadKey_5")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return numpad->hasFocus(); }));
    ASSERT_EQ(numpad->entry(), QStringLiteral("5"));
    scan(QStringLiteral("6111245590012"));
    ASSERT_TRUE(waitFor([&] { return quantity() == 1; }));
    EXPECT_EQ(numpad->entry(), QStringLiteral("5"));

    QLineEdit* search = screen->findChild<ProductGrid*>()->searchField();
    search->setFocus();
    ASSERT_TRUE(waitFor([&] { return search->hasFocus(); }));
    scan(QStringLiteral("6111245590012"));
    ASSERT_TRUE(waitFor([&] { return quantity() == 2; }));
    EXPECT_TRUE(search->text().isEmpty());

    ShiftDialog* session = ShiftDialog::openFor(screen, 2, false);
    ASSERT_TRUE(waitFor([&] { return session->isVisible() && QApplication::activeModalWidget() == session; }));
    QApplication::setActiveWindow(session);
    session->setFocus();
    ASSERT_TRUE(waitFor([&] { return session->isActiveWindow() && QApplication::focusWidget() && QApplication::focusWidget()->window() == session; }));
    const QString counted = named<QLabel>(session, QStringLiteral("countedCashValue"))->text();
    scan(QStringLiteral("6111245590012"));
    QApplication::processEvents();
    EXPECT_EQ(named<QLabel>(session, QStringLiteral("countedCashValue"))->text(), counted);
    session->close();
    ASSERT_TRUE(waitFor([&] { return quantity() == 3; })); // routed once the dialog has closed

    // On the lock screen a scan is tried as no PIN, and is nobody's once the till is unlocked.
    screen->_showLockScreen(false);
    LockScreenDialog* lock = shownLockScreen();
    ASSERT_NE(lock, nullptr);
    QApplication::setActiveWindow(lock);
    lock->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == lock; }));
    scan(QStringLiteral("6111245590012"));
    EXPECT_EQ(lock->enteredLength(), 0);
    EXPECT_FALSE(lock->pinError().has_value());
    QTest::keyClicks(lock, QStringLiteral("4826"));
    ASSERT_TRUE(waitFor([&] { return !LockScreenDialog::isOpen() && screen->queuedScanCount() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(quantity(), 3);

    // Held under a dialog, and the till locks as the dialog goes (the lock after a sale): the
    // scan was for the cashier who left.
    session = ShiftDialog::openFor(screen, 0, false);
    ASSERT_TRUE(waitFor([&] { return session->isVisible() && QApplication::activeModalWidget() == session; }));
    scan(QStringLiteral("6111245590012"));
    ASSERT_EQ(screen->queuedScanCount(), 1);
    screen->_showLockScreen(false);
    session->close();
    lock = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<LockScreenDialog*>(w); shown && shown->isVisible() && !shown->isEmbedded())
                lock = shown;
        return lock != nullptr;
    }));
    QTest::keyClicks(lock, QStringLiteral("4826"));
    ASSERT_TRUE(waitFor([&] { return !LockScreenDialog::isOpen() && screen->queuedScanCount() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(quantity(), 3);
}

TEST_F(SalesScreenScanTest, PackAndScaleLabelsAddTheirQuantityAtTheirPrice)
{
    Product pack = waterPack(100);
    upsert(pack);
    scan(QStringLiteral("6111000000024"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 6);
    EXPECT_NEAR(cart().items().at(0).unitPriceTtc, 5.0, 1e-9);
    EXPECT_EQ(barText(screen), QStringLiteral("Pack (6×) ajouté — Eau Sidi Ali 1.5L (") + AppTheme::formatCurrency(30) + QStringLiteral(")"));

    addProduct(QStringLiteral("Fromage à la coupe"), QStringLiteral("2212345"), 90, 20, 20);
    scan(ean13(QStringLiteral("221234501250")));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 2; }));
    EXPECT_NEAR(cart().items().at(1).unitPriceTtc, 12.5, 1e-9);
    EXPECT_NEAR(cart().items().at(1).product.priceHt, 10.4167, 1e-9);
    EXPECT_EQ(barText(screen), QStringLiteral("Fromage à la coupe (") + leftToRightText(AppTheme::formatCurrency(12.5)) + QStringLiteral(") ajouté au panier"));

    addProduct(QStringLiteral("Olives vertes"), QStringLiteral("2054321"), 40, 20, 20);
    scan(ean13(QStringLiteral("205432100750")));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 3; }));
    EXPECT_NEAR(cart().items().at(2).quantity, 0.75, 1e-9);
    EXPECT_EQ(barText(screen), QStringLiteral("Olives vertes (0.750 kg) ajouté au panier"));
}

// A code of 20 to 29 that is an article's own barcode (an in-store code printed by the shop) is
// that article, one unit at its price, not a label of 0,001 kg or of a price read in its digits.
TEST_F(SalesScreenScanTest, AnArticlesOwnBarcodeOfTwentyToTwentyNineIsNoLabel)
{
    // The digits of the last two read as a label name this article: it is not the one sold.
    Product milk;
    milk.ref = QStringLiteral("12");
    milk.label = QStringLiteral("Lait frais");
    milk.priceTtc = 8;
    milk.priceHt = 8;
    milk.stockReel = 500;
    upsert(milk);
    const QString codes[] = {ean13(QStringLiteral("200000000001")), ean13(QStringLiteral("230000000150")),
                             ean13(QStringLiteral("200001234567")), ean13(QStringLiteral("230001201450"))};
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        cart().clearCart();
        addProduct(QStringLiteral("Sac cabas ") + code.left(2), code, 15, 20, 20);
        scan(code);
        ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
        EXPECT_EQ(cart().items().at(0).product.label, QStringLiteral("Sac cabas ") + code.left(2));
        EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
        EXPECT_NEAR(cart().items().at(0).unitPriceTtc, 15, 1e-9);
    }
}

// Each price label is an item at its printed price: under a rule lowering the article's price,
// a second label does not join the first one's line and reprice it (12,50 + 14,50 = 27,00, not
// 2 x 14,50); a label of the same printed price does join it.
TEST_F(SalesScreenScanTest, PriceLabelsKeepTheirOwnPricesUnderAPricingRule)
{
    addProduct(QStringLiteral("Fromage à la coupe"), QStringLiteral("2212345"), 90, 20, 20);
    ASSERT_NO_FATAL_FAILURE(runAmountOffRule(QStringLiteral("moins-2"), QStringLiteral("Promo fromages"), 2));

    scan(ean13(QStringLiteral("221234501250")));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    scan(ean13(QStringLiteral("221234501450")));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 2; }));
    scan(ean13(QStringLiteral("221234501250")));
    ASSERT_TRUE(waitFor([&] { return cart().items().at(0).quantity == 2; }));
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_NEAR(cart().items().at(0).unitPriceTtc, 12.5, 1e-9);
    EXPECT_NEAR(cart().items().at(1).unitPriceTtc, 14.5, 1e-9);
    EXPECT_DOUBLE_EQ(cart().items().at(1).quantity, 1);
    EXPECT_NEAR(cart().totalTtc(), 39.5, 1e-9);

    // So is an "Article Divers" at the price the cashier types.
    onModal<ArticleDiversDialog>([&](ArticleDiversDialog* d) {
        named<QLineEdit>(d, QStringLiteral("articleDiversPrice"))->setText(QStringLiteral("100"));
        QTest::keyClick(named<QLineEdit>(d, QStringLiteral("articleDiversPrice")), Qt::Key_Return);
    });
    screen->_openArticleDiversDialog();
    ASSERT_EQ(cart().items().size(), 3);
    EXPECT_NEAR(cart().items().at(2).unitPriceTtc, 100, 1e-9);
    EXPECT_NEAR(cart().totalTtc(), 139.5, 1e-9);
}

// A pack sells at its own unit price under a rule lowering the article: its units do not join
// the line of a bottle sold at the rule's price, repricing that bottle to the pack's unit.
TEST_F(SalesScreenScanTest, APackUnderAPricingRuleLeavesTheBottlesLineAtItsPrice)
{
    Product pack = waterPack(100);
    pack.packPriceTtc = 36; // six bottles at the bottle's own price
    upsert(pack);
    ASSERT_NO_FATAL_FAILURE(runAmountOffRule(QStringLiteral("moins-1"), QStringLiteral("Happy hour"), 1));

    scan(QStringLiteral("6111000000017"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    ASSERT_NEAR(cart().items().at(0).unitPriceTtc, 5, 1e-9);
    scan(QStringLiteral("6111000000024"));
    ASSERT_TRUE(routed());
    ASSERT_TRUE(waitFor([&] { return barText(screen).startsWith(QStringLiteral("Pack (6×)")); }));
    EXPECT_NEAR(cart().totalTtc(), 5 + 36, 1e-9);
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    EXPECT_NEAR(cart().items().at(0).unitPriceTtc, 5, 1e-9);
    EXPECT_DOUBLE_EQ(cart().items().at(1).quantity, 6);
    EXPECT_NEAR(cart().items().at(1).unitPriceTtc, 6, 1e-9);
}

TEST_F(SalesScreenScanTest, AnEightySixArticleIsRefusedBeforeAnyStockQuestion)
{
    Product dish;
    dish.ref = QStringLiteral("TAJ");
    dish.label = QStringLiteral("Tajine poulet");
    dish.barcode = QStringLiteral("6110000000086");
    dish.priceTtc = 65;
    dish.is86 = true;
    upsert(dish);
    scan(QStringLiteral("6110000000086"));
    ASSERT_TRUE(waitFor([&] { return !barText(screen).isEmpty(); }));
    EXPECT_EQ(barText(screen), QStringLiteral("Article épuisé (86 Cuisine) — Tajine poulet"));
    EXPECT_EQ(screen->messageBar()->outcome(), AppTheme::Outcome::refusal);
    EXPECT_TRUE(cart().items().isEmpty());
}

// The stock question runs the event loop: the kitchen may mark the article sold out before the
// cashier answers, whichever way it was scanned; its own price, weight or pack count aside, what
// is added is the article as it stands once answered.
TEST_F(SalesScreenScanTest, AnArticleMarkedSoldOutDuringTheStockQuestionIsRefused)
{
    Product pack = waterPack(0);
    struct Case {
        const char* name;
        qint64 id;
        QString code;
        QString label;
    };
    const Case cases[] = {
        { "product barcode", addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5, 0),
          QStringLiteral("6111245590012"), QStringLiteral("Lait Centrale 1L") },
        { "weight label", addProduct(QStringLiteral("Olives vertes"), QStringLiteral("2054321"), 40, 0),
          ean13(QStringLiteral("205432100750")), QStringLiteral("Olives vertes") },
        { "price label", addProduct(QStringLiteral("Fromage à la coupe"), QStringLiteral("2212345"), 90, 0),
          ean13(QStringLiteral("221234501250")), QStringLiteral("Fromage à la coupe") },
        { "pack", upsert(pack), QStringLiteral("6111000000024"), QStringLiteral("Eau Sidi Ali 1.5L") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cart().clearCart();
        bool asked = false;
        onModal<OutOfStockDialog>([&](OutOfStockDialog* dialog) {
            asked = true;
            people.db->hospitality().setProduct86(c.id, true);
            EXPECT_TRUE(waitFor([&] {
                const Product* held = holders().catalog().productById(c.id);
                return held && held->is86;
            }));
            if (auto* allow = named<QPushButton>(dialog, QStringLiteral("outOfStockAllow")))
                QTest::mouseClick(allow, Qt::LeftButton);
            else
                dialog->reject();
        });
        scan(c.code);
        ASSERT_TRUE(waitFor([&] { return asked && QApplication::activeModalWidget() == nullptr; }));
        EXPECT_TRUE(cart().items().isEmpty());
        EXPECT_EQ(barText(screen), QStringLiteral("Article épuisé (86 Cuisine) — ") + c.label);
        EXPECT_EQ(screen->messageBar()->outcome(), AppTheme::Outcome::refusal);
    }
}

// Another ticket brought forward under the stock question is not the one the article was
// scanned for: nothing is added to it, and the cashier is asked to scan again.
TEST_F(SalesScreenScanTest, AScanWhoseTicketLeftDuringTheStockQuestionIsGivenUp)
{
    addProduct(QStringLiteral("Café Dubois 250g"), QStringLiteral("6118000123459"), 32);
    addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5, 0);
    scan(QStringLiteral("6118000123459"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    const QString scannedFor = cart().activeTab().id;
    bool asked = false;
    onModal<OutOfStockDialog>([&](OutOfStockDialog* dialog) {
        asked = true;
        cart().addNewTab();
        EXPECT_NE(cart().activeTab().id, scannedFor);
        if (auto* allow = named<QPushButton>(dialog, QStringLiteral("outOfStockAllow")))
            QTest::mouseClick(allow, Qt::LeftButton);
        else
            dialog->reject();
    });
    scan(QStringLiteral("6111245590012"));
    ASSERT_TRUE(waitFor([&] { return asked && QApplication::activeModalWidget() == nullptr; }));
    for (const OrderTab& tab : cart().tabs())
        for (const CartItem& line : tab.items)
            EXPECT_NE(line.product.label, QStringLiteral("Lait Centrale 1L")) << tab.title.toStdString();
    EXPECT_EQ(barText(screen), QStringLiteral("Scan « 6111245590012 » abandonné : le ticket a changé. Scannez à nouveau."));
}

TEST_F(SalesScreenScanTest, UnknownCodesAskOneAtATimeAndAMiscellaneousArticleIsSold)
{
    int dialogs = 0;
    QString firstCode;
    // The first unknown code: while its dialog is open a second one arrives; it waits its turn.
    onModal<UnknownBarcodeActionDialog>([&](UnknownBarcodeActionDialog* d) {
        firstCode = named<QLabel>(d, QStringLiteral("unknownBarcodeCode"))->text();
        scan(QStringLiteral("9990000000022"));
        QApplication::processEvents();
        EXPECT_EQ(screen->queuedScanCount(), 1);
        pictureOf(d, QStringLiteral("unknown_barcode_dialog.png"));
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("unknownBarcodeIgnore")), Qt::LeftButton);
        // The second: sold as a miscellaneous article at 12,5.
        onModal<UnknownBarcodeActionDialog>([&](UnknownBarcodeActionDialog* second) {
            EXPECT_EQ(named<QLabel>(second, QStringLiteral("unknownBarcodeCode"))->text(), QStringLiteral("9990000000022"));
            onModal<ArticleDiversDialog>([&](ArticleDiversDialog* misc) {
                auto* price = named<QLineEdit>(misc, QStringLiteral("articleDiversPrice"));
                QTest::keyClicks(price, QStringLiteral("12,5"));
                EXPECT_EQ(named<QLabel>(misc, QStringLiteral("articleDiversTotal"))->text(), AppTheme::formatCurrency(12.5));
                pictureOf(misc, QStringLiteral("article_divers_dialog.png"));
                QTest::keyClick(price, Qt::Key_Return);
            }, &dialogs);
            QTest::mouseClick(named<QPushButton>(second, QStringLiteral("unknownBarcodeMisc")), Qt::LeftButton);
        }, &dialogs);
    }, &dialogs);
    scan(QStringLiteral("9990000000015"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }, 8000));
    EXPECT_EQ(firstCode, QStringLiteral("9990000000015"));
    EXPECT_EQ(dialogs, 3);
    const CartItem line = cart().items().first();
    EXPECT_EQ(line.product.ref, QStringLiteral("DIVERS"));
    EXPECT_NEAR(line.unitPriceTtc, 12.5, 1e-9);
    EXPECT_LE(line.product.id, -100000);
    EXPECT_EQ(barText(screen), QStringLiteral("Article Divers ajouté (") + AppTheme::formatCurrency(12.5) + QStringLiteral(")"));
}

// "Créer l'article maintenant" opens the new article form on the scanned code; once saved the
// same code sells the new article.
TEST_F(SalesScreenScanTest, AnUnknownCodeCreatedAsAnArticleSellsAtTheNextScan)
{
    int dialogs = 0;
    onModal<UnknownBarcodeActionDialog>([&](UnknownBarcodeActionDialog* d) {
        onModal<CreateProductDialog>([&](CreateProductDialog* form) {
            ASSERT_TRUE(waitFor([&] { return !form->isLoading(); }));
            EXPECT_EQ(named<QLineEdit>(form, QStringLiteral("createProductBarcode"))->text(), QStringLiteral("6111999000018"));
            named<QLineEdit>(form, QStringLiteral("createProductName"))->setText(QStringLiteral("Jus Maison Orange"));
            named<QLineEdit>(form, QStringLiteral("productFormSalePrice"))->setText(QStringLiteral("15"));
            QTest::mouseClick(named<QPushButton>(form, QStringLiteral("createProductSave")), Qt::LeftButton);
        }, &dialogs);
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("unknownBarcodeCreate")), Qt::LeftButton);
    }, &dialogs);
    scan(QStringLiteral("6111999000018"));
    ASSERT_TRUE(waitFor([&] { return dialogs == 2 && QApplication::activeModalWidget() == nullptr; }, 8000));
    ASSERT_TRUE(routed());
    EXPECT_TRUE(cart().items().isEmpty());
    scan(QStringLiteral("6111999000018"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_EQ(cart().items().first().product.label, QStringLiteral("Jus Maison Orange"));
    EXPECT_NEAR(cart().items().first().unitPriceTtc, 15.0, 1e-9);
}

TEST_F(SalesScreenScanTest, ATicketReferenceWithoutASaleOpensTheRefundsOnThatReference)
{
    std::optional<QString> asked;
    bool withSale = true;
    SalesScreenOpeners::current().refund = [&](QWidget*, const std::optional<SaleOrder>& order, const std::optional<QString>& ref) {
        asked = ref;
        withSale = order.has_value();
    };
    scan(QStringLiteral("TK-2026-000123"));
    ASSERT_TRUE(waitFor([&] { return asked.has_value(); }));
    EXPECT_EQ(*asked, QStringLiteral("TK-2026-000123"));
    EXPECT_FALSE(withSale);
    EXPECT_TRUE(cart().items().isEmpty());

    // While the refund dialog is on screen, the sales screen ignores scans.
    addProduct(QStringLiteral("Sucre 1kg"), QStringLiteral("6111111111116"), 12);
    SalesScreenOpeners::current().isRefundShowing = [] { return true; };
    scan(QStringLiteral("6111111111116"));
    QApplication::processEvents();
    EXPECT_EQ(screen->queuedScanCount(), 0);
    EXPECT_TRUE(cart().items().isEmpty());
}

TEST_F(SalesScreenScanTest, AKioskCallNumberOpensItsTicketAndStartsTheCheckout)
{
    const Product milk = *people.db->catalog().getProductById(addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5));
    OrderTab tab(QStringLiteral("tab-kiosk-7"), QStringLiteral("Borne K-07"));
    tab.callNumber = QStringLiteral("K-07");
    tab.serviceType = QStringLiteral("takeaway");
    tab.items = {CartItem(milk, 2)};
    people.db->hospitality().saveOpenOrderTab(tab.toOpenTabMap(QStringLiteral("Borne")), true);
    scan(QStringLiteral("K-07"));
    ASSERT_TRUE(waitFor([&] { return cart().activeTab().id == QStringLiteral("tab-kiosk-7"); }));
    EXPECT_EQ(cart().items().size(), 1);
    PaymentDialog* payment = shownPayment();
    ASSERT_NE(payment, nullptr);
    payment->reject();
}

// Two tills gave the same call number: the scan opens the ticket the number was found on, not
// the first ticket of the list that carries it too.
TEST_F(SalesScreenScanTest, ACallNumberTwoTicketsCarryOpensTheOneItWasFoundOn)
{
    const Product milk = *people.db->catalog().getProductById(addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5));
    for (const char* id : {"tab-a", "tab-b"}) {
        OrderTab tab(QString::fromLatin1(id), QStringLiteral("Borne K-07"));
        tab.callNumber = QStringLiteral("K-07");
        tab.serviceType = QStringLiteral("takeaway");
        tab.items = {CartItem(milk, 2)};
        people.db->hospitality().saveOpenOrderTab(tab.toOpenTabMap(QStringLiteral("Borne")), true);
    }
    people.db->writer()->execute(QStringLiteral("UPDATE open_order_tabs SET updated_at = '2026-01-01T10:00:00.000' WHERE id = 'tab-a'"));
    ASSERT_EQ(people.db->hospitality().getOpenOrderTabByCallNumber(QStringLiteral("K-07"))->value(QStringLiteral("id")).toString(), QStringLiteral("tab-b"));
    scan(QStringLiteral("K-07"));
    PaymentDialog* payment = shownPayment();
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(cart().activeTab().id, QStringLiteral("tab-b"));
    payment->reject();
}

TEST_F(SalesScreenScanTest, TheDashesOfAScannedReferenceNeverActAsTheMinusKey)
{
    const Product milk = *people.db->catalog().getProductById(addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5));
    ASSERT_TRUE(cart().addProduct(milk, 3));
    int refunds = 0;
    SalesScreenOpeners::current().refund = [&](QWidget*, const std::optional<SaleOrder>&, const std::optional<QString>&) { ++refunds; };
    QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
    content->setFocus();
    ASSERT_TRUE(waitFor([content] { return content->hasFocus(); }));
    scan(QStringLiteral("TK-2026-000045"));
    ASSERT_TRUE(waitFor([&] { return refunds == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(cart().items().first().quantity, 3);
}

TEST_F(SalesScreenScanTest, AVariantBarcodeAddsItsVariantAndAProductWithVariantsAsksWhichOne)
{
    Product shirt;
    shirt.ref = QStringLiteral("POLO");
    shirt.label = QStringLiteral("Polo piqué");
    shirt.barcode = QStringLiteral("3600000000019");
    shirt.priceTtc = 149;
    shirt.vatRate = 20;
    shirt.stockReel = 20;
    shirt.hasVariants = true;
    const qint64 id = upsert(shirt);
    ProductVariant m;
    m.parent_product_id = id;
    m.barcode = QStringLiteral("3600000000026");
    m.size_label = QStringLiteral("M");
    m.color_label = QStringLiteral("Noir");
    m.stock_reel = 5;
    ProductVariant l = m;
    l.barcode = QStringLiteral("3600000000033");
    l.size_label = QStringLiteral("L");
    people.db->catalog().saveProductVariantsBatch(id, {m, l});

    scan(QStringLiteral("3600000000026"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_EQ(barText(screen), QStringLiteral("Polo piqué (M · Noir) ajouté"));

    // The parent's own barcode: the size and colour picker chooses.
    int asked = 0;
    SalesScreenOpeners::current().pickVariant = [&](QWidget*, const Product&, const QList<ProductVariant>& variants) {
        ++asked;
        EXPECT_EQ(variants.size(), 2);
        for (const ProductVariant& v : variants)
            if (v.size_label == u"L")
                return std::optional<ProductVariant>(v);
        return std::optional<ProductVariant>();
    };
    scan(QStringLiteral("3600000000019"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 2; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(barText(screen), QStringLiteral("Polo piqué (L · Noir) ajouté"));
    // The station's own picker, as the program opens it.
    SalesScreenOpeners::reset();
    int pickers = 0;
    onModal<VariantMatrixPickerDialog>([](VariantMatrixPickerDialog* picker) { picker->tapCell(0, 0); }, &pickers);
    scan(QStringLiteral("3600000000019"));
    ASSERT_TRUE(waitFor([&] {
        double units = 0;
        for (const CartItem& line : cart().items())
            units += line.quantity;
        return units == 3;
    }));
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(barText(screen), QStringLiteral("Polo piqué (M · Noir) ajouté"));

    // Another ticket brought forward while the size is chosen: the size goes nowhere.
    onModal<VariantMatrixPickerDialog>([&](VariantMatrixPickerDialog* picker) {
        cart().addNewTab();
        picker->tapCell(0, 0);
    }, &pickers);
    scan(QStringLiteral("3600000000019"));
    ASSERT_TRUE(waitFor([&] { return pickers == 2 && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_EQ(barText(screen), QStringLiteral("Scan « 3600000000019 » abandonné : le ticket a changé. Scannez à nouveau."));
}

// A code the catalogue does not hold, which the ERP answers slowly: its answer goes to the ticket
// it was scanned for, by the cashier who scanned it, once nothing is open over the screen.
class SalesScreenErpScanTest : public SalesScreenErpStation {
protected:
    SalesScreen* screen = nullptr;
    QString code;

    // The code the ERP alone knows.
    virtual QString erpCode() const { return QStringLiteral("6119990000017"); }

    void SetUp() override
    {
        code = erpCode();
        SalesScreenTest::SetUp();
        openShift();
        linkToErp(QStringLiteral("http://relay.lan"));
        const QString path = QStringLiteral("/api/index.php/products?barcode=%1&limit=1").arg(code);
        server.routes[path] = {200, QByteArray(R"([{"id":"77","ref":"THE-77","label":"Thé Sultan 200g","barcode":")") + code.toLatin1()
                                       + R"(","price_ttc":"18.00","tva_tx":"20","stock_reel":"12"}])", {}};
        server.held << path;
        beforeStart();
        screen = start();
        ASSERT_NE(screen, nullptr);
    }
    virtual void beforeStart() {}

    void TearDown() override
    {
        // The ERP's work still on its way is answered by the fake, which runs on this thread,
        // before the root waits for it.
        server.releaseHeld();
        SalesScreenErpStation::TearDown();
    }

    // Scans the code and waits until the ERP holds its question.
    void scanAndWaitForTheErp()
    {
        scan(code);
        ASSERT_TRUE(waitFor([&] { return server.heldCount() == 1; }));
    }
    // Lets the ERP answer and waits until the till has the article and the screen its answer.
    void answer()
    {
        server.releaseHeld();
        ASSERT_TRUE(waitFor([&] { return holders().catalog().productById(77) != nullptr && !screen->isAwaitingLookup(); }));
    }
    int linesOnEveryTicket()
    {
        int lines = 0;
        for (const OrderTab& tab : cart().tabs())
            lines += int(tab.items.size());
        return lines;
    }
};

TEST_F(SalesScreenErpScanTest, AnAnswerComingBackOnAnotherTicketIsNotAddedThere)
{
    scanAndWaitForTheErp();
    cart().addNewTab(); // the next customer
    answer();
    ASSERT_TRUE(waitFor([&] { return barText(screen).startsWith(QStringLiteral("Scan « ") + code); }));
    EXPECT_EQ(barText(screen), QStringLiteral("Scan « ") + code + QStringLiteral(" » abandonné : le ticket a changé. Scannez à nouveau."));
    EXPECT_EQ(linesOnEveryTicket(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    picture(QStringLiteral("sales_screen_scan_erp_answer_after_ticket_change.png"));

    // Scanned again, the article is known at once and goes to the ticket in front.
    scan(code);
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_EQ(linesOnEveryTicket(), 1);
}

TEST_F(SalesScreenErpScanTest, AnAnswerComingBackOnALockedTillIsNobodys)
{
    scanAndWaitForTheErp();
    people.auth->lock();
    answer();
    EXPECT_EQ(linesOnEveryTicket(), 0);
    EXPECT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    QApplication::processEvents();
    EXPECT_EQ(linesOnEveryTicket(), 0);
    EXPECT_EQ(screen->queuedScanCount(), 0);
}

TEST_F(SalesScreenErpScanTest, AnAnswerComingBackUnderADialogIsAddedOnceItCloses)
{
    scanAndWaitForTheErp();
    int underTheDialog = -1;
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        answer();
        underTheDialog = linesOnEveryTicket();
        dialog->reject();
    });
    PosDialogShell dialog({QStringLiteral("Un dialogue"), QString(), QStringLiteral("info"), QColor(), 400, std::nullopt, true}, view.get());
    dialog.exec();
    EXPECT_EQ(underTheDialog, 0);
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_EQ(cart().items().first().product.label, QStringLiteral("Thé Sultan 200g"));
    EXPECT_EQ(linesOnEveryTicket(), 1);
}

// The single ticket keeps its id once paid: a scan made for it, whose answer comes after the
// payment, is not the next customer's article.
TEST_F(SalesScreenErpScanTest, AnAnswerComingBackAfterItsTicketWasPaidIsNotAddedToTheNext)
{
    const Product water = *people.db->catalog().getProductById(addProduct(QStringLiteral("Eau minérale"), QStringLiteral("6111000000014"), 5));
    ASSERT_TRUE(cart().addProduct(water, 1));
    scanAndWaitForTheErp();
    cart().clearCart(); // the ticket paid
    answer();
    EXPECT_EQ(barText(screen), QStringLiteral("Scan « ") + code + QStringLiteral(" » abandonné : le ticket a changé. Scannez à nouveau."));
    EXPECT_EQ(linesOnEveryTicket(), 0);
}

// The same when the answer came under the payment dialog: it is not routed once the dialog closes.
TEST_F(SalesScreenErpScanTest, AnAnswerHeldUnderADialogThatEndedItsTicketIsGivenUp)
{
    const Product water = *people.db->catalog().getProductById(addProduct(QStringLiteral("Eau minérale"), QStringLiteral("6111000000014"), 5));
    ASSERT_TRUE(cart().addProduct(water, 1));
    scanAndWaitForTheErp();
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        answer();
        cart().clearCart();
        dialog->reject();
    });
    PosDialogShell dialog({QStringLiteral("Paiement"), QString(), QStringLiteral("info"), QColor(), 400, std::nullopt, true}, view.get());
    dialog.exec();
    ASSERT_TRUE(waitFor([&] { return barText(screen).startsWith(QStringLiteral("Scan « ") + code); }));
    EXPECT_EQ(barText(screen), QStringLiteral("Scan « ") + code + QStringLiteral(" » abandonné : le ticket a changé. Scannez à nouveau."));
    EXPECT_EQ(linesOnEveryTicket(), 0);
    EXPECT_EQ(screen->queuedScanCount(), 0);
}

// The list layout asks the ERP for a code typed and entered: its answer goes to the ticket it
// was typed for by the cashier who typed it, and once.
class ListLayoutErpEntryTest : public SalesScreenErpScanTest {
protected:
    void beforeStart() override { setting(QStringLiteral("pos_layout_mode"), QStringLiteral("standard")); }

    // Enters the code in the list's search; `meanwhile` runs while the ERP holds its question,
    // then the ERP answers.
    virtual QLineEdit* entryField()
    {
        auto* list = screen->findChild<StandardOrderView*>();
        return list ? list->searchField() : nullptr;
    }

    void enterWhileTheErpWaits(const std::function<void()>& meanwhile)
    {
        QPointer<QLineEdit> field = entryField();
        ASSERT_NE(field, nullptr);
        bool answered = false;
        auto* poll = new QTimer(view.get());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            if (server.heldCount() != 1)
                return;
            poll->stop();
            meanwhile();
            server.releaseHeld();
            answered = true;
        });
        poll->start();
        field->setFocus();
        {
            const QSignalBlocker quiet(field);
            field->setText(code);
        }
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return answered && holders().catalog().productById(77) != nullptr; }));
        delete poll;
        // The entry's own end, after the answer.
        waitFor([&] { return field && field->text().isEmpty(); }, 1000);
    }
};

TEST_F(ListLayoutErpEntryTest, AnAnswerForAnotherTicketIsGivenUpAndSaidSo)
{
    enterWhileTheErpWaits([&] { cart().addNewTab(); });
    EXPECT_EQ(linesOnEveryTicket(), 0);
    const FloatingNotice* notice = FloatingNotice::current(screen);
    const QString said = notice ? notice->text() : QString();
    EXPECT_EQ(said, QStringLiteral("Saisie « ") + code + QStringLiteral(" » abandonnée : le ticket a changé pendant la recherche. Saisissez-la à nouveau."));
    picture(QStringLiteral("sales_screen_list_entry_given_up.png"));
}

// The single ticket keeps its id once emptied (or paid, or parked): the entry is given up all
// the same.
TEST_F(ListLayoutErpEntryTest, AnAnswerAfterTheTicketWasEmptiedIsGivenUp)
{
    const Product water = *people.db->catalog().getProductById(addProduct(QStringLiteral("Eau minérale"), QStringLiteral("6111000000014"), 5));
    ASSERT_TRUE(cart().addProduct(water, 1));
    enterWhileTheErpWaits([&] { cart().clearCart(); });
    EXPECT_EQ(linesOnEveryTicket(), 0);
}

// A dialog opened and closed during the wait (a payment taken, a PIN asked) leaves no trace but
// its having been there: the entry is given up.
TEST_F(ListLayoutErpEntryTest, AnAnswerAfterADialogCameAndWentIsGivenUp)
{
    enterWhileTheErpWaits([&] {
        QDialog dialog(view.get());
        dialog.setModal(true);
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialog.exec();
    });
    EXPECT_EQ(linesOnEveryTicket(), 0);
}

TEST_F(ListLayoutErpEntryTest, AnAnswerComingBackOnALockedTillIsNobodys)
{
    enterWhileTheErpWaits([&] { people.auth->lock(); });
    EXPECT_EQ(linesOnEveryTicket(), 0);
}

TEST_F(ListLayoutErpEntryTest, ASecondEnterDuringTheWaitAddsNothingMore)
{
    enterWhileTheErpWaits([&] { QTest::keyClick(entryField(), Qt::Key_Return); });
    ASSERT_TRUE(waitFor([&] { return linesOnEveryTicket() == 1; }));
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 1);
}

// A reference shaped as a ticket's is first looked for as a sale, then asked of the ERP as an
// article: that wait holds to the same rule.
class ListLayoutTicketShapedErpEntryTest : public ListLayoutErpEntryTest {
protected:
    QString erpCode() const override { return QStringLiteral("POS-5801"); }
};

TEST_F(ListLayoutTicketShapedErpEntryTest, AnAnswerAfterTheTicketWasEmptiedIsGivenUp)
{
    const Product water = *people.db->catalog().getProductById(addProduct(QStringLiteral("Eau minérale"), QStringLiteral("6111000000014"), 5));
    ASSERT_TRUE(cart().addProduct(water, 1));
    enterWhileTheErpWaits([&] { cart().clearCart(); });
    EXPECT_EQ(linesOnEveryTicket(), 0);
    const FloatingNotice* notice = FloatingNotice::current(screen);
    EXPECT_EQ(notice ? notice->text() : QString(),
        QStringLiteral("Saisie « POS-5801 » abandonnée : le ticket a changé pendant la recherche. Saisissez-la à nouveau."));
}

// The picture grid's search holds to the same rule.
class GridErpEntryTest : public ListLayoutErpEntryTest {
protected:
    void beforeStart() override { setting(QStringLiteral("pos_layout_mode"), QStringLiteral("visual")); }
    QLineEdit* entryField() override
    {
        auto* grid = screen->findChild<ProductGrid*>();
        return grid ? grid->searchField() : nullptr;
    }
};

TEST_F(GridErpEntryTest, ASecondEnterDuringTheWaitAddsNothingMore)
{
    enterWhileTheErpWaits([&] { QTest::keyClick(entryField(), Qt::Key_Return); });
    ASSERT_TRUE(waitFor([&] { return linesOnEveryTicket() == 1; }));
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 1);
}

TEST_F(GridErpEntryTest, AnAnswerForAnotherTicketIsGivenUp)
{
    enterWhileTheErpWaits([&] { cart().addNewTab(); });
    EXPECT_EQ(linesOnEveryTicket(), 0);
}
