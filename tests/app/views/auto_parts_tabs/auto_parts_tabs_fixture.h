/*
 * Base fixture for the lookup's tab tests: it builds the parts service in SetUp and leaves the
 * state to each test, which may need a vehicle or not. The usual order is seed() if articles are
 * needed, then makeState(), then show(), with redrawn() after every later change. The state keeps
 * raw pointers to services the fixtures own, so TearDown takes it down before them. The static
 * helpers read cards and buttons by object name.
 */
#pragma once

#include <QLabel>
#include <QPushButton>

#include <memory>

#include "../../providers/catalog_test_fixture.h"
#include "../widgets/cart_panel_fixture.h"
#include "config/app_theme.h"
#include "core/database/auto_parts_store.h"
#include "core/services/auto_parts/auto_parts_service.h"
#include "providers/catalog_provider.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"

// The lookup's state over a tenant database, the cart and catalogue holders of the till and an
// offline parts service (no base address), for building one tab at a time.
class AutoPartsTabsTest : public CartViewTest {
protected:
    std::unique_ptr<AutoPartsService> parts;
    std::unique_ptr<AutoPartsLookupState> state;

    void SetUp() override
    {
        CartViewTest::SetUp();
        parts = std::make_unique<AutoPartsService>(db(), AutoPartsServiceConfig {});
    }

    void TearDown() override
    {
        // The state is null when a test never called makeState(). It is closed and destroyed
        // before the parts service and the base fixture, whose objects it points to.
        if (state)
            state->close();
        state.reset();
        parts.reset();
        CartViewTest::TearDown();
    }

    static VehicleInfo clio()
    {
        const auto vehicle = AutoPartsService::tryMatchVehicleByKeyword(QStringLiteral("clio"));
        // Falls back to an empty vehicle when the keyword finds nothing.
        return vehicle.value_or(VehicleInfo {});
    }

    // Replaces any earlier state. The services are lent as raw pointers, so they must outlive it.
    void makeState(std::optional<VehicleInfo> vehicle = std::nullopt)
    {
        AutoPartsLookupServices s;
        s.cart = &cart();
        s.catalog = &holders->catalog();
        s.database = &db();
        s.settings = settings.get();
        s.sounds = sounds.get();
        s.parts = parts.get();
        state = std::make_unique<AutoPartsLookupState>(s, std::move(vehicle));
    }

    // Articles stored and loaded into the catalogue holder; `ref` is what the matching reads.
    void seed(const QList<std::tuple<qint64, QString, QString, double, double>>& articles)
    {
        QList<Product> products;
        // The price before tax is worked out from the 20 % rate: 320.0 with tax gives about 266.67
        // without.
        for (const auto& [id, ref, label, price, stock] : articles)
            products.append(Product::fromMap({ { "id", id }, { "ref", ref }, { "label", label }, { "price_ttc", price }, { "price_ht", price / 1.2 },
                                               { "vat_rate", 20.0 }, { "stock_reel", stock }, { "category", QStringLiteral("Freinage") } }));
        db().catalog().upsertProducts(products);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(settle(holders->catalog().loadCatalog()));
    }

    static CompatiblePartGroup group(const QString& id, const QString& category, const QString& name, const QStringList& oem = {},
                                     const QList<AftermarketRef>& after = {})
    {
        CompatiblePartGroup g;
        g.id = id;
        g.category = category;
        g.partName = name;
        g.oemRefs = oem;
        g.aftermarketRefs = after;
        return g;
    }

    // The window hosts the tab at a till's size so that layouts and pictures are real.
    template <typename Tab>
    Tab* show(int width = 1280, int height = 760)
    {
        // The tab gets the window as its parent and refers to the state, so a test that replaces
        // the state deletes the tab first.
        auto* tab = new Tab(*state, window.get());
        window->resize(width, height);
        tab->resize(width, height);
        window->show();
        tab->show();
        TestSupport::flushPostedEvents();
        TestSupport::settleLayouts();
        return tab;
    }

    void redrawn() { ASSERT_TRUE(TestSupport::flushPostedEvents()); TestSupport::settleLayouts(); }

    // The group ids of the cards a view shows, in order.
    static QStringList cardIds(QWidget* view)
    {
        QStringList ids;
        // Hidden cards are skipped. isVisibleTo() asks about visibility within the view, so the
        // answer does not depend on the window being on screen.
        for (QWidget* card : view->findChildren<QWidget*>(QStringLiteral("autoPartsGroupCard")))
            if (card->isVisibleTo(view))
                ids.append(card->property("groupId").toString());
        return ids;
    }

    // Unlike cardIds(), this finds hidden cards too, and it gives null when no card has the id.
    static QWidget* card(QWidget* view, const QString& id)
    {
        for (QWidget* c : view->findChildren<QWidget*>(QStringLiteral("autoPartsGroupCard")))
            if (c->property("groupId").toString() == id)
                return c;
        return nullptr;
    }

    static QStringList buttonTexts(QWidget* parent, const QString& name)
    {
        QStringList texts;
        for (QPushButton* b : parent->findChildren<QPushButton*>(name))
            texts.append(b->text());
        return texts;
    }
};
