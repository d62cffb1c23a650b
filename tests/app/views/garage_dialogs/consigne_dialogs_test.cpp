/*
 * Runs the two deposit dialogs on their own, one that takes a deposit and one that gives the money
 * back, and checks the stored row, the shift's cash and the text of refusals. waitFor presses a
 * button and returns once the dialog has finished or has reported a failure; a refusal leaves the
 * dialog open with an error text. Tests then look at the dialog's result and read the row back by
 * its id. Where a modal dialog has to be answered, the answer is armed before the call that opens
 * it.
 */
#include "garage_dialogs_fixture.h"

#include <QComboBox>
#include <QLabel>

#include "app/models/shift.h"
#include "core/database/shifts_store.h"
#include "views/management/consigne_create_dialog.h"
#include "views/management/consigne_dialogs.h"
#include "views/management/consigne_refund_dialog.h"
#include "views/management/garage_search_picker.h"
#include "core/services/kavri_locale_controller.h"

namespace {

// The whole application in Arabic, as the language switch leaves it, for one test.
struct InArabic {
    InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar")); }
    // Sets French outright, also when a failed ASSERT ends the test early, so the tests that
    // follow start from the same language.
    ~InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    InArabic(const InArabic&) = delete;
    InArabic& operator=(const InArabic&) = delete;
};

class ConsigneDialogsTest : public GarageDialogTest {
protected:
    // Filled by the tests that link an order. The dialog's list puts "none" first, so `orders[n]`
    // is its entry n + 1.
    QList<RepairOrder> orders;

    // The id and the reference are not set here; the returned order carries them, so tests use
    // that one.
    RepairOrder order(const QString& plate, const QString& customerName, std::optional<qint64> customerId)
    {
        RepairOrder o;
        o.customer_id = customerId;
        o.customer_name = customerName;
        o.vehicle_plate = plate;
        o.vehicle_make_model = QStringLiteral("Dacia Logan");
        o.created_at = QDateTime::currentDateTime();
        o.updated_at = o.created_at;
        return db().production().createRepairOrder(o);
    }

    // The dialog has the window as parent but belongs to the returned pointer. It must go before
    // the window does, or it would be deleted twice.
    std::unique_ptr<ConsigneCreateDialog> creator(QList<Customer> customers = {}, QList<RepairOrder> linked = {})
    {
        auto d = std::make_unique<ConsigneCreateDialog>(window.get(), customers, linked);
        showOnWindow(d.get());
        return d;
    }

    // Returns on success and on failure alike, so the caller has to check which it was.
    template <typename D, typename Failed>
    void waitFor(D* d, Failed failedSignal, const QString& button)
    {
        // Both spies are set before the click, because a refused entry can report its failure
        // within it; no wait is needed then.
        QSignalSpy finished(d, &QDialog::finished);
        QSignalSpy failed(d, failedSignal);
        click(d, button);
        if (finished.isEmpty() && failed.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 10000));
        }
    }

    // No status is set: the default of ConsigneDeposit applies, and the cancel test reads it back
    // as held.
    ConsigneDeposit held(const QString& label, double amount, const std::optional<QString>& notes = std::nullopt)
    {
        ConsigneDeposit d;
        d.customer_name = QStringLiteral("Omar Tazi");
        d.part_label = label;
        d.deposit_amount_ttc = amount;
        d.notes = notes;
        d.created_at = QDateTime::currentDateTime();
        return db().production().createConsigneDeposit(d);
    }

    // Gives a cash refund an open shift to draw on. Without this call the test's database has no
    // active shift.
    QString openShift()
    {
        Shift shift;
        shift.id = QStringLiteral("shift-garage");
        shift.cashier_name = QStringLiteral("Sara");
        shift.start_time = QDateTime::currentDateTime();
        shift.starting_cash = 200;
        shift.status = QStringLiteral("open");
        db().shifts().insertShift(shift);
        return shift.id;
    }

    ConsigneDeposit storedDeposit(const QString& id)
    {
        for (const ConsigneDeposit& d : db().production().getConsigneDeposits())
            if (d.id == id)
                return d;
        // Not fatal: the caller goes on with an empty deposit, and its own checks fail after this
        // message.
        ADD_FAILURE() << "no deposit " << id.toStdString();
        return {};
    }
};

TEST_F(ConsigneDialogsTest, ANewDepositIsCheckedThenStoredWithTheWalkInName)
{
    auto d = creator();
    EXPECT_EQ(labelText(d.get(), QStringLiteral("posDialogShellTitle")), QStringLiteral("Nouvelle Consigne (Échange Standard)"));
    // With no orders and no customers to offer, neither control is created.
    EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("consigne_repair_order_dropdown")), nullptr);
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("consigne_pick_customer_btn")), nullptr);
    struct Case {
        QString label, amount, error;
    };
    const QString labelError = QStringLiteral("Le libellé de la pièce consignée est requis.");
    const QString amountError = QStringLiteral("Le montant de la consigne doit être supérieur à 0.");
    // The first entry is wrong on both counts and shows that the label is checked first. Empty,
    // zero, unreadable and negative amounts share one message.
    const QList<Case> cases = {
        { QStringLiteral("   "), QString(), labelError },
        { QStringLiteral("Alternateur"), QString(), amountError },
        { QStringLiteral("Alternateur"), QStringLiteral("0"), amountError },
        { QStringLiteral("Alternateur"), QStringLiteral("abc"), amountError },
        { QStringLiteral("Alternateur"), QStringLiteral("-20"), amountError },
    };
    // One dialog takes all the entries in turn, so this also shows that a refusal leaves it
    // usable.
    for (const Case& c : cases) {
        type(d.get(), QStringLiteral("consigne_part_label_field"), c.label);
        type(d.get(), QStringLiteral("consigne_amount_field"), c.amount);
        waitFor(d.get(), &ConsigneCreateDialog::saveFailed, QStringLiteral("consigne_save_btn"));
        EXPECT_EQ(d->errorText(), c.error) << c.amount.toStdString();
    }
    EXPECT_TRUE(db().production().getConsigneDeposits().isEmpty());
    picture(d.get(), QStringLiteral("consigne_create_refused"));

    // The label typed in the last refused case is still there, so the amount alone is corrected.
    type(d.get(), QStringLiteral("consigne_amount_field"), QStringLiteral("400,50"));
    typeNotes(d.get(), QStringLiteral("consigne_notes_field"), QStringLiteral("  Retour sous 15 jours "));
    waitFor(d.get(), &ConsigneCreateDialog::saveFailed, QStringLiteral("consigne_save_btn"));
    ASSERT_TRUE(d->stored().has_value());
    const ConsigneDeposit s = storedDeposit(d->stored()->id);
    EXPECT_TRUE(s.id.startsWith(QStringLiteral("CSG-")));
    EXPECT_DOUBLE_EQ(s.deposit_amount_ttc, 400.5);
    // No customer was entered: the name falls back to the walk-in one, and no id is stored.
    EXPECT_EQ(s.customer_name, QStringLiteral("Client Passager"));
    EXPECT_FALSE(s.customer_id.has_value());
    EXPECT_FALSE(s.repair_order_id.has_value());
    EXPECT_EQ(s.status, QStringLiteral("held"));
    EXPECT_EQ(s.notes, QStringLiteral("Retour sous 15 jours"));
}

TEST_F(ConsigneDialogsTest, TheAmountIsStoredToTheCent)
{
    // What is stored is what a cash refund takes out of the drawer: no fraction of a cent.
    auto d = creator();
    type(d.get(), QStringLiteral("consigne_part_label_field"), QStringLiteral("Alternateur"));
    // Above 0 as typed, but 0,00 once rounded: the rounding has to come before the check.
    type(d.get(), QStringLiteral("consigne_amount_field"), QStringLiteral("0,004"));
    waitFor(d.get(), &ConsigneCreateDialog::saveFailed, QStringLiteral("consigne_save_btn"));
    EXPECT_EQ(d->errorText(), QStringLiteral("Le montant de la consigne doit être supérieur à 0."));
    EXPECT_TRUE(db().production().getConsigneDeposits().isEmpty());

    type(d.get(), QStringLiteral("consigne_amount_field"), QStringLiteral("399,999"));
    waitFor(d.get(), &ConsigneCreateDialog::saveFailed, QStringLiteral("consigne_save_btn"));
    ASSERT_TRUE(d->stored().has_value());
    // 399.999 rounds up to 400.00, in the dialog's answer and in the row read back.
    EXPECT_DOUBLE_EQ(d->stored()->deposit_amount_ttc, 400);
    EXPECT_DOUBLE_EQ(storedDeposit(d->stored()->id).deposit_amount_ttc, 400);
}

TEST_F(ConsigneDialogsTest, LinkingAnOrderFillsAnEmptyCustomerOnly)
{
    orders = { order(QStringLiteral("AA-1"), QStringLiteral("Nadia"), 4), order(QStringLiteral("BB-2"), QStringLiteral("Omar"), 9) };
    auto d = creator({}, orders);
    auto* link = d->findChild<QComboBox*>(QStringLiteral("consigne_repair_order_dropdown"));
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->count(), 3);
    EXPECT_EQ(link->itemText(0), QStringLiteral("Aucun OR lié"));
    EXPECT_EQ(link->itemText(2), orders[1].order_ref + QStringLiteral(" · BB-2 (Omar)"));

    // Entry 2 is the second order, BB-2, so the empty customer becomes Omar with id 9.
    d->linkOrder(2);
    EXPECT_EQ(edit(d.get(), QStringLiteral("consigne_customer_field"))->text(), QStringLiteral("Omar"));
    EXPECT_EQ(d->customerId(), 9);
    d->linkOrder(1); // a customer is there now: it stays
    EXPECT_EQ(edit(d.get(), QStringLiteral("consigne_customer_field"))->text(), QStringLiteral("Omar"));
    EXPECT_EQ(d->customerId(), 9);
    EXPECT_EQ(d->linkedOrderId(), orders[0].id);
    // Dropping the link does not take back the customer it had filled in.
    d->linkOrder(0);
    EXPECT_FALSE(d->linkedOrderId().has_value());
    EXPECT_EQ(d->customerId(), 9);
    d->linkOrder(1);

    type(d.get(), QStringLiteral("consigne_part_label_field"), QStringLiteral("Turbo"));
    // The space is taken as a thousands separator, giving 1200.
    type(d.get(), QStringLiteral("consigne_amount_field"), QStringLiteral("1 200"));
    waitFor(d.get(), &ConsigneCreateDialog::saveFailed, QStringLiteral("consigne_save_btn"));
    ASSERT_TRUE(d->stored().has_value());
    const ConsigneDeposit s = storedDeposit(d->stored()->id);
    EXPECT_EQ(s.repair_order_id, orders[0].id);
    // The deposit hangs on Nadia's order and still belongs to Omar: the link does not decide the
    // customer once one is set.
    EXPECT_EQ(s.customer_id, 9);
    EXPECT_DOUBLE_EQ(s.deposit_amount_ttc, 1200);
}

TEST_F(ConsigneDialogsTest, ThePickerSetsTheCustomerAndTypingKeepsTheId)
{
    auto d = creator({ customer(4, QStringLiteral("Nadia Berrada"), QStringLiteral("0612")), customer(5, QStringLiteral("Omar"), std::nullopt) });
    whenModal<GarageSearchPicker>([](GarageSearchPicker* p) {
        // Only Nadia has this phone, so the first entry left by the search is hers.
        p->findChild<QLineEdit*>(QStringLiteral("garage_picker_search"))->setText(QStringLiteral("0612"));
        p->choose(0);
    });
    click(d.get(), QStringLiteral("consigne_pick_customer_btn"));
    EXPECT_EQ(edit(d.get(), QStringLiteral("consigne_customer_field"))->text(), QStringLiteral("Nadia Berrada"));
    EXPECT_EQ(d->customerId(), 4);
    // Changing the text corrects the name only; the customer stays the one picked.
    type(d.get(), QStringLiteral("consigne_customer_field"), QStringLiteral("Nadia B."));
    EXPECT_EQ(d->customerId(), 4);
}

TEST_F(ConsigneDialogsTest, RefundByEachMethodMovesCashOnlyForCash)
{
    const QString shiftId = openShift();
    struct Case {
        QString method;
        double cashOut;
    };
    // Cash comes last because `cash_out` adds up over one shift: 0 after card, 0 after transfer,
    // 400.5 after cash. With cash first, the others would read 400.5 too.
    const QList<Case> cases = { { QStringLiteral("card"), 0 }, { QStringLiteral("transfer"), 0 }, { QStringLiteral("cash"), 400.5 } };
    for (const Case& c : cases) {
        const ConsigneDeposit deposit = held(QStringLiteral("Alternateur ") + c.method, 400.5, QStringLiteral("avant"));
        ConsigneRefundDialog d(window.get(), deposit, QStringLiteral("Sara"));
        showOnWindow(&d);
        EXPECT_EQ(d.method(), QStringLiteral("cash"));
        EXPECT_TRUE(shown(&d, QStringLiteral("consigne_refund_cash_note")));
        click(&d, QStringLiteral("consigne_refund_method_") + c.method);
        EXPECT_EQ(d.method(), c.method);
        EXPECT_EQ(shown(&d, QStringLiteral("consigne_refund_cash_note")), c.method == QStringLiteral("cash"));
        waitFor(&d, &ConsigneRefundDialog::refundFailed, QStringLiteral("consigne_refund_confirm_btn"));
        ASSERT_TRUE(d.refunded().has_value()) << d.errorText().toStdString();
        const ConsigneDeposit s = storedDeposit(deposit.id);
        EXPECT_EQ(s.status, QStringLiteral("returned_refunded"));
        EXPECT_EQ(s.refund_method, c.method);
        EXPECT_EQ(s.notes, QStringLiteral("avant")); // empty refund notes keep the earlier ones
        EXPECT_NEAR(db().shifts().getShiftById(shiftId)->cash_out, c.cashOut, 1e-9) << c.method.toStdString();
    }
    // Three refunds, one movement: card and transfer leave no trace in the drawer's records.
    EXPECT_EQ(db().shifts().getCashMovements(shiftId).size(), 1);
}

TEST_F(ConsigneDialogsTest, ACashRefundWithoutShiftMovesNoCashAndNotesReplace)
{
    const ConsigneDeposit deposit = held(QStringLiteral("Démarreur"), 150, QStringLiteral("avant"));
    ConsigneRefundDialog d(window.get(), deposit, QStringLiteral("Atelier"));
    showOnWindow(&d);
    typeNotes(&d, QStringLiteral("consigne_refund_notes_field"), QStringLiteral(" Ancienne pièce reçue "));
    waitFor(&d, &ConsigneRefundDialog::refundFailed, QStringLiteral("consigne_refund_confirm_btn"));
    ASSERT_TRUE(d.refunded().has_value());
    // New notes replace "avant" and are trimmed, unlike empty ones, which leave it.
    EXPECT_EQ(storedDeposit(deposit.id).notes, QStringLiteral("Ancienne pièce reçue"));
    // Confirms the premise that no shift is open; the refund went through all the same.
    EXPECT_EQ(db().shifts().getActiveShift(), std::nullopt);
}

TEST_F(ConsigneDialogsTest, ADepositRefundedMeanwhileIsRefusedAndTheDialogStays)
{
    const ConsigneDeposit deposit = held(QStringLiteral("Compresseur clim"), 600);
    ConsigneRefundDialog d(window.get(), deposit, QStringLiteral("Sara"));
    showOnWindow(&d);
    EXPECT_EQ(labelText(&d, QStringLiteral("consigne_refund_amount")), QStringLiteral("Montant à restituer : 600,00 DH"));
    // Refunded behind the open dialog, whose own copy still says held.
    db().production().refundConsigneDeposit(deposit.id, std::nullopt, QStringLiteral("Karim"), QStringLiteral("card"));
    waitFor(&d, &ConsigneRefundDialog::refundFailed, QStringLiteral("consigne_refund_confirm_btn"));
    EXPECT_FALSE(d.refunded().has_value());
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.errorText(), QStringLiteral("Impossible de rembourser la consigne : Cette consigne ne peut pas être remboursée (statut actuel : "
                                            "returned_refunded)."))
        << d.errorText().toStdString();
    // The first refund stands: the dialog was on cash, and did not overwrite the method.
    EXPECT_EQ(storedDeposit(deposit.id).refund_method, QStringLiteral("card"));
    // Usable again, so a refusal does not leave the dialog locked.
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("consigne_refund_confirm_btn"))->isEnabled());
    picture(&d, QStringLiteral("consigne_refund_refused"));
}

TEST_F(ConsigneDialogsTest, TheFreeFunctionsAnswerNothingOnCancel)
{
    // askCreate blocks until its dialog closes, so the cancel must be arranged beforehand.
    whenModal<ConsigneCreateDialog>([this](ConsigneCreateDialog* d) { click(d, QStringLiteral("consigne_cancel_btn")); });
    EXPECT_FALSE(ConsigneDialogs::askCreate(window.get(), {}, {}).has_value());
    const ConsigneDeposit deposit = held(QStringLiteral("Injecteur"), 90);
    whenModal<ConsigneRefundDialog>([this](ConsigneRefundDialog* d) { click(d, QStringLiteral("consigne_refund_cancel_btn")); });
    EXPECT_FALSE(ConsigneDialogs::askRefund(window.get(), deposit, QStringLiteral("Sara")).has_value());
    EXPECT_TRUE(storedDeposit(deposit.id).isHeld());
}

TEST_F(ConsigneDialogsTest, PicturesWideNarrowAndArabic)
{
    orders = { order(QStringLiteral("12345-A-6"), QStringLiteral("Nadia Berrada"), 4) };
    const QList<Customer> customers = { customer(4, QStringLiteral("Nadia Berrada"), QStringLiteral("0612")) };
    const ConsigneDeposit deposit = held(QStringLiteral("Alternateur Bosch — Consigne"), 400.5);
    const auto shoot = [&](const QString& suffix) {
        // Built anew for each picture, after the window's size and the language are set.
        auto c = creator(customers, orders);
        type(c.get(), QStringLiteral("consigne_part_label_field"), QStringLiteral("Alternateur Bosch — Consigne"));
        type(c.get(), QStringLiteral("consigne_amount_field"), QStringLiteral("400,50"));
        c->linkOrder(1);
        picture(c.get(), QStringLiteral("consigne_create_") + suffix);
        // Closes the first dialog before the second is shown over the same window.
        c.reset();
        ConsigneRefundDialog r(window.get(), deposit, QStringLiteral("Sara"));
        showOnWindow(&r);
        picture(&r, QStringLiteral("consigne_refund_") + suffix);
    };
    window->resize(1280, 800);
    shoot(QStringLiteral("wide"));
    window->resize(360, 700);
    shoot(QStringLiteral("narrow"));
    window->resize(1280, 800);
    // Declared last, so the wide and narrow pictures are taken in French and the last one alone in
    // Arabic.
    const InArabic arabic;
    shoot(QStringLiteral("arabic"));
}

} // namespace
