/*
 * Drives KioskProvider directly, with no screen, through a customer's visit: order type, tent
 * number, catalogue, cart and the return to the attract step. Each test builds its own
 * ProviderDatabase and hands it to the provider, so nothing carries over between them. Modifier
 * groups go into that database before the customiser opens, and come back through the provider
 * with their options and limits. Cart checks then build on one another, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "provider_test_support.h"
#include "providers/kiosk_provider.h"
#include "core/database/hospitality_store.h"

namespace {

Product item(qint64 id, double price = 20)
{
    return Product::fromMap({ { "id", id }, { "ref", QStringLiteral("P%1").arg(id) }, { "label", QStringLiteral("Burger %1").arg(id) },
        { "price_ttc", price }, { "vat_rate", 10.0 }, { "category", "Burgers" } });
}

// Option ids are the group id plus an index, so group "S" holds S0, S1 and S2, each adding 2 to
// the price.
ModifierGroup group(const QString& id, qint64 max, qint64 min = 0, bool required = false, int options = 3)
{
    ModifierGroup g;
    g.id = id;
    g.name = id;
    g.max_selections = max;
    g.min_selections = min;
    g.is_required = required;
    for (int i = 0; i < options; ++i) {
        ProductModifier m;
        m.id = id + QString::number(i);
        m.group_id = id;
        m.name = m.id;
        m.price_delta = 2;
        g.modifiers.append(m);
    }
    return g;
}

} // namespace

TEST(KioskProvider, StepsTentNumbersAndTimers)
{
    ProviderDatabase d;
    KioskProvider kiosk(*d.db, KioskSettings { 5, true });
    EXPECT_EQ(kiosk.step(), KioskStep::attract);
    EXPECT_FALSE(kiosk.isInactivityTimerRunning());
    kiosk.startOrder();
    EXPECT_TRUE(kiosk.isInactivityTimerRunning());
    // The 5 seconds asked for are raised to a floor of 15.
    EXPECT_EQ(kiosk.inactivityTimerIntervalMs(), 15000);
    kiosk.selectOrderType(KioskOrderType::dineIn);
    EXPECT_EQ(kiosk.step(), KioskStep::tableTent);
    // With the tent step switched on, skipping is refused and a blank number does not count.
    kiosk.skipTableTent();
    EXPECT_EQ(kiosk.step(), KioskStep::tableTent);
    EXPECT_FALSE(kiosk.setTableTentNumber(QStringLiteral("  ")));
    EXPECT_TRUE(kiosk.setTableTentNumber(QStringLiteral(" 12 ")));
    EXPECT_EQ(kiosk.tentNumber().value_or(QString()), QStringLiteral("12"));
    kiosk.backStep();
    EXPECT_EQ(kiosk.step(), KioskStep::tableTent);
    kiosk._onSettingsChanged(KioskSettings { 10000, false });
    // 10000 seconds are cut to one hour, and the new settings reach a provider already in use.
    EXPECT_EQ(kiosk.inactivityTimerIntervalMs(), 3600 * 1000);
    kiosk.selectOrderType(KioskOrderType::dineIn);
    EXPECT_EQ(kiosk.step(), KioskStep::catalog);
    kiosk.goToPayment(); // empty cart
    EXPECT_EQ(kiosk.step(), KioskStep::catalog);
    kiosk.backStep();
    EXPECT_EQ(kiosk.step(), KioskStep::orderType);
    kiosk.resetToAttract();
    EXPECT_FALSE(kiosk.isInactivityTimerRunning());
}

TEST(KioskProvider, InactivityReturnsToAttract)
{
    ProviderDatabase d;
    KioskProvider kiosk(*d.db, KioskSettings { 15, false });
    kiosk.startOrder();
    kiosk.selectOrderType(KioskOrderType::takeaway);
    kiosk.addToCartDirect(item(1));
    // qWaitFor keeps the event loop turning so the timer can fire; 17 seconds leave two to spare
    // over the 15-second interval.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kiosk.step() == KioskStep::attract; }, 17000));
    EXPECT_TRUE(kiosk.cartItems().isEmpty());
}

TEST(KioskProvider, CartLinesAndCustomiserChoices)
{
    ProviderDatabase d;
    // Groups already in the database would upset the count of three expected below.
    for (const ModifierGroup& seeded : d.db->hospitality().getModifierGroups())
        d.db->hospitality().deleteModifierGroup(seeded.id);
    ModifierGroup sauce = group(QStringLiteral("S"), 1);
    sauce.modifiers[0].is_default = true;
    d.db->hospitality().saveModifierGroup(sauce);
    d.db->hospitality().saveModifierGroup(group(QStringLiteral("X"), 2, 2));
    // A maximum of 0 means no limit: all three options of N are accepted later.
    d.db->hospitality().saveModifierGroup(group(QStringLiteral("N"), 0, 0, true));
    d.db->hospitality().saveModifierGroup(group(QStringLiteral("E"), 1, 0, false, 0)); // no options: not offered
    int beeps = 0;
    KioskProvider kiosk(*d.db, KioskSettings { 45, false });
    kiosk.setBeep([&] { ++beeps; });
    kiosk.addToCartDirect(item(1));
    kiosk.addToCartDirect(item(1));
    ASSERT_EQ(kiosk.cartItems().size(), 1);
    EXPECT_DOUBLE_EQ(kiosk.cartItems()[0].quantity, 2);

    kiosk.openCustomizer(item(1));
    ASSERT_EQ(kiosk.customizerGroups().size(), 3);
    ASSERT_EQ(kiosk.selectedModifiers().size(), 1);
    const auto groups = kiosk.customizerGroups();
    const auto byId = [&](const QString& id) { return *std::find_if(groups.begin(), groups.end(), [&](const ModifierGroup& g) { return g.id == id; }); };
    const ModifierGroup s = byId("S"), x = byId("X"), n = byId("N");
    // S allows one choice, so S1 replaces the preselected S0 instead of being refused.
    kiosk.toggleModifier(s.modifiers[1], s);
    ASSERT_EQ(kiosk.selectedModifiers().size(), 1);
    EXPECT_EQ(kiosk.selectedModifiers()[0].id, QStringLiteral("S1"));
    kiosk.toggleModifier(s.modifiers[1], s);
    EXPECT_TRUE(kiosk.selectedModifiers().isEmpty());
    // X lacks its minimum of two though it isn't flagged required; N is flagged required with a
    // minimum of 0.
    EXPECT_EQ(kiosk.missingRequiredModifierGroups().size(), 2);
    for (int i = 0; i < 3; ++i)
        kiosk.toggleModifier(x.modifiers[i], x);
    EXPECT_EQ(kiosk.selectedModifiers().size(), 2);
    kiosk.confirmCustomizer(1);
    EXPECT_EQ(kiosk.cartItems().size(), 1); // N still missing
    for (int i = 0; i < 3; ++i)
        kiosk.toggleModifier(n.modifiers[i], n);
    kiosk.setCustomizerNotes(QStringLiteral("  sans oignon "));
    kiosk.confirmCustomizer(1);
    ASSERT_EQ(kiosk.cartItems().size(), 2);
    EXPECT_EQ(kiosk.cartItems()[1].note.value_or(QString()), QStringLiteral("sans oignon"));
    // Two plain burgers at 20, then one at 20 with two X and three N options at 2 each: 70.
    EXPECT_DOUBLE_EQ(kiosk.subtotalTtc(), 40 + 20 + 5 * 2);
    EXPECT_EQ(kiosk.totalItemCount(), 3);
    // Two direct adds and one accepted confirmation; the refused confirmation stays silent.
    EXPECT_EQ(beeps, 3);

    // No line has index 5, so nothing changes; the next call takes the customised line from 1 to
    // 0, which removes it.
    kiosk.updateQuantity(5, 1);
    kiosk.updateQuantity(1, -1);
    EXPECT_EQ(kiosk.cartItems().size(), 1);
    kiosk.removeFromCart(0);
    EXPECT_TRUE(kiosk.cartItems().isEmpty());
}
