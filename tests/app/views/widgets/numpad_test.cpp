/*
 * Works a keypad beside a live cart and checks what reaches the chosen line, what stays in the
 * entry and which supervisor questions come up. Figures are mostly fed straight to the pad, then
 * applied by clicking its real buttons, found by object name. Events are processed after the cart
 * or settings change, so that the pad has caught up before it is read. Questions are modal and
 * block the click that raises them, so their answers are armed beforehand. An applied figure
 * empties the entry, while a refused one stays there to be corrected.
 */
#include <QHBoxLayout>

#include "cart_panel_fixture.h"
#include "config/app_theme.h"
#include "views/widgets/numpad.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "core/database/audit_store.h"

namespace {

// The window owns the pad as its Qt parent, so the fixture keeps a plain pointer and does not
// delete it.
class NumpadTest : public CartViewTest {
protected:
    Numpad* pad = nullptr;
    int closes = 0;

    void SetUp() override
    {
        // The base set-up comes first: the layout below needs its window.
        CartViewTest::SetUp();
        auto* layout = new QHBoxLayout(window.get());
        pad = new Numpad([this] { ++closes; }, window.get());
        layout->addStretch(1);
        layout->addWidget(pad);
        window->show();
        QApplication::processEvents();
    }

    // Sends one character per call, past both buttons and key events. The "00" key is a single
    // call with two characters, so tests that need it call onDigit themselves.
    void type(const QString& keys)
    {
        for (const QChar k : keys)
            pad->onDigit(QString(k));
    }

    void press(const char* name)
    {
        QTest::mouseClick(named<QPushButton>(pad, QString::fromLatin1(name)), Qt::LeftButton);
        // Lets what the click queued run before the test reads the pad, the cart or the notice.
        QApplication::processEvents();
    }

    // The titles of the supervisor questions `action` raises; each is granted by the manager
    // when `grant` is set, else refused.
    QStringList questions(const std::function<void()>& action, bool grant, int expected = 1)
    {
        QStringList titles;
        // Arms one handler at a time, up to `expected` of them; each handler arms the next.
        std::function<void(int)> arm = [&](int left) {
            if (left <= 0)
                return;
            // `left` is copied because arm() has already returned when the dialog appears; the
            // titles are shared by reference so that every handler adds to the same list.
            whenModal<SupervisorAuthDialog>([&, left](SupervisorAuthDialog* s) {
                titles << labelText(s, QStringLiteral("titleLabel"));
                if (grant) {
                    // The next handler is armed before the PIN is typed, as granting this question
                    // can raise the following one at once.
                    arm(left - 1);
                    QTest::keyClicks(s, QStringLiteral("4815"));
                } else {
                    // A refusal arms nothing more: the action is expected to stop there.
                    QTest::keyClick(s, Qt::Key_Escape);
                }
            });
        };
        // Must come before the action, which does not return while a question is open.
        arm(expected);
        action();
        QApplication::processEvents();
        return titles;
    }
};

TEST_F(NumpadTest, TheEntryTakesTenCharactersOnePointAndNothingWhenEmpty)
{
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Farine 5kg"), 45, 100), 2));
    QApplication::processEvents();
    press("numpadApply"); // empty entry: nothing, not even a notice
    EXPECT_TRUE(notice().isEmpty());
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 2);

    type(QStringLiteral("123456789"));
    pad->onDigit(QStringLiteral("00"));
    // The limit looks at the length before adding: nine characters are under ten, so "00" goes in
    // whole and makes eleven. From then on each key is ignored, as the next check shows.
    EXPECT_EQ(pad->entry().size(), 11);
    pad->onDigit(QStringLiteral("1"));
    EXPECT_EQ(pad->entry().size(), 11);
    pad->onClear();
    type(QStringLiteral("5.."));
    // The second point is dropped, and the trailing one is kept so that decimals can follow.
    EXPECT_EQ(pad->entry().toStdString(), "5.");
    EXPECT_EQ(labelText(pad, QStringLiteral("numpadEntry")).toStdString(), "5. pcs");
    picture(pad, QStringLiteral("numpad_quantity_entry_5"));
    press("numpadApply");
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 5);
    // Applying empties the entry, so the next figure starts afresh.
    EXPECT_TRUE(pad->entry().isEmpty());

    // From the keyboard, the French decimal comma is the point.
    pad->setFocus();
    QTest::keyClicks(pad, QStringLiteral("1,5"));
    EXPECT_EQ(pad->entry().toStdString(), "1.5");
    QTest::keyClick(pad, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 1.5);
    // An Arabic keyboard's digits are their values, not nothing, and its decimal separator or
    // comma is the point.
    for (const QString& typed : {QStringLiteral("\u0662,\u0665"), QStringLiteral("\u0662\u066B\u0665"), QStringLiteral("\u0662\u060C\u0665")}) {
        for (const QChar c : typed) {
            // Sent as a key event with an unknown key code, so the pad can only go by the
            // character it carries. This local `press` hides the fixture's method inside the loop.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pad, &press);
        }
        EXPECT_EQ(pad->entry().toStdString(), "2.5") << typed.toStdString();
        QTest::keyClick(pad, Qt::Key_Return);
        // Return has applied 2.5 and emptied the entry, so each way of writing it starts from
        // nothing.
        EXPECT_DOUBLE_EQ(cart().items().first().quantity, 2.5);
    }

    // An index of -1 leaves no line chosen, so the 3 typed next has nowhere to go and the pad says
    // so.
    cart().selectItem(-1);
    type(QStringLiteral("3"));
    press("numpadApply");
    EXPECT_EQ(notice().toStdString(), "Veuillez sélectionner un article dans le ticket.");
    EXPECT_EQ(labelText(pad, QStringLiteral("numpadLineLabel")).toStdString(), "Aucun article");
}

TEST_F(NumpadTest, DiscountsAskApplyDiscountThenTheThresholdOnTheUnitPrice)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Veste en jean"), 20, 100), 4));
    QApplication::processEvents();
    pad->selectMode(NumpadTargetMode::discount);
    ASSERT_EQ(pad->targetMode(), NumpadTargetMode::discount);

    type(QStringLiteral("10"));
    // 10 % is within what the cashier may give alone. The 15 % further down asks, so the ceiling
    // lies between the two.
    EXPECT_TRUE(questions([&] { press("numpadApply"); }, true, 0).isEmpty());
    EXPECT_DOUBLE_EQ(cart().items().first().discountPercent, 10);

    type(QStringLiteral("150"));
    // The question shows the 150 that was typed, while the line is then held to 100 %.
    EXPECT_EQ(questions([&] { press("numpadApply"); }, true), QStringList({ QStringLiteral("REMISE EXCEPTIONNELLE (150%)") }));
    EXPECT_DOUBLE_EQ(cart().items().first().discountPercent, 100);

    // 3 DH off each unit at 20 is 15 %, whatever the quantity.
    pad->toggleDiscountType();
    ASSERT_EQ(pad->discountType(), DiscountType::amount);
    type(QStringLiteral("3"));
    // Measured against the whole line of 4 × 20 = 80, the same 3 would be only 3.75 %. The title
    // gives the amount as typed, not the percentage worked out from it.
    EXPECT_EQ(questions([&] { press("numpadApply"); }, false),
              QStringList({ QStringLiteral("REMISE EXCEPTIONNELLE (%1)").arg(AppTheme::formatCurrency(3)) }));
    EXPECT_EQ(pad->entry().toStdString(), "3"); // refused: the entry stays
    picture(pad, QStringLiteral("numpad_discount_amount_mode"));
    // The wider chip left the name less room: it is cut to that room, never clipped.
    const auto* name = pad->findChild<QLabel*>(QStringLiteral("numpadLineLabel"));
    ASSERT_NE(name, nullptr);
    // The text's own width is compared with the room inside the label: a name painted past its
    // edge would measure wider.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->contentsRect().width()) << name->text().toStdString();
}

// A figure the ticket refuses is said before any supervisor is asked to allow it, and stays typed.
TEST_F(NumpadTest, AFigureTooLargeForTheTicketIsRefusedBeforeTheQuestionAndStaysTyped)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Tajine"), 200, 100), 1));
    QApplication::processEvents();
    for (const NumpadTargetMode mode : { NumpadTargetMode::price, NumpadTargetMode::discount }) {
        pad->selectMode(mode);
        // Toggling flips between percentage and amount, so it is done only when the pad is not yet
        // on amounts; a second flip would undo it.
        if (mode == NumpadTargetMode::discount && pad->discountType() != DiscountType::amount)
            pad->toggleDiscountType();
        // Ten digits are still within the entry's limit, so the refusal can only come from the
        // ticket.
        type(QStringLiteral("9999999999"));
        // One answer is armed by default and would record the title of a question, so an empty
        // list means none was asked.
        EXPECT_TRUE(questions([&] { press("numpadApply"); }, false).isEmpty());
        EXPECT_TRUE(notice().startsWith(QStringLiteral("Montant invalide"))) << notice().toStdString();
        EXPECT_EQ(pad->entry().toStdString(), "9999999999");
        EXPECT_DOUBLE_EQ(cart().items().first().unitPriceTtc, 200);
        EXPECT_DOUBLE_EQ(cart().items().first().discountPercent, 0);
        // The refused figure is still in the entry and would otherwise run into the one typed for
        // the next mode.
        pad->onClear();
    }
}

TEST_F(NumpadTest, TheLastUnitAndAZeroQuantityAskVoidItem)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Baguette"), 2, 100), 1));
    QApplication::processEvents();
    // One less than a quantity of 1 is zero, which counts as removing the line, so the minus key
    // asks as the bin would. Refused, the line stays.
    EXPECT_EQ(questions([&] { press("numpadKey_-"); }, false), QStringList({ QStringLiteral("SUPPRESSION D'ARTICLE") }));
    ASSERT_EQ(cart().items().size(), 1);
    // The other way to zero: a quantity of 0 typed and applied, this time granted, so the line
    // goes.
    type(QStringLiteral("0"));
    EXPECT_EQ(questions([&] { press("numpadApply"); }, true), QStringList({ QStringLiteral("SUPPRESSION D'ARTICLE") }));
    EXPECT_TRUE(cart().items().isEmpty());

    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Croissant"), 3, 100), 3));
    QApplication::processEvents();
    // From 3 to 2 the line remains, and a cashier may do that without a question.
    EXPECT_TRUE(questions([&] { press("numpadKey_-"); }, false, 0).isEmpty());
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 2);
}

// The ticket changes while a PIN is typed (another station, a tablet): the discount goes to the
// line chosen, wherever it now sits, and the bin removes nothing once that line is gone.
TEST_F(NumpadTest, WhatAPinAllowsGoesToTheChosenLineAsItWas)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Harira"), 30, 100), 1));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Tajine"), 200, 100), 1));
    ASSERT_TRUE(cart().addProduct(product(3, QStringLiteral("Méchoui"), 250, 100), 1));
    cart().selectItem(1);
    QApplication::processEvents();
    pad->selectMode(NumpadTargetMode::discount);
    type(QStringLiteral("150")); // above the ceiling: the manager's PIN is asked
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* s) {
        // Runs while the PIN question is open. Tajine, chosen at index 1, moves to 0 and Méchoui
        // takes index 1, so a discount applied by the old index would land on the wrong dish.
        cart().removeItem(0);
        QTest::keyClicks(s, QStringLiteral("4815"));
    });
    press("numpadApply");
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_EQ(cart().items().at(0).product.label, QStringLiteral("Tajine"));
    EXPECT_DOUBLE_EQ(cart().items().at(0).discountPercent, 100);
    EXPECT_DOUBLE_EQ(cart().items().at(1).discountPercent, 0);

    cart().selectItem(0);
    QApplication::processEvents();
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* s) {
        // This time the chosen line itself goes. Méchoui slides into index 0, where a removal by
        // index would delete it.
        cart().removeItem(0);
        QTest::keyClicks(s, QStringLiteral("4815"));
    });
    pad->handleDeleteSelected();
    QApplication::processEvents();
    // Of the two lines, only the one removed during the question is gone; the granted bin took
    // nothing more.
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().product.label, QStringLiteral("Méchoui"));
    EXPECT_EQ(notice(), QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié."));
}

TEST_F(NumpadTest, LoweringWhatTheKitchenHasAsksAndSendsTheReduction)
{
    login(QStringLiteral("cashier"));
    addManager();
    // Restaurant mode is what makes the cart keep count of what went to the kitchen.
    save([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::restaurant; });
    ASSERT_TRUE(settings->isHospitalityMode());
    // The kitchen tickets go to a printer of the test that answers at once.
    CartKitchenPrinting printing;
    // Gives back a future that is already finished, so no printing is left to wait for.
    const auto printed = [] {
        PrinterResult ok;
        ok.success = true;
        return QtFuture::makeReadyFuture(ok);
    };
    printing.printKitchenTicket = [printed](const KitchenOrder&, const QString&, PaperSizeWidth) { return printed(); };
    printing.printKitchenVoidTicket = [printed](const KitchenOrder&, const QString&) { return printed(); };
    // Set before the dispatch, which prints through these callbacks.
    cart().setKitchenPrinting(printing);
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Tajine kefta"), 65, 100), 3));
    cart().dispatchCurrentTabToKitchen(true, QStringLiteral("Sara"));
    ASSERT_DOUBLE_EQ(cart().items().first().sentToKitchenQty, 3);
    cart().selectItem(0);
    QApplication::processEvents();
    // All 3 were sent, so 2 is below what the kitchen has. The line survives, yet this asks under
    // its own title, unlike the plain decrease of an unsent line.
    type(QStringLiteral("2"));
    EXPECT_EQ(questions([&] { press("numpadApply"); }, true), QStringList({ QStringLiteral("RÉDUCTION APRÈS ENVOI CUISINE") }));
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 2);
    // The unit taken back is logged as a voided item even though the line itself stays.
    EXPECT_FALSE(db().audit().getAuditLogs(QStringLiteral("void_item")).isEmpty());
    QApplication::processEvents(); // the printers' answers, while the cart is there to hear them
}

TEST_F(NumpadTest, ARaisedQuantityGoesThroughTheStockCheck)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Sucre 1kg"), 11, 4), 3));
    QApplication::processEvents();
    bool dialog = false;
    whenModal<OutOfStockDialog>([](OutOfStockDialog*) {}, &dialog);
    type(QStringLiteral("4"));
    press("numpadApply");
    EXPECT_FALSE(dialog); // 3 → 4 of a stock of 4
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 4);
    // Armed again for the second figure, which is the one expected to open the dialog.
    whenModal<OutOfStockDialog>([](OutOfStockDialog*) {}, &dialog);
    type(QStringLiteral("6"));
    press("numpadApply");
    // 6 is more than the stock of 4. The quantity stays at 4 and the 6 stays typed, as with any
    // refused figure here.
    EXPECT_TRUE(dialog);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 4);
    EXPECT_EQ(pad->entry().toStdString(), "6");
}

TEST_F(NumpadTest, ModesFollowTheSettingsAndTheResetChipAlwaysAsks)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Gants"), 40, 100)));
    QApplication::processEvents();
    pad->selectMode(NumpadTargetMode::price);
    ASSERT_EQ(pad->targetMode(), NumpadTargetMode::price);
    // Prices are switched off while the pad is in price mode, so it must fall back to quantity by
    // itself; choosing price again then only brings the notice.
    save([](SettingsUpdate& u) { u.allowCustomPrice = false; });
    QApplication::processEvents();
    EXPECT_EQ(pad->targetMode(), NumpadTargetMode::quantity);
    pad->selectMode(NumpadTargetMode::price);
    EXPECT_EQ(notice().toStdString(), "La modification manuelle des prix est désactivée dans les paramètres.");
    EXPECT_EQ(pad->targetMode(), NumpadTargetMode::quantity);

    pad->selectMode(NumpadTargetMode::discount);
    // Resetting is carried out and announced even when there is nothing to remove.
    press("numpadPreset_0"); // "0%" on a line without a discount
    EXPECT_EQ(notice().toStdString(), "Remise retirée sur Gants");
    // A preset acts at once, with no press on the apply key.
    press("numpadPreset_2"); // "10%"
    EXPECT_DOUBLE_EQ(cart().items().first().discountPercent, 10);
}

// Three worded keys share the 270 px pad: each caption keeps its natural size inside its key,
// whatever the shop's currency makes of "Remise <symbol>".
TEST_F(NumpadTest, TheModeCaptionsFitTheirKeys)
{
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Veste en jean"), 20, 100)));
    QApplication::processEvents();
    for (const QString& currency : { QStringLiteral("DH"), QStringLiteral("MAD"), QStringLiteral("EUR") }) {
        // The discount key's caption holds the currency, so each symbol is tried with the discount
        // type both ways.
        save([&](SettingsUpdate& u) { u.currency = currency; });
        for (const DiscountType type : { DiscountType::percentage, DiscountType::amount }) {
            if (pad->targetMode() != NumpadTargetMode::discount)
                pad->selectMode(NumpadTargetMode::discount);
            if (pad->discountType() != type)
                pad->toggleDiscountType();
            QApplication::processEvents();
            for (const char* name : { "numpadModeQuantity", "numpadModePrice", "numpadModeDiscount" }) {
                auto* key = named<QPushButton>(pad, QString::fromLatin1(name));
                // A size hint wider than the key would mean that the layout squeezed it below what
                // its caption needs.
                EXPECT_LE(key->sizeHint().width(), key->width()) << currency.toStdString() << ' ' << name;
            }
        }
    }
}

} // namespace

// Under Arabic the pad's panel mirrors, its keys keep the keypad's order.
TEST_F(NumpadTest, UnderArabicTheKeysKeepTheirOrder)
{
    // The whole application turns, as the language switch leaves it.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // The turn reaches the pad through events, so its direction and key positions are read only
    // after them.
    QApplication::processEvents();
    ASSERT_EQ(pad->layoutDirection(), Qt::RightToLeft);
    // Positions are taken from the pad's own left edge, so keys compare whatever container holds
    // them.
    const auto left = [&](const char* name) { return named<QPushButton>(pad, QString::fromLatin1(name))->mapTo(pad, QPoint(0, 0)).x(); };
    for (const auto& row : { std::array { "numpadKey_7", "numpadKey_8", "numpadKey_9", "numpadKey_C" },
             std::array { "numpadKey_0", "numpadKey_00", "numpadKey_.", "numpadKey_-" } }) {
        // Stops one short of the end, as each key is compared with the one after it.
        for (size_t i = 0; i + 1 < row.size(); ++i)
            EXPECT_LT(left(row[i]), left(row[i + 1])) << row[i];
    }
    // The keys must also still type their own figures: 7 then 00 gives 700.
    press("numpadKey_7");
    press("numpadKey_00");
    EXPECT_EQ(pad->entry(), QStringLiteral("700"));
}
