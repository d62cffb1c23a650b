/*
 * Drives the delivery dialog the way a cashier would, with mouse clicks and key presses, and
 * checks what reaches the check, the delivery bar and the sale. Tests that go through the bar
 * first put the check on the delivery channel, then hand their steps to a helper that opens the
 * dialog and waits for it to close. Assertions on the cart come after that, since they are about
 * what the closed dialog left behind. One test calls the dialog's static entry point directly to
 * get its return value, and the last one exercises the fee parsing and formatting without any
 * window.
 */
#include "order_panel_fixture.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>

#include "providers/cart_checkout.h"
#include "providers/keyboard_provider.h"
#include "views/restaurant/delivery_order_dialog.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

// Returns what follows the prefix in the name of each lit chip, joined with a bar. With the prefix
// "delivery_fee_", a lit "delivery_fee_20" gives "20"; two lit chips would give "15|20", so
// comparing with a single name also proves that no other chip of the group is lit. No lit chip
// gives an empty string. Only push buttons are searched, so the line edit "delivery_driver_field"
// is not taken for a driver chip.
QString selectedIn(QWidget* dialog, const QString& prefix)
{
    QStringList selected;
    for (QPushButton* chip : dialog->findChildren<QPushButton*>())
        if (chip->objectName().startsWith(prefix) && chip->property("selected").toBool())
            selected << chip->objectName().mid(prefix.size());
    return selected.join(u'|');
}

} // namespace

// A fast-food counter whose check is on the delivery channel, with three drivers configured
// (one blank name among them).
class DeliveryOrderDialogTest : public OrderPanelTest {
protected:
    RestaurantOrderPanel* startDelivery(QSize size = QSize(1366, 768), const QString& drivers = QStringLiteral("Youssef, Amine ,, Hicham"))
    {
        // Stored before the screen starts, so the driver list is already in place when the dialog
        // is opened.
        setting(QStringLiteral("pos_delivery_drivers_csv"), drivers);
        SalesScreen* screen = startRestaurant(size, QStringLiteral("fastFood"));
        if (!screen)
            return nullptr;
        RestaurantOrderPanel* p = shownPanel(screen);
        cart().setTabServiceType(QStringLiteral("delivery"));
        // The lambda looks the bar up again on each try, because it may not exist until the panel
        // has reacted to the new service type. The expectation is not fatal: the panel is returned
        // even when the bar never shows, and callers only test it for null.
        EXPECT_TRUE(waitFor([&] { return p && bar(p) && bar(p)->isVisible(); }));
        return p;
    }

    QAbstractButton* bar(RestaurantOrderPanel* p) { return control(p, QStringLiteral("delivery_info_bar")); }

    // Taps the bar and runs `actions` on the dialog it opens; true once the dialog has closed.
    bool throughDialog(RestaurantOrderPanel* p, const std::function<void(DeliveryOrderDialog*)>& actions)
    {
        // Counts the runs of the handler; the final wait asks for exactly one, so a click that
        // opens nothing makes the helper return false.
        int seen = 0;
        // A QPointer turns null when the dialog is deleted, so the wait below can ask about
        // visibility without touching a dead object.
        QPointer<DeliveryOrderDialog> opened;
        // The handler has to be registered before the click, which is what brings the dialog up.
        onModal<DeliveryOrderDialog>([&](DeliveryOrderDialog* dialog) {
            opened = dialog;
            actions(dialog);
        }, &seen);
        QTest::mouseClick(bar(p), Qt::LeftButton);
        return waitFor([&] { return seen == 1 && (!opened || !opened->isVisible()); });
    }

    // Gives null for an unknown name; most callers use the result directly, so the names must
    // match those the dialog sets.
    static QLineEdit* field(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static QString confirmText(QWidget* dialog) { return dialog->findChild<QPushButton*>(QStringLiteral("delivery_confirm_btn"))->text(); }
    // The fatal assertion needs a function returning void, and it leaves only this helper: the
    // caller goes on with its next step after a missing button.
    static void tap(QWidget* dialog, const QString& name)
    {
        auto* button = dialog->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(DeliveryOrderDialogTest, ConfirmedDetailsGoOnTheCheckTheBarAndTheSale)
{
    RestaurantOrderPanel* p = startDelivery();
    ASSERT_NE(p, nullptr);
    addDish(steak);
    cart().setDeliveryDetails(QStringLiteral("0612345678"), QStringLiteral("Rue 5, Maarif"), QStringLiteral("Youssef"), QStringLiteral("Glovo"), 15);

    ASSERT_TRUE(throughDialog(p, [&](DeliveryOrderDialog* d) {
        // The check's details, as stored.
        EXPECT_EQ(field(d, "delivery_phone_field")->text(), QStringLiteral("0612345678"));
        EXPECT_EQ(field(d, "delivery_address_field")->text(), QStringLiteral("Rue 5, Maarif"));
        EXPECT_EQ(field(d, "delivery_driver_field")->text(), QStringLiteral("Youssef"));
        EXPECT_EQ(field(d, "delivery_fee_field")->text(), QStringLiteral("15"));
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_source_")), QStringLiteral("Glovo"));
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_driver_")), QStringLiteral("Youssef"));
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_fee_")), QStringLiteral("15"));
        EXPECT_EQ(confirmText(d), QStringLiteral("Confirmer · Frais ") + AppTheme::formatCurrency(15));
        // The blank name of the setting gives no chip.
        QStringList drivers;
        for (QPushButton* chip : d->findChildren<QPushButton*>())
            if (chip->objectName().startsWith(QStringLiteral("delivery_driver_")))
                drivers << chip->text();
        // The setting "Youssef, Amine ,, Hicham" splits into four parts; they are trimmed, the
        // empty one is dropped, and the chip for no driver comes first.
        EXPECT_EQ(drivers, QStringList({QStringLiteral("Non assigné"), QStringLiteral("Youssef"), QStringLiteral("Amine"), QStringLiteral("Hicham")}));
        EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("delivery_fee_0"))->text(), QStringLiteral("Offert (0 DH)"));
        EXPECT_FALSE(d->isCompact());
        savePicture(d, QStringLiteral("delivery_dialog_1366.png"));

        tap(d, QStringLiteral("delivery_source_Jumia Food"));
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_source_")), QStringLiteral("Jumia Food"));
        tap(d, QStringLiteral("delivery_driver_Amine"));
        // Tapping a driver chip also writes the name in the text field, so both ways of choosing a
        // driver stay in step.
        EXPECT_EQ(field(d, "delivery_driver_field")->text(), QStringLiteral("Amine"));
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_driver_")), QStringLiteral("Amine"));
        tap(d, QStringLiteral("delivery_fee_0"));
        EXPECT_EQ(field(d, "delivery_fee_field")->text(), QStringLiteral("0"));
        // With a zero fee the button drops the amount and takes its plain wording.
        EXPECT_EQ(confirmText(d), QStringLiteral("Confirmer la livraison"));
        tap(d, QStringLiteral("delivery_fee_20"));
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_fee_")), QStringLiteral("20"));

        // Typed by hand: letters are refused, the comma is a decimal point, an empty field
        // keeps the last fee, and no quick fee stays lit on an amount of its own.
        QLineEdit* fee = field(d, "delivery_fee_field");
        // The field is now empty while the fee stays at the 20 of the chip tapped just before.
        fee->clear();
        EXPECT_DOUBLE_EQ(d->selectedFee(), 20);
        // Sent as single key presses so that the field can refuse the "x" and keep "12,5".
        QTest::keyClicks(fee, QStringLiteral("x12,5"));
        EXPECT_EQ(fee->text(), QStringLiteral("12,5"));
        EXPECT_DOUBLE_EQ(d->selectedFee(), 12.5);
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_fee_")), QString());
        EXPECT_EQ(confirmText(d), QStringLiteral("Confirmer · Frais ") + AppTheme::formatCurrency(12.5));
        auto* scroll = d->findChild<QScrollArea*>(QStringLiteral("delivery_body_scroll"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        savePicture(d, QStringLiteral("delivery_dialog_custom_fee_1366.png"));
        // The spaces at both ends must be gone on the check, while those inside the number and the
        // address stay.
        field(d, "delivery_phone_field")->setText(QStringLiteral("  0700 11 22 33 "));
        field(d, "delivery_address_field")->setText(QStringLiteral(" Bd Zerktouni, imm. 12, 3e étage "));
        tap(d, QStringLiteral("delivery_confirm_btn"));
    }));

    const OrderTab tab = cart().activeTab();
    EXPECT_EQ(tab.deliveryPhone, QStringLiteral("0700 11 22 33"));
    EXPECT_EQ(tab.deliveryAddress, QStringLiteral("Bd Zerktouni, imm. 12, 3e étage"));
    EXPECT_EQ(tab.deliveryDriver, QStringLiteral("Amine"));
    EXPECT_EQ(tab.deliverySource, QStringLiteral("Jumia Food"));
    EXPECT_DOUBLE_EQ(tab.deliveryFee, 12.5);
    EXPECT_EQ(tab.serviceType, QStringLiteral("delivery"));
    // The details line, cut with an ellipsis at the bar's width when it is longer.
    const QString expected = QStringLiteral("\nJumia Food · Livreur : Amine · 0700 11 22 33 · Frais ");
    ASSERT_TRUE(waitFor([&] { return bar(p)->text().contains(expected); })) << bar(p)->text().toStdString();
    // Takes everything after the first line break, leaving out the bar's title line, so that only
    // the details line is measured.
    const QString shown = bar(p)->text().section(u'\n', 1);
    EXPECT_LE(bar(p)->fontMetrics().horizontalAdvance(shown), bar(p)->width()) << shown.toStdString();
    picture(QStringLiteral("delivery_bar_filled_1366.png"));

    // The fee is charged on the sale as a line of its own.
    CheckoutRequest request;
    request.method = PaymentMethodType::cash;
    request.amountPaid = 200;
    request.cashAmount = 200;
    const SaleOrder sale = cart().completeCheckout(request);
    EXPECT_DOUBLE_EQ(sale.deliveryFee, 12.5);
    // The dish brings 145 and the fee 12.5, so the sale totals 157.5; the 200 in cash covers it.
    EXPECT_DOUBLE_EQ(sale.totalTtc, 145 + 12.5);
    const auto feeLine = std::find_if(sale.items.begin(), sale.items.end(),
                                      [](const CartItem& line) { return line.product.ref == QStringLiteral("FRAIS-LIVRAISON"); });
    // Must stop the test here when the line is absent, since the end iterator cannot be
    // dereferenced below.
    ASSERT_NE(feeLine, sale.items.end());
    EXPECT_DOUBLE_EQ(feeLine->totalTtc(), 12.5);
}

TEST_F(DeliveryOrderDialogTest, CancelEscapeAndTheCloseButtonChangeNothing)
{
    RestaurantOrderPanel* p = startDelivery();
    ASSERT_NE(p, nullptr);
    cart().setDeliveryDetails(QStringLiteral("0612345678"), QString(), QStringLiteral("Youssef"), QStringLiteral("Yassir"), 10);
    // A copy taken before any dialog opens, against which each way of closing is compared.
    const OrderTab before = cart().activeTab();
    // Waits for the bar to show the new details first; otherwise the text saved next could be the
    // old one and the later comparison would fail.
    ASSERT_TRUE(waitFor([&] { return bar(p)->text().contains(QStringLiteral("Yassir")); }));
    const QString barText = bar(p)->text();
    struct Way {
        const char* name;
        std::function<void(DeliveryOrderDialog*)> close;
    };
    const QList<Way> ways = {
        {"Annuler", [](DeliveryOrderDialog* d) { tap(d, QStringLiteral("delivery_cancel_btn")); }},
        {"Escape", [](DeliveryOrderDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"Fermer", [](DeliveryOrderDialog* d) { tap(d, QStringLiteral("posDialogShellClose")); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Source, fee, driver and phone are all changed before closing, so a value that leaked
        // through would differ from the saved copy.
        ASSERT_TRUE(throughDialog(p, [&](DeliveryOrderDialog* d) {
            tap(d, QStringLiteral("delivery_source_Glovo"));
            tap(d, QStringLiteral("delivery_fee_30"));
            tap(d, QStringLiteral("delivery_driver_none"));
            field(d, "delivery_phone_field")->setText(QStringLiteral("0799999999"));
            way.close(d);
        }));
        const OrderTab after = cart().activeTab();
        EXPECT_EQ(after.deliveryPhone, before.deliveryPhone);
        EXPECT_EQ(after.deliveryDriver, before.deliveryDriver);
        EXPECT_EQ(after.deliverySource, before.deliverySource);
        EXPECT_DOUBLE_EQ(after.deliveryFee, before.deliveryFee);
        EXPECT_EQ(bar(p)->text(), barText);
    }
}

// Enter confirms with the focus on a chip tapped last; details confirmed once the check in front
// changed (another station's payment, a tablet's merge) are not put on the one now in front.
TEST_F(DeliveryOrderDialogTest, EnterOnAChipConfirmsAndAChangedCheckTakesNothing)
{
    RestaurantOrderPanel* p = startDelivery();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(throughDialog(p, [&](DeliveryOrderDialog* d) {
        tap(d, QStringLiteral("delivery_fee_20"));
        // The key goes straight to the chip rather than to the dialog, to show that a focused chip
        // does not swallow Enter.
        QTest::keyClick(d->findChild<QPushButton*>(QStringLiteral("delivery_fee_20")), Qt::Key_Return);
        if (d->isVisible())
            d->reject(); // never left open: the check below says what Enter did
    }));
    // The fee is compared with a small tolerance because it is a floating-point number.
    ASSERT_TRUE(waitFor([&] { return std::abs(cart().activeTab().deliveryFee - 20) < 1e-9; }));

    // Remembered by id, since the active check is another one once the dialog closes.
    const QString first = cart().activeTab().id;
    ASSERT_TRUE(throughDialog(p, [&](DeliveryOrderDialog* d) {
        tap(d, QStringLiteral("delivery_fee_30"));
        cart().addNewTab(); // another check comes in front meanwhile
        tap(d, QStringLiteral("delivery_confirm_btn"));
    }));
    QApplication::processEvents();
    EXPECT_NE(cart().activeTab().id, first);
    EXPECT_DOUBLE_EQ(cart().activeTab().deliveryFee, 0);
    const int at = cart().indexOfTab(first);
    ASSERT_GE(at, 0);
    // The first check keeps the 20 confirmed in the earlier dialog, not the 30 tapped in the
    // second.
    EXPECT_DOUBLE_EQ(cart().tabs().at(at).deliveryFee, 20);
}

TEST_F(DeliveryOrderDialogTest, AnUnknownSourceBecomesDirectAndFeesAreKeptWithinBounds)
{
    RestaurantOrderPanel* p = startDelivery();
    ASSERT_NE(p, nullptr);
    // Stored by another station: a platform this dialog does not offer, a driver not in the
    // list and a fee with cents.
    cart().setDeliveryDetails(QString(), QString(), QStringLiteral("Rachid"), QStringLiteral("glovo"), 12.5);
    ASSERT_TRUE(throughDialog(p, [&](DeliveryOrderDialog* d) {
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_source_")), QStringLiteral("Direct"));
        // A driver outside the list lights no chip at all, not even the one for no driver, but the
        // name stays in the field and survives the confirmation.
        EXPECT_EQ(selectedIn(d, QStringLiteral("delivery_driver_")), QString());
        EXPECT_EQ(field(d, "delivery_driver_field")->text(), QStringLiteral("Rachid"));
        QLineEdit* fee = field(d, "delivery_fee_field");
        EXPECT_EQ(fee->text(), QStringLiteral("12.50"));
        fee->clear();
        QTest::keyClicks(fee, QStringLiteral("12000"));
        // 12000 is above the upper bound and is brought down to 9999.
        EXPECT_DOUBLE_EQ(d->selectedFee(), 9999);
        EXPECT_EQ(confirmText(d), QStringLiteral("Confirmer · Frais ") + AppTheme::formatCurrency(9999));
        // Two separators do not read as a number: the last fee stands, on confirm as well.
        fee->setText(QStringLiteral("1.2,3"));
        EXPECT_DOUBLE_EQ(d->selectedFee(), 9999);
        QTest::keyClick(fee, Qt::Key_Return);
    }));
    const OrderTab tab = cart().activeTab();
    EXPECT_EQ(tab.deliverySource, QStringLiteral("Direct"));
    EXPECT_EQ(tab.deliveryDriver, QStringLiteral("Rachid"));
    EXPECT_DOUBLE_EQ(tab.deliveryFee, 9999);
    // A phone left empty comes back as no value rather than as an empty string.
    EXPECT_FALSE(tab.deliveryPhone.has_value());
}

TEST_F(DeliveryOrderDialogTest, ANarrowWindowGetsTheCompactDialogWithoutDriverChips)
{
    // Only blanks around a comma: no name is left, so the whole row of driver chips is missing,
    // including the one for no driver, and just the text field remains.
    setting(QStringLiteral("pos_delivery_drivers_csv"), QStringLiteral(" , "));
    ASSERT_NE(startRestaurant(QSize(459, 800), QStringLiteral("fastFood")), nullptr);
    int seen = 0;
    onModal<DeliveryOrderDialog>([&](DeliveryOrderDialog* d) {
        EXPECT_TRUE(d->isCompact());
        // At a width of 459 the dialog may take 435 at most.
        EXPECT_LE(d->width(), 459 - 24);
        EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("delivery_driver_none")), nullptr);
        EXPECT_NE(field(d, "delivery_driver_field"), nullptr);
        // Every chip fits across with its whole text: the body scrolls only up and down.
        auto* scroll = d->findChild<QScrollArea*>(QStringLiteral("delivery_body_scroll"));
        ASSERT_NE(scroll, nullptr);
        // Pending layout work has to be finished before positions and widths are measured.
        TestSupport::settleLayouts();
        for (QPushButton* chip : scroll->widget()->findChildren<QPushButton*>()) {
            // The chip's position is translated into the body's coordinates, as a chip may sit
            // inside nested containers.
            const QRect inBody(chip->mapTo(scroll->widget(), QPoint(0, 0)), chip->size());
            EXPECT_LE(inBody.right(), scroll->viewport()->width()) << chip->objectName().toStdString();
            // A chip narrower than its size hint would have its text cut.
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->objectName().toStdString();
        }
        savePicture(d, QStringLiteral("delivery_dialog_compact_459.png"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        savePicture(d, QStringLiteral("delivery_dialog_compact_459_fees.png"));
        // The dialog has to be closed here, because the call to show below gives its result only
        // after that.
        tap(d, QStringLiteral("delivery_cancel_btn"));
    }, &seen);
    const std::optional<DeliveryOrderDetails> details =
        DeliveryOrderDialog::show(view.get(), QStringLiteral("Hay Riad"), std::nullopt, QStringLiteral("0611"), QStringLiteral("Téléphone"), 20);
    EXPECT_EQ(seen, 1);
    // Cancelling returns no details at all, which a caller can tell apart from details left empty.
    EXPECT_FALSE(details.has_value());
}

// On a 1366 x 768 till the dialog with its own keyboard up stays inside the window, the keys'
// last row in sight and the confirm button with them.
TEST_F(DeliveryOrderDialogTest, WithItsKeyboardUpTheDialogStaysInsideA768HighWindow)
{
    RestaurantOrderPanel* p = startDelivery();
    ASSERT_NE(p, nullptr);
    addDish(steak);
    ASSERT_TRUE(throughDialog(p, [&](DeliveryOrderDialog* d) {
        // The guard taps cancel on every way out of the lambda, so a fatal assertion halfway does
        // not leave the dialog open and the test waiting.
        const auto closing = qScopeGuard([&] { tap(d, QStringLiteral("delivery_cancel_btn")); });
        // Hidden first, so that the keyboard seen afterwards is the one brought up by the click in
        // the address field.
        view->keyboard().hide();
        QTest::mouseClick(field(d, "delivery_address_field"), Qt::LeftButton);
        // Looked up at each call, since the panel may not exist yet when the wait begins.
        const auto keys = [d] { return d->findChild<VirtualKeyboard*>(QStringLiteral("dialogKeyboardPanel")); };
        ASSERT_TRUE(waitFor([&] { return view->keyboard().isVisible() && keys() && keys()->isVisible(); }));
        // A few turns of the event loop let queued resizes run, each of which may queue another,
        // before the layouts are settled and measured.
        for (int turn = 0; turn < 4; ++turn)
            QApplication::processEvents();
        TestSupport::settleLayouts();
        const QRect window = view->geometry();
        EXPECT_LE(d->height(), window.height() - 32);
        EXPECT_TRUE(window.contains(d->geometry())) << d->geometry().height();
        // The keys' rectangle is moved into the dialog's coordinates; containing it whole means
        // that the last row is not cut at the bottom.
        EXPECT_TRUE(d->rect().contains(QRect(keys()->mapTo(d, QPoint(0, 0)), keys()->size())));
        auto* confirm = d->findChild<QPushButton*>(QStringLiteral("delivery_confirm_btn"));
        EXPECT_TRUE(d->rect().contains(QRect(confirm->mapTo(d, QPoint(0, 0)), confirm->size())));
        // Making room for the keys must not push the field being typed in out of view.
        EXPECT_TRUE(TestSupport::wholeInSight(field(d, "delivery_address_field")));
        savePicture(d, QStringLiteral("delivery_dialog_keyboard_768.png"));
    }));
}

TEST(DeliveryOrderDialogFees, TypedTextsAndShownFees)
{
    // The optional keeps "not a number" apart from a fee of zero: "0" reads as 0, while an empty
    // text reads as no value.
    struct Read {
        QString text;
        std::optional<double> fee;
    };
    // Blanks around the number are ignored, comma and point both separate decimals, and 12000 is
    // held at 9999. Two separators, alike or mixed, and a point alone give no value.
    const QList<Read> reads = {
        {QStringLiteral("15"), 15},          {QStringLiteral(" 12,5 "), 12.5}, {QStringLiteral("7.25"), 7.25},
        {QStringLiteral("12000"), 9999},     {QStringLiteral("0"), 0},         {QString(), std::nullopt},
        {QStringLiteral("1.2.3"), std::nullopt}, {QStringLiteral("1,2.3"), std::nullopt}, {QStringLiteral("."), std::nullopt},
    };
    for (const Read& read : reads)
        EXPECT_EQ(DeliveryOrderDialog::readFee(read.text), read.fee) << read.text.toStdString();
    // Whole amounts are written without decimals, others with two and a point: 15 gives "15", 12.5
    // gives "12.50".
    EXPECT_EQ(DeliveryOrderDialog::feeText(15), QStringLiteral("15"));
    EXPECT_EQ(DeliveryOrderDialog::feeText(0), QStringLiteral("0"));
    EXPECT_EQ(DeliveryOrderDialog::feeText(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(DeliveryOrderDialog::feeText(9999), QStringLiteral("9999"));
}
