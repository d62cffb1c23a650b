/*
 * Checks two moments when the combos panel and the database get out of step: a write that did not
 * come from the panel, and an editor that finishes after the panel is gone.
 */
#include "test_support.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "core/database/hospitality_store.h"
#include "views/management/combo_menu_editor.h"
#include "views/management/combos_happy_hour_panel.h"

namespace {

class CombosHappyHourPanelMendTest : public ManagementTabTest<CombosAndHappyHourPanel> {};

// A combo written elsewhere (the till, a synced station) shows without reopening the panel.
TEST_F(CombosHappyHourPanelMendTest, AWriteElsewhereReloadsThePanel)
{
    open(1280, 760);
    ASSERT_TRUE(tab->combos().isEmpty());
    QSignalSpy promotions(&db(), &PosDatabase::onPromotionsUpdated);
    ComboMenu combo;
    combo.id = QStringLiteral("c-sync");
    combo.name = QStringLiteral("Menu Synchro");
    combo.priceTtc = 40;
    // Saved straight through the store, so the panel can learn of it only from the promotions
    // signal.
    db().hospitality().saveComboMenu(combo);
    // The signal may already have arrived during the save; waiting alone would then time out.
    ASSERT_TRUE(promotions.count() > 0 || promotions.wait(5000));
    ASSERT_EQ(tab->combos().size(), 1);
    EXPECT_EQ(tab->combos().first().name, QStringLiteral("Menu Synchro"));
    EXPECT_EQ(tab->tabButton(0)->text(), QStringLiteral("Menus && Formules (1)"));
}

// The panel going while its editor is open: the combo that comes back is not stored.
TEST_F(CombosHappyHourPanelMendTest, AComboComingBackAfterThePanelWentIsDropped)
{
    open(1280, 760);
    whenModal<ComboMenuEditor>([this](ComboMenuEditor* d) {
        d->nameField()->setText(QStringLiteral("Menu Tard"));
        d->priceField()->setText(QStringLiteral("20"));
        tab->deleteLater();
        // deleteLater would otherwise wait for an outer event loop, so the deletion is forced
        // here, while the editor is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d->saveButton()->click();
    });
    QPointer<CombosAndHappyHourPanel> watched(tab);
    QPushButton* add = tab->findChild<QPushButton*>(QStringLiteral("add_combo_menu_btn"));
    add->click();
    EXPECT_FALSE(watched);
    // The fixture must not keep a pointer to the deleted panel.
    if (!watched)
        tab = nullptr;
    EXPECT_TRUE(db().hospitality().getComboMenus().isEmpty());
}

} // namespace
