/*
 * Checks the stock question put to the cashier before a quantity goes on the ticket: when it
 * passes silently, when it can be overridden and when it can only block. Tests build products with
 * a chosen stock, put some in the cart, then go through `check`, which answers the modal dialog
 * and returns what it showed. The measure is what the cart already holds plus what is requested,
 * against the product's stock. The last test holds the cart's own `addProduct` to the same limit,
 * so a change to either rule must keep both in step.
 */
#include <cmath>
#include <limits>

#include "cart_panel_fixture.h"
#include "views/widgets/out_of_stock_dialog.h"

namespace {

class OutOfStockTest : public CartViewTest {
protected:
    void SetUp() override
    {
        CartViewTest::SetUp();
        window->show();
    }

    // The check's answer, and what the dialog showed (figures, message), answering with `button`.
    struct Seen {
        bool answer = false;
        bool dialog = false;
        QString title;
        QString figures;
        QString message;
        // Also false when no dialog opened, so it means something only together with `dialog`.
        bool hasAllow = false;
    };
    // `exclude` is the index of a cart line to leave out of the measure. With an empty `button`
    // nothing is clicked, and the tests then expect a refusal.
    Seen check(const Product& p, double requested, std::optional<int> exclude = std::nullopt, const QString& button = QString(),
               const QString& pictureName = QString())
    {
        Seen seen;
        // Registered before the call below, which does not return until the modal dialog is
        // answered.
        whenModal<OutOfStockDialog>(
            [&](OutOfStockDialog* d) {
                seen.title = d->windowTitle();
                seen.figures = labelText(d, QStringLiteral("outOfStockFigures"));
                seen.message = labelText(d, QStringLiteral("outOfStockMessage"));
                seen.hasAllow = named<QPushButton>(d, QStringLiteral("outOfStockAllow")) != nullptr;
                if (!pictureName.isEmpty())
                    picture(d, pictureName);
                // The click comes last because it answers the dialog; the texts and the picture
                // have to be taken while it is still open.
                if (!button.isEmpty())
                    QTest::mouseClick(named<QPushButton>(d, button), Qt::LeftButton);
            },
            &seen.dialog);
        seen.answer = OutOfStockDialog::checkAndConfirm(window.get(), p, requested, exclude);
        QApplication::processEvents();
        return seen;
    }
};

TEST_F(OutOfStockTest, WhatTheStockCoversPassesAtOnceWithoutADialog)
{
    Product service = product(1, QStringLiteral("Réparation écran"), 150, 0);
    service.isService = 1;
    // The service has a stock of 0 and still passes: services are not measured against stock.
    EXPECT_TRUE(check(service, 1).answer);

    const Product p = product(2, QStringLiteral("Lait 1L"), 8, 5);
    ASSERT_TRUE(cart().addProduct(p, 4));
    Seen s = check(p, 1); // 4 + 1 = 5 exactly uses the stock
    EXPECT_TRUE(s.answer);
    EXPECT_FALSE(s.dialog);

    // Raising the line of 4 to 5 leaves that line out of the measure.
    s = check(p, 5, 0);
    EXPECT_TRUE(s.answer);
    EXPECT_FALSE(s.dialog);
}

TEST_F(OutOfStockTest, BeyondTheStockTheCashierMayAllowOrRefuseTheSale)
{
    const Product p = product(3, QStringLiteral("Huile d'olive 1L"), 65, 5);
    // Uses up the whole stock, so each request for 1 below makes 5 + 1 = 6 against 5.
    ASSERT_TRUE(cart().addProduct(p, 5));

    Seen s = check(p, 1, std::nullopt, QStringLiteral("outOfStockAllow"), QStringLiteral("out_of_stock_confirming_form"));
    EXPECT_TRUE(s.dialog);
    EXPECT_TRUE(s.answer);
    EXPECT_EQ(s.title.toStdString(), "Stock épuisé / insuffisant");
    EXPECT_EQ(s.figures.toStdString(), "Réf: R3 • Stock: 5 • Déjà au panier: 5 (+1 demandé)");
    EXPECT_EQ(s.message.toStdString(), "La quantité demandée dépasse le stock physique disponible dans votre magasin local.");

    s = check(p, 1, std::nullopt, QStringLiteral("outOfStockCancel"));
    EXPECT_TRUE(s.dialog);
    EXPECT_FALSE(s.answer);
    // Closed without an answer (Escape) is a refusal too; the cart was never touched.
    s = check(p, 1);
    EXPECT_FALSE(s.answer);
    EXPECT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 5);
}

TEST_F(OutOfStockTest, TheFiguresLineFollowsWhatIsOnTheTicket)
{
    struct Case {
        double stock;
        double inCart;
        double requested;
        const char* figures;
        const char* message;
    };
    // With nothing in the cart and a stock of zero or less, the wording is that of a product out
    // of stock. The last row has stock but not enough, 0.5 + 1.3 = 1.8 against 1.25, so it gets
    // the other message and the longer figures.
    const Case cases[] = {
        { 0, 0, 1, "Réf: R4 • Stock actuel: 0 unité(s)", "Ce produit est actuellement en rupture de stock physique dans votre magasin local." },
        { -2, 0, 1, "Réf: R4 • Stock actuel: -2 unité(s)", "Ce produit est actuellement en rupture de stock physique dans votre magasin local." },
        { 1.25, 0.5, 1.3, "Réf: R4 • Stock: 1.25 • Déjà au panier: 0.5 (+1.3 demandé)",
          "La quantité demandée dépasse le stock physique disponible dans votre magasin local." },
    };
    for (const Case& c : cases) {
        // Every row reuses product 4, so a line left from an earlier row would count in the next
        // one's measure.
        cart().clearCart();
        const Product p = product(4, QStringLiteral("Fromage à la coupe"), 120, c.stock);
        if (c.inCart > 0) {
            ASSERT_TRUE(cart().addProduct(p, c.inCart));
        }
        const Seen s = check(p, c.requested);
        EXPECT_TRUE(s.dialog) << c.figures;
        EXPECT_FALSE(s.answer);
        EXPECT_EQ(s.figures.toStdString(), c.figures);
        EXPECT_EQ(s.message.toStdString(), c.message);
    }
}

TEST_F(OutOfStockTest, AComboLineCountsOncePerAppearanceOfTheProduct)
{
    const Product frites = product(7, QStringLiteral("Frites"), 15, 4);
    const Product menu = product(8, QStringLiteral("Menu duo"), 90, 100);
    ASSERT_TRUE(cart().addProduct(menu, 2));
    cart().setItemSerialAndNote(0, QStringLiteral("[COMBO_IDS:7,7]"), std::nullopt);
    // 2 menus × 2 portions = 4 already promised: one more is not covered.
    const Seen s = check(frites, 1);
    EXPECT_TRUE(s.dialog);
    EXPECT_EQ(s.figures.toStdString(), "Réf: R7 • Stock: 4 • Déjà au panier: 4 (+1 demandé)");
}

TEST_F(OutOfStockTest, WithNegativeStockForbiddenTheDialogOnlyBlocks)
{
    save([](SettingsUpdate& u) { u.preventNegativeInventory = true; });
    const Product p = product(5, QStringLiteral("Café moulu 250g"), 32, 0);
    const Seen s = check(p, 1, std::nullopt, QStringLiteral("outOfStockOk"), QStringLiteral("out_of_stock_blocking_form"));
    EXPECT_TRUE(s.dialog);
    // Acknowledging with OK is still a refusal; no button here lets the sale through.
    EXPECT_FALSE(s.answer);
    EXPECT_FALSE(s.hasAllow);
    EXPECT_EQ(s.title.toStdString(), "Stock insuffisant — Stock négatif interdit");
    EXPECT_EQ(s.message.toStdString(), "Stock insuffisant — Stock négatif interdit dans les paramètres.");
}

TEST_F(OutOfStockTest, OnANarrowWindowTheAnswersWrapBelow)
{
    window->resize(400, 700);
    const Product p = product(10, QStringLiteral("Bidon d'huile moteur 5W30 5L"), 320, 0);
    bool wrapped = false;
    // Does not go through `check`, since the button positions must be read while the dialog is
    // open.
    whenModal<OutOfStockDialog>([&](OutOfStockDialog* d) {
        auto* others = named<QPushButton>(d, QStringLiteral("outOfStockOtherShops"));
        auto* allow = named<QPushButton>(d, QStringLiteral("outOfStockAllow"));
        // The buttons are compared in the dialog's coordinates, whatever their parents; a larger y
        // is lower down.
        wrapped = allow->mapTo(d, QPoint(0, 0)).y() > others->mapTo(d, QPoint(0, 0)).y();
        picture(d, QStringLiteral("out_of_stock_narrow_window"));
    });
    EXPECT_FALSE(OutOfStockDialog::checkAndConfirm(window.get(), p, 1));
    // Starts false, so this fails too if the dialog never opened.
    EXPECT_TRUE(wrapped);
}

TEST_F(OutOfStockTest, TheCheckAndTheCartDecideWithTheSameRule)
{
    save([](SettingsUpdate& u) { u.preventNegativeInventory = true; });
    // An unreadable stock covers nothing, for the check and for the cart alike.
    const Product unreadable = product(6, QStringLiteral("Article sans stock lisible"), 10, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(check(unreadable, 1, std::nullopt, QStringLiteral("outOfStockOk")).dialog);
    EXPECT_FALSE(cart().addProduct(unreadable, 1));

    // At the boundary both let the last unit go.
    const Product last = product(9, QStringLiteral("Dernier pack"), 10, 3);
    ASSERT_TRUE(cart().addProduct(last, 2));
    // The check adds nothing to the cart: it still holds 2, and the next line brings it to exactly
    // 3.
    EXPECT_TRUE(check(last, 1).answer);
    EXPECT_TRUE(cart().addProduct(last, 1));
    // 3.000001 against 3 is refused, so any rounding tolerance in either rule must stay below
    // 1e-6.
    EXPECT_FALSE(check(last, 1e-6, std::nullopt, QStringLiteral("outOfStockOk")).answer);
    EXPECT_FALSE(cart().addProduct(last, 1e-6));
}

} // namespace
