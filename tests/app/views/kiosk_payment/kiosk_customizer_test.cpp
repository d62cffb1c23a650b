/*
 * Drives the customiser dialog from opening to closing: group rules, option chips, quantity, quick
 * notes, price and what finally reaches the cart. A test saves the groups first, then opens the
 * dialog for the burger, clicks its children by object name and reads labels, chips and the
 * kiosk's cart. The choices and the note live in the kiosk while the dialog is open, so a reset or
 * a close has to be checked on both sides. The dialog deletes itself on closing, and the kiosk's
 * product is cleared only afterwards, which is why many tests end in a wait.
 */
#include "kiosk_view_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "views/kiosk/widgets/kiosk_customizer_group_card.h"
#include "views/kiosk/widgets/kiosk_customizer_option_chip.h"
#include "views/kiosk/widgets/kiosk_customizer_rules.h"
#include "views/kiosk/widgets/kiosk_product_customizer_dialog.h"
#include "running_happy_hour.h"

namespace {

class KioskCustomizerTest : public KioskViewTest {
protected:
    Product burger;

    void SetUp() override
    {
        KioskViewTest::SetUp();
        // The base price of 50 is the start of every total worked out below.
        burger = dish(7, QStringLiteral("Smash Burger Double Cheddar"), 50);
        // The groups a new database is seeded with would apply to every burger.
        for (const ModifierGroup& seeded : db().hospitality().getModifierGroups())
            db().hospitality().deleteModifierGroup(seeded.id);
        kiosk().startOrder();
        kiosk().selectOrderType(KioskOrderType::takeaway);
    }

    // The burger's three groups: a required doneness, two sauces at least, free extras.
    void burgerGroups()
    {
        // The groups cover three kinds of rule. This one is marked required with a minimum of 0,
        // which still demands one choice and shows as 0/1. The dialog numbers the groups from 1 in
        // this order.
        saveGroup(QStringLiteral("g1"), QStringLiteral("Cuisson"), burger.id, true, 0, 1,
                  { option(QStringLiteral("c1"), QStringLiteral("g1"), QStringLiteral("Saignant"), 0),
                    option(QStringLiteral("c2"), QStringLiteral("g1"), QStringLiteral("À point"), 0),
                    option(QStringLiteral("c3"), QStringLiteral("g1"), QStringLiteral("Bien cuit"), 0) });
        // Not marked required, yet its minimum of 2 makes it mandatory; the maximum is 3 of the
        // four sauces.
        saveGroup(QStringLiteral("g2"), QStringLiteral("Sauces"), burger.id, false, 2, 3,
                  { option(QStringLiteral("s1"), QStringLiteral("g2"), QStringLiteral("Ketchup"), 0),
                    option(QStringLiteral("s2"), QStringLiteral("g2"), QStringLiteral("Mayo"), 0),
                    option(QStringLiteral("s3"), QStringLiteral("g2"), QStringLiteral("Harissa"), 3),
                    option(QStringLiteral("s4"), QStringLiteral("g2"), QStringLiteral("Barbecue"), 0) });
        // A maximum of 0 sets no limit, and the last option has a negative price, so it lowers the
        // total.
        saveGroup(QStringLiteral("g3"), QStringLiteral("Suppléments"), burger.id, false, 0, 0,
                  { option(QStringLiteral("x1"), QStringLiteral("g3"), QStringLiteral("Cheddar"), 5),
                    option(QStringLiteral("x2"), QStringLiteral("g3"), QStringLiteral("Bacon"), 8),
                    option(QStringLiteral("x3"), QStringLiteral("g3"), QStringLiteral("Sans tomate"), -2) });
    }

    // Opens the dialog the way the tests need it: shown and not run modally, so the test goes on
    // clicking while it is up.
    KioskProductCustomizerDialog* open(const Product& product, QSize windowSize = QSize(1280, 800))
    {
        window->resize(windowSize);
        window->show();
        // The kiosk has to know the product before the dialog works on it, since it holds the
        // choices and the note until the add.
        kiosk().openCustomizer(product);
        auto* dialog = new KioskProductCustomizerDialog(*context, product, window.get());
        // Deletion on close is what turns the tests' QPointer guards null; the plain pointer must
        // not be used after that.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        TestSupport::settleLayouts();
        return dialog;
    }

    static void tapOption(QWidget* dialog, const QString& id)
    {
        auto* chip = dialog->findChild<KioskCustomizerOptionChip*>(QStringLiteral("kioskCustomizerOption_") + id);
        ASSERT_NE(chip, nullptr) << id.toStdString();
        QTest::mouseClick(chip, Qt::LeftButton);
    }
    static QPushButton* button(QWidget* dialog, const char* name) { return dialog->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Returns an empty text when the dialog has no such group, so a wrong number fails the
    // comparison and does not crash.
    static QString status(QWidget* dialog, int group)
    {
        auto* card = dialog->findChild<QWidget*>(QStringLiteral("kioskCustomizerGroup_%1").arg(group));
        return card ? labelText(card, QStringLiteral("kioskCustomizerGroupStatus")) : QString();
    }
    static bool groupFlagged(QWidget* dialog, int group)
    {
        auto* card = dialog->findChild<QWidget*>(QStringLiteral("kioskCustomizerGroup_%1").arg(group));
        // The error label exists whether or not it applies, so its visibility is what counts; a
        // group that is absent counts as not flagged.
        return card && card->findChild<QLabel*>(QStringLiteral("kioskCustomizerGroupError"))->isVisible();
    }
    static bool warningShown(QWidget* dialog) { return dialog->findChild<QLabel*>(QStringLiteral("kioskCustomizerWarning"))->isVisible(); }
};

// Follows validation from the refused add to the accepted one. Errors stay hidden until the first
// attempt; after that each tap updates them, and they vanish when the last short group is
// complete.
TEST_F(KioskCustomizerTest, RequiredGroupsBlockTheAddUntilTheLastShortGroupIsCompleted)
{
    burgerGroups();
    KioskProductCustomizerDialog* dialog = open(burger);
    EXPECT_EQ(status(dialog, 1), QStringLiteral("REQUIS (0/1)"));
    EXPECT_EQ(status(dialog, 2), QStringLiteral("REQUIS (0/2)"));
    // An optional group shows its maximum as stored, so the unlimited group reads MAX 0.
    EXPECT_EQ(status(dialog, 3), QStringLiteral("OPTIONNEL • MAX 0"));
    EXPECT_FALSE(warningShown(dialog));

    QTest::mouseClick(button(dialog, "kioskCustomizerAdd"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
    EXPECT_TRUE(dialog->isValidationShown());
    EXPECT_TRUE(warningShown(dialog));
    // Only the end is compared, as the label may carry something before the message. Both groups
    // are short here, and the footer names the first.
    EXPECT_TRUE(labelText(dialog, QStringLiteral("kioskCustomizerWarning"))
                    .endsWith(QStringLiteral("Veuillez sélectionner au moins 1 option(s) dans Cuisson")));
    EXPECT_TRUE(groupFlagged(dialog, 1));
    EXPECT_TRUE(groupFlagged(dialog, 2));
    EXPECT_FALSE(groupFlagged(dialog, 3));
    picture(dialog, QStringLiteral("kiosk_customizer_validation_wide_dark"));

    // The first group completed: validation stays for the second, now named in the footer.
    tapOption(dialog, QStringLiteral("c2"));
    EXPECT_EQ(status(dialog, 1), QStringLiteral("OK (1/1)"));
    EXPECT_FALSE(groupFlagged(dialog, 1));
    EXPECT_TRUE(groupFlagged(dialog, 2));
    EXPECT_TRUE(labelText(dialog, QStringLiteral("kioskCustomizerWarning"))
                    .endsWith(QStringLiteral("Veuillez sélectionner au moins 2 option(s) dans Sauces")));
    tapOption(dialog, QStringLiteral("s1"));
    // One sauce of two is still short, so validation has to stay on after this tap.
    EXPECT_TRUE(dialog->isValidationShown());
    tapOption(dialog, QStringLiteral("s3"));
    EXPECT_FALSE(dialog->isValidationShown());
    EXPECT_FALSE(warningShown(dialog));
    EXPECT_FALSE(groupFlagged(dialog, 2));
    // Once satisfied the count runs against the maximum: two sauces read 2/3, while the unmet
    // state above counted against the minimum as 0/2.
    EXPECT_EQ(status(dialog, 2), QStringLiteral("OK (2/3)"));

    QPointer<KioskProductCustomizerDialog> guard(dialog);
    QTest::mouseClick(button(dialog, "kioskCustomizerAdd"), Qt::LeftButton);
    KAVRI_WAIT_TRUE(!guard, 5000);
    ASSERT_EQ(kiosk().cartItems().size(), 1);
    // The three are c2, s1 and s3, the choices from both mandatory groups on a single line.
    EXPECT_EQ(kiosk().cartItems().first().selectedModifiers.size(), 3);
    EXPECT_FALSE(kiosk().customizingProduct().has_value());
}

// A maximum of one makes a tap replace the earlier choice, while a larger maximum makes further
// taps do nothing once it is reached.
TEST_F(KioskCustomizerTest, SingleChoiceGroupsSwapTheirOptionAndAFullGroupIgnoresMoreTaps)
{
    burgerGroups();
    KioskProductCustomizerDialog* dialog = open(burger);
    const auto chosen = [&](const char* id) {
        return dialog->findChild<KioskCustomizerOptionChip*>(QStringLiteral("kioskCustomizerOption_") + QString::fromLatin1(id))->isChosen();
    };
    EXPECT_TRUE(dialog->findChild<KioskCustomizerOptionChip*>(QStringLiteral("kioskCustomizerOption_c1"))->isSingleChoice());
    EXPECT_FALSE(dialog->findChild<KioskCustomizerOptionChip*>(QStringLiteral("kioskCustomizerOption_s1"))->isSingleChoice());
    tapOption(dialog, QStringLiteral("c1"));
    tapOption(dialog, QStringLiteral("c3"));
    EXPECT_FALSE(chosen("c1"));
    EXPECT_TRUE(chosen("c3"));
    // A second tap on the chosen option takes it back, even in a required group, which then counts
    // as short again.
    tapOption(dialog, QStringLiteral("c3"));
    EXPECT_FALSE(chosen("c3"));
    EXPECT_EQ(status(dialog, 1), QStringLiteral("REQUIS (0/1)"));

    for (const char* id : { "s1", "s2", "s3", "s4" })
        tapOption(dialog, QString::fromLatin1(id));
    EXPECT_TRUE(chosen("s3"));
    // The three sauces before it already fill the group, so the fourth tap is dropped and does not
    // push out an older choice.
    EXPECT_FALSE(chosen("s4"));
    EXPECT_EQ(status(dialog, 2), QStringLiteral("OK (3/3)"));
    // No limit below 1.
    for (const char* id : { "x1", "x2", "x3" })
        tapOption(dialog, QString::fromLatin1(id));
    EXPECT_TRUE(chosen("x1") && chosen("x2") && chosen("x3"));
    dialog->reject();
}

// Keeps one running total through option, quantity and reduction, and ends by comparing the button
// with what the cart charges.
TEST_F(KioskCustomizerTest, TheAddButtonShowsTheLineTotalWithOptionsAndQuantity)
{
    saveGroup(QStringLiteral("g1"), QStringLiteral("Suppléments"), burger.id, false, 0, 0,
              { option(QStringLiteral("x1"), QStringLiteral("g1"), QStringLiteral("Cheddar"), 5),
                option(QStringLiteral("x2"), QStringLiteral("g1"), QStringLiteral("Sans tomate"), -2) });
    KioskProductCustomizerDialog* dialog = open(burger);
    QPushButton* add = button(dialog, "kioskCustomizerAdd");
    QPushButton* minus = button(dialog, "kioskCustomizerMinus");
    EXPECT_EQ(add->text(), QStringLiteral("Ajouter au panier • ") + AppTheme::formatCurrency(50));
    EXPECT_EQ(labelText(dialog, QStringLiteral("kioskCustomizerBase")), QStringLiteral("Base : ") + AppTheme::formatCurrency(50));
    // The quantity starts at 1 and cannot go lower, so minus is disabled from the beginning.
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_EQ(labelText(dialog, QStringLiteral("kioskCustomizerQuantity")), QStringLiteral("1"));

    tapOption(dialog, QStringLiteral("x1"));
    QTest::mouseClick(button(dialog, "kioskCustomizerPlus"), Qt::LeftButton);
    // Options count per piece: (50 + 5) * 2 = 110.
    EXPECT_EQ(add->text(), QStringLiteral("Ajouter au panier • ") + AppTheme::formatCurrency(110));
    // The check above formats both sides with the same function; this one pins the actual digits
    // and the decimal comma.
    EXPECT_TRUE(add->text().contains(QStringLiteral("110,00")));
    EXPECT_TRUE(minus->isEnabled());
    // Ten more on top of 2 make 12, and the eleven steps down that follow end at 1, where minus is
    // disabled again.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(button(dialog, "kioskCustomizerPlus"), Qt::LeftButton);
    EXPECT_EQ(labelText(dialog, QStringLiteral("kioskCustomizerQuantity")), QStringLiteral("12"));
    for (int i = 0; i < 11; ++i)
        QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_DOUBLE_EQ(dialog->quantity(), 1);

    // A reduction shows no price tag and lowers the total.
    auto* without = dialog->findChild<KioskCustomizerOptionChip*>(QStringLiteral("kioskCustomizerOption_x2"));
    EXPECT_TRUE(without->priceTag().isEmpty());
    EXPECT_EQ(dialog->findChild<KioskCustomizerOptionChip*>(QStringLiteral("kioskCustomizerOption_x1"))->priceTag(),
              QStringLiteral("+") + AppTheme::formatCurrency(5));
    tapOption(dialog, QStringLiteral("x2"));
    // Back at one piece: 50 + 5 - 2 = 53, so the cheddar chosen earlier still counts.
    EXPECT_EQ(add->text(), QStringLiteral("Ajouter au panier • ") + AppTheme::formatCurrency(53));

    QTest::mouseClick(button(dialog, "kioskCustomizerPlus"), Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(kiosk().cartItems().size(), 1);
    EXPECT_DOUBLE_EQ(kiosk().cartItems().first().quantity, 2);
    // Two pieces at 53 each, the same amount per piece as the button showed.
    EXPECT_DOUBLE_EQ(kiosk().subtotalTtc(), 106);
}

TEST_F(KioskCustomizerTest, QuickNotesToggleInTheCommaSeparatedNoteAndABlankNoteReachesTheCartAsNone)
{
    struct Case { const char* note; const char* chip; const char* after; };
    // The note is split at commas, its parts are trimmed and empty ones dropped, then joined again
    // with a comma and a space. A chip that is absent goes to the end, and one that is present is
    // taken out whatever its case. Only the first match goes: "Sans sel, sans SEL" keeps "sans
    // SEL".
    for (const Case& c : { Case { "sans oignon , , Sauce à part", "Bien cuit", "sans oignon, Sauce à part, Bien cuit" },
                           Case { "sans oignon, Sauce à part, Bien cuit", "Sans oignon", "Sauce à part, Bien cuit" },
                           Case { "", "Sans sel", "Sans sel" },
                           Case { "Sans sel", "Sans sel", "" },
                           Case { "Sans sel, sans SEL", "Sans sel", "sans SEL" } })
        EXPECT_EQ(KioskCustomizerRules::toggleQuickNote(QString::fromUtf8(c.note), QString::fromUtf8(c.chip)), QString::fromUtf8(c.after))
            << c.note << " / " << c.chip;
    EXPECT_TRUE(KioskCustomizerRules::hasQuickNote(QStringLiteral(" sans oignon ,, Sauce à part"), QStringLiteral("Sans oignon")));
    // A whole entry has to match, so the plural does not light the chip for the singular.
    EXPECT_FALSE(KioskCustomizerRules::hasQuickNote(QStringLiteral("Sans oignons"), QStringLiteral("Sans oignon")));

    // The standard recipe: no group, the chips and the field store the note as it goes.
    KioskProductCustomizerDialog* dialog = open(burger);
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("kioskCustomizerStandard")), nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("kioskCustomizerNote"));
    field->setText(QStringLiteral("sans oignon , , Sauce à part"));
    // Typed text is stored as it stands, stray commas included; it is tidied only when a chip
    // rewrites the note.
    EXPECT_EQ(kiosk().customizerNote(), field->text());
    // The chips read the note too, so typing lights the first two without a click.
    EXPECT_TRUE(button(dialog, "kioskQuickNote_0")->property("active").toBool());
    EXPECT_TRUE(button(dialog, "kioskQuickNote_1")->property("active").toBool());
    EXPECT_FALSE(button(dialog, "kioskQuickNote_2")->property("active").toBool());
    QTest::mouseClick(button(dialog, "kioskQuickNote_2"), Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("sans oignon, Sauce à part, Bien cuit"));
    // The cursor moves to the end, so further typing continues after the note just added.
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_EQ(kiosk().customizerNote(), field->text());
    picture(dialog, QStringLiteral("kiosk_customizer_standard_recipe_dark"));
    QTest::mouseClick(button(dialog, "kioskCustomizerAdd"), Qt::LeftButton);
    ASSERT_EQ(kiosk().cartItems().size(), 1);
    EXPECT_EQ(kiosk().cartItems().first().note.value_or(QString()), QStringLiteral("sans oignon, Sauce à part, Bien cuit"));

    // Blanks only: no note on the line; the same product again is a second line.
    KioskProductCustomizerDialog* again = open(burger);
    again->findChild<QLineEdit*>(QStringLiteral("kioskCustomizerNote"))->setText(QStringLiteral("   "));
    // The Return key sent to the dialog does the same as the add button.
    QTest::keyClick(again, Qt::Key_Return);
    ASSERT_EQ(kiosk().cartItems().size(), 2);
    EXPECT_FALSE(kiosk().cartItems().at(1).note.has_value());
}

// A plain burger is in the cart beforehand, so the test also shows that an abandoned choice does
// not leak into an existing line.
TEST_F(KioskCustomizerTest, ClosingWithoutAddingLeavesTheCartAndClearsTheCustomiserAfterwards)
{
    burgerGroups();
    kiosk().addToCartDirect(burger);
    for (const bool byEscape : { false, true }) {
        KioskProductCustomizerDialog* dialog = open(burger);
        tapOption(dialog, QStringLiteral("c1"));
        // The choice is already in the kiosk while the dialog is open, which is why closing has to
        // clear it.
        ASSERT_EQ(kiosk().selectedModifiers().size(), 1);
        QPointer<KioskProductCustomizerDialog> guard(dialog);
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(button(dialog, "kioskCustomizerClose"), Qt::LeftButton);
        // Waits for both the deletion of the dialog and the clearing of the product, as neither is
        // certain to have happened when the click or key returns.
        KAVRI_WAIT_TRUE(!guard && !kiosk().customizingProduct().has_value(), 5000);
        EXPECT_TRUE(kiosk().selectedModifiers().isEmpty());
        ASSERT_EQ(kiosk().cartItems().size(), 1);
        EXPECT_TRUE(kiosk().cartItems().first().selectedModifiers.isEmpty());
    }
}

// The kiosk forgets the product while the dialog still displays it, so the add finds nothing to
// add and must neither fill the cart of the next customer nor keep the dialog open.
TEST_F(KioskCustomizerTest, AnInactivityResetLeavesTheDialogOpenAndItsAddThenAddsNothing)
{
    burgerGroups();
    KioskProductCustomizerDialog* dialog = open(burger);
    kiosk().resetToAttract();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("kioskCustomizerGroup_3")), nullptr);
    // One doneness and two sauces satisfy both mandatory groups, so the empty cart at the end
    // cannot be put down to validation.
    for (const char* id : { "c1", "s1", "s2" })
        tapOption(dialog, QString::fromLatin1(id));
    QPointer<KioskProductCustomizerDialog> guard(dialog);
    QTest::mouseClick(button(dialog, "kioskCustomizerAdd"), Qt::LeftButton);
    KAVRI_WAIT_TRUE(!guard, 5000);
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
}

// Draws the same choices in four combinations of style and window and checks the size and the
// badge each time.
TEST_F(KioskCustomizerTest, PicturesWideAndPortraitInBothStyles)
{
    burgerGroups();
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    // The badge is keyed by the burger's id and saved with each style, so the dialog finds it in
    // every round.
    identity.productBadges.insert(burger.id, QStringLiteral("bestseller"));
    struct Case { const char* style; QSize window; const char* name; };
    for (const Case& c : { Case { "light", QSize(1280, 800), "kiosk_customizer_wide_light" },
                           Case { "warm_dark", QSize(1280, 800), "kiosk_customizer_wide_dark" },
                           Case { "light", QSize(600, 1000), "kiosk_customizer_portrait_light" },
                           Case { "dark", QSize(600, 1000), "kiosk_customizer_portrait_dark" } }) {
        identity.backgroundStyle = QString::fromLatin1(c.style);
        settings->saveVisualIdentity(identity, true);
        KioskProductCustomizerDialog* dialog = open(burger, c.window);
        EXPECT_EQ(dialog->size(), KioskProductCustomizerDialog::sizeFor(c.window));
        tapOption(dialog, QStringLiteral("c2"));
        tapOption(dialog, QStringLiteral("s3"));
        tapOption(dialog, QStringLiteral("x1"));
        EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("kioskCustomizerBadge")), nullptr);
        picture(dialog, QString::fromLatin1(c.name));
        dialog->reject();
        // The next round opens the same product, so the late clearing from this one has to be over
        // first; otherwise it could wipe the new dialog's state.
        KAVRI_WAIT_TRUE(!kiosk().customizingProduct().has_value(), 5000);
    }
    // The size is bounded both ways: a tiny window still gives 320 by 360, larger than itself, and
    // a huge one no more than 840 by 860.
    EXPECT_EQ(KioskProductCustomizerDialog::sizeFor(QSize(200, 300)), QSize(320, 360));
    EXPECT_EQ(KioskProductCustomizerDialog::sizeFor(QSize(3000, 2000)), QSize(840, 860));
}

// A happy hour running now: the add button shows what the cart will charge, options on top of
// the lowered price, not the catalogue's.
TEST_F(KioskCustomizerTest, TheAddButtonShowsTheHappyHourPrice)
{
    saveGroup(QStringLiteral("g1"), QStringLiteral("Suppléments"), burger.id, false, 0, 0,
              { option(QStringLiteral("x1"), QStringLiteral("g1"), QStringLiteral("Cheddar"), 5) });
    // The rule is saved before the dialog opens, so the price is already lowered when the button
    // is first drawn.
    db().hospitality().savePricingRule(happyHourRunningNow(QStringLiteral("hh"), 20));

    KioskProductCustomizerDialog* dialog = open(burger);
    QPushButton* add = button(dialog, "kioskCustomizerAdd");
    tapOption(dialog, QStringLiteral("x1"));
    QTest::mouseClick(button(dialog, "kioskCustomizerPlus"), Qt::LeftButton);
    // 20 percent off applies to the dish alone: 50 becomes 40, plus 5 for the cheddar, times 2 is
    // 90. Lowering the option as well would give 88, and the catalogue price 110.
    EXPECT_EQ(add->text(), QStringLiteral("Ajouter au panier • ") + AppTheme::formatCurrency(90));
    picture(dialog, QStringLiteral("kiosk_customizer_happy_hour"));
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(kiosk().cartItems().size(), 1);
    // The cart has to reach the same 90 as the button, so the customer pays what was shown.
    EXPECT_DOUBLE_EQ(kiosk().subtotalTtc(), 90);
}

} // namespace
