/*
 * Gives the kiosk view tests a screen context, built from the base fixture's provider, settings,
 * database and sounds, and a host widget in which a step view is laid out. A test normally saves
 * its style or settings, brings the provider to the wanted step through the order helpers, and
 * then passes a new view to show(). The product and modifier helpers write to the test's own
 * database.
 */
#pragma once

#include <QVBoxLayout>

#include <memory>

#include "../widgets/cart_panel_fixture.h"
#include "config/app_theme.h"
#include "core/database/hospitality_store.h"
#include "core/platform/preference_store.h"
#include "models/restaurant_visual_identity.h"
#include "providers/kiosk_provider.h"
#include "views/kiosk/kiosk_screen_state.h"

// The kiosk's step views over the root's real KioskProvider and a tenant database of their own.
class KioskViewTest : public CartViewTest {
protected:
    // Declared before the context that is built from it: members are destroyed in reverse order,
    // so the context goes first.
    std::unique_ptr<KioskScreenState> screenState;
    std::unique_ptr<KioskScreenContext> context;
    // Owned by the window through Qt parenting, hence a plain pointer that is not deleted here.
    QWidget* host = nullptr;

    void SetUp() override
    {
        // Must come first: the window, holders, settings and sounds used below belong to the base
        // fixture.
        CartViewTest::SetUp();
        screenState = std::make_unique<KioskScreenState>();
        context.reset(new KioskScreenContext { holders->kiosk(), *settings, db(), *sounds, *screenState });
        host = new QWidget(window.get());
        new QVBoxLayout(host);
        // Without margins the view gets the full size asked for, which matters to tests of width
        // thresholds.
        host->layout()->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override
    {
        // The preference store is shared by the whole process, so keys left behind would reach the
        // next test. They are removed whether or not the test set them.
        for (const char* key : { "tpe_mode", "tpe_ip", "tpe_network_port", "tpe_timeout" })
            PreferenceStore::instance().remove(QString::fromLatin1(key));
        CartViewTest::TearDown();
    }

    KioskProvider& kiosk() { return holders->kiosk(); }

    // Shows `view` alone in a window of `size`.
    template <typename W>
    W* show(W* view, QSize size = QSize(1280, 800))
    {
        // The layout reparents the view to the host, which then owns it. An earlier view stays in
        // the layout, so hide it first if the new one is to stand alone.
        host->layout()->addWidget(view);
        window->resize(size);
        host->resize(size);
        window->show();
        TestSupport::settleLayouts();
        return view;
    }

    void useStyle(const QString& backgroundStyle)
    {
        // Starts from the defaults, so only the background style and the brand name differ.
        RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
        identity.backgroundStyle = backgroundStyle;
        identity.brandName = QStringLiteral("Le Comptoir");
        settings->saveVisualIdentity(identity, true);
    }

    // A takeaway order (or a dine-in one at `tent`) of `products` brought to the payment step.
    void orderAtPayment(const QList<Product>& products, const std::optional<QString>& tent = std::nullopt)
    {
        kiosk().startOrder();
        kiosk().selectOrderType(tent ? KioskOrderType::dineIn : KioskOrderType::takeaway);
        if (tent) {
            ASSERT_TRUE(kiosk().setTableTentNumber(*tent));
        }
        for (const Product& p : products)
            kiosk().addToCartDirect(p);
        kiosk().goToPayment();
        ASSERT_EQ(kiosk().step(), KioskStep::payment);
    }

    // Stores the product in the catalogue and returns the same values, ready for orderAtPayment.
    // Reusing an id updates that product.
    Product dish(qint64 id, const QString& label, double price, const QString& category = QStringLiteral("Burgers"))
    {
        Product p = stored(id, label, price, 100, 10);
        p.category = category;
        db().catalog().upsertProducts({ p });
        return p;
    }

    static ProductModifier option(const QString& id, const QString& group, const QString& name, double delta, bool isDefault = false)
    {
        ProductModifier m;
        m.id = id;
        m.group_id = group;
        m.name = name;
        m.price_delta = delta;
        m.is_default = isDefault;
        return m;
    }

    // Ties the group to one product. The options' group_id is not filled in here, so callers give
    // option() the same id as the group.
    void saveGroup(const QString& id, const QString& name, qint64 productId, bool required, qint64 min, qint64 max,
                   const QList<ProductModifier>& options)
    {
        ModifierGroup g;
        g.id = id;
        g.name = name;
        g.product_ids = { productId };
        g.is_required = required;
        g.min_selections = min;
        g.max_selections = max;
        g.modifiers = options;
        db().hospitality().saveModifierGroup(g);
    }
};
