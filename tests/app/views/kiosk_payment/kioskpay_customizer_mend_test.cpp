/*
 * Checks that a product customiser stays open when the view that opened it is destroyed beneath
 * it.
 */
#include "kiosk_view_fixture.h"

#include <QPointer>

#include "views/kiosk/kiosk_product_actions.h"
#include "views/kiosk/widgets/kiosk_product_customizer_dialog.h"

namespace {

class KioskPayCustomizerMendTest : public KioskViewTest {};

// The kiosk screen retires the step view of the catalogue when an inactivity reset brings it back
// to its welcome step, while the customiser it opened is still up.
TEST_F(KioskPayCustomizerMendTest, TheCustomizerOutlivesTheStepViewThatOpenedIt)
{
    // Clears the groups already stored, leaving "g1" as the only one that can apply to the burger.
    for (const ModifierGroup& seeded : db().hospitality().getModifierGroups())
        db().hospitality().deleteModifierGroup(seeded.id);
    const Product burger = dish(7, QStringLiteral("Smash Burger"), 50);
    saveGroup(QStringLiteral("g1"), QStringLiteral("Cuisson"), burger.id, true, 0, 1,
              { option(QStringLiteral("c1"), QStringLiteral("g1"), QStringLiteral("Saignant"), 0) });
    kiosk().startOrder();
    kiosk().selectOrderType(KioskOrderType::takeaway);
    auto* opener = show(new QWidget);
    // Becomes null once the widget is really deleted, which the callback waits for.
    QPointer<QWidget> openerGuard(opener);

    bool seen = false;
    bool stillOpen = false;
    // Registered before the dialog is opened, because the call below returns only after the modal
    // dialog closes.
    whenModal<KioskProductCustomizerDialog>(
        [&](KioskProductCustomizerDialog* dialog) {
            QPointer<KioskProductCustomizerDialog> guard(dialog);
            kiosk().resetToAttract();
            opener->hide();
            opener->setParent(nullptr);
            // Deletion is deferred to the event loop, so the wait that follows is needed before
            // the dialog's state means anything.
            opener->deleteLater();
            (void)QTest::qWaitFor([&] { return !openerGuard; }, 5000);
            stillOpen = guard && guard->isVisible();
        },
        &seen);
    kioskAddOrCustomizeProduct(*context, burger, opener, true);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(openerGuard);
    EXPECT_TRUE(stillOpen);
    // Neither the reset nor the closed dialog may leave an item in the cart.
    EXPECT_TRUE(kiosk().cartItems().isEmpty());
}

} // namespace
