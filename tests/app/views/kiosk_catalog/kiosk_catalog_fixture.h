/*
 * Puts six dishes in four categories into the kiosk's shared screen state and moves the order to
 * takeaway, so the tests deriving from it start with a known menu. The helpers then act on the
 * pieces a real customer would touch: they look a dish up in the grid's model, scroll to its card
 * and click on the viewport, and the result is read back from the kiosk's cart. Tests open the
 * catalogue themselves, since setup stops once the order type is chosen.
 */
#pragma once

#include "../kiosk_payment/kiosk_view_fixture.h"

#include "views/kiosk/kiosk_catalog_grid.h"
#include "views/kiosk/kiosk_catalog_model.h"
#include "views/kiosk/kiosk_catalog_step.h"
#include "views/kiosk/widgets/kiosk_product_customizer_dialog.h"

// A small restaurant menu loaded into the kiosk screen's state, the order taken away and at
// the catalogue.
class KioskCatalogTest : public KioskViewTest {
protected:
    Product burger, wrap, cola, juice, fries, tart;

    void SetUp() override
    {
        // The base setup runs first because everything below works on the kiosk, state and
        // settings it provides.
        KioskViewTest::SetUp();
        // Not "Burgers": the built-in doneness group asks every burger for its cooking.
        burger = dish(1, QStringLiteral("Smash Burger Double Cheddar"), 52, QStringLiteral("Sandwichs"));
        wrap = dish(2, QStringLiteral("Wrap Poulet Croustillant"), 44, QStringLiteral("Sandwichs"));
        cola = dish(3, QStringLiteral("Cola 33 cl"), 12, QStringLiteral("Boissons"));
        juice = dish(4, QStringLiteral("Jus d'orange pressé"), 18, QStringLiteral("Boissons"));
        fries = dish(5, QStringLiteral("Frites maison"), 15, QStringLiteral("Accompagnements"));
        tart = dish(6, QStringLiteral("Tarte au citron"), 22, QStringLiteral("Desserts"));
        loadMenu({ burger, wrap, cola, juice, fries, tart });
        kiosk().startOrder();
        kiosk().selectOrderType(KioskOrderType::takeaway);
    }

    void loadMenu(const QList<Product>& products)
    {
        // "Tous" comes first, then each category once in the order its first dish appears: Tous,
        // Sandwichs, Boissons, Accompagnements, Desserts for the menu above.
        QList<QString> categories { QStringLiteral("Tous") };
        for (const Product& p : products) {
            if (!categories.contains(p.category))
                categories.append(p.category);
        }
        screenState->setCatalog(categories, products);
        // A reload in the middle of a test therefore also drops the category filter.
        screenState->setSelectedCategory(QStringLiteral("Tous"));
    }

    void useIdentity(const std::function<void(RestaurantVisualIdentity&)>& change)
    {
        // The change starts from the saved identity, so what earlier calls set stays unless it is
        // overwritten.
        RestaurantVisualIdentity identity = settings->visualIdentity();
        change(identity);
        settings->saveVisualIdentity(identity, true);
        TestSupport::settleLayouts();
    }

    // The row counts within the dishes shown now; a dish hidden by the category filter gives -1.
    static int rowOf(KioskCatalogGrid* grid, qint64 productId)
    {
        const QList<Product>& shown = grid->catalogModel()->products();
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i].id == productId)
                return i;
        }
        return -1;
    }

    static void tapAdd(KioskCatalogGrid* grid, qint64 productId)
    {
        const int row = rowOf(grid, productId);
        ASSERT_GE(row, 0);
        // Scrolling comes before the point is asked for, since the click needs the card's position
        // inside the viewport after the scroll.
        grid->scrollTo(grid->catalogModel()->index(row));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->addPoint(row));
    }

    static void tapCustomize(KioskCatalogGrid* grid, qint64 productId)
    {
        const int row = rowOf(grid, productId);
        ASSERT_GE(row, 0);
        grid->scrollTo(grid->catalogModel()->index(row));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->customizePoint(row));
    }

    // Adds up all lines of the dish, because a customised one sits on a line apart; 0 means it is
    // not in the cart.
    double quantityOf(qint64 productId) const
    {
        double total = 0;
        for (const CartItem& line : const_cast<KioskCatalogTest*>(this)->kiosk().cartItems()) {
            if (line.product.id == productId)
                total += line.quantity;
        }
        return total;
    }
};
