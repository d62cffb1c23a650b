/*
 * Covers the combos and happy hour panel from its label texts up to clicks on its cards. The text
 * tests call plain functions; the panel tests store records, open the panel on them, act through
 * buttons, card areas and dialogs, then compare the database with what the cards show. Dialog
 * answers are registered before the click that opens the dialog. Cards are painted by a delegate
 * and have no button widgets, so taps are aimed at the rectangles the delegate reports.
 */
#include "test_support.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "config/app_theme.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "views/management/combo_menu_editor.h"
#include "views/management/combos_happy_hour_card_delegate.h"
#include "views/management/combos_happy_hour_card_model.h"
#include "views/management/combos_happy_hour_panel.h"
#include "views/management/combos_happy_hour_texts.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/pricing_rule_editor.h"

namespace {

using Action = CombosHappyHourCardDelegate::Action;
namespace T = CombosHappyHourTexts;

// Sets just the type and value, the two fields the discount badge tests vary.
PricingRule rule(const QString& type, double value)
{
    PricingRule r;
    r.discountType = type;
    r.discountValue = value;
    return r;
}

ComboSlot step(const QString& name)
{
    ComboSlot s;
    s.name = name;
    return s;
}

TEST(CombosHappyHourTextsTest, DaysBadgesScopesAndSteps)
{
    // An empty list and a full one read the same. Other lists are put in weekday order, so {6, 1}
    // gives Lun before Sam.
    EXPECT_EQ(T::daysLabel({}), QStringLiteral("Tous les jours"));
    EXPECT_EQ(T::daysLabel({7, 1, 2, 3, 4, 5, 6}), QStringLiteral("Tous les jours"));
    EXPECT_EQ(T::daysLabel({6, 1}), QStringLiteral("Lun, Sam"));
    EXPECT_EQ(T::daysLabel({1, 2, 3, 4, 5}), QStringLiteral("Lun, Mar, Mer, Jeu, Ven"));
    // A number outside 1 to 7 does not break the label: it is shown as a number, after the known
    // days.
    EXPECT_EQ(T::daysLabel({9, 7}), QStringLiteral("Dim, 9"));

    const QString dh = QStringLiteral("DH");
    EXPECT_EQ(T::discountBadge(rule(QStringLiteral("percent"), 20), dh), QStringLiteral("-20%"));
    // Percentages and amounts are written differently: 12.5 keeps its dot and no padding, while 5
    // DH becomes 5,00 with a comma and two decimals.
    EXPECT_EQ(T::discountBadge(rule(QStringLiteral("percent"), 12.5), dh), QStringLiteral("-12.5%"));
    EXPECT_EQ(T::discountBadge(rule(QStringLiteral("fixed_amount"), 5), dh), QStringLiteral("-5,00 DH"));
    EXPECT_EQ(T::discountBadge(rule(QStringLiteral("fixed_price"), 30), dh), QStringLiteral("Prix fixe 30,00 DH"));
    EXPECT_EQ(T::discountBadge(rule(QStringLiteral("fixed_price"), 1234.5), dh), QStringLiteral("Prix fixe 1 234,50 DH"));

    PricingRule scoped;
    scoped.targetScope = QStringLiteral("product");
    scoped.targetProductId = 42;
    Product cola;
    cola.id = 7;
    cola.label = QStringLiteral("Coca 33cl");
    // Article 42 is not in the list passed in, so the label falls back to its number. With id 7
    // the name is found, and with no id at all a dash takes the number's place.
    EXPECT_EQ(T::scopeLabel(scoped, {cola}), QStringLiteral("Article : Article #42"));
    scoped.targetProductId = 7;
    EXPECT_EQ(T::scopeLabel(scoped, {cola}), QStringLiteral("Article : Coca 33cl"));
    scoped.targetProductId.reset();
    EXPECT_EQ(T::scopeLabel(scoped, {cola}), QStringLiteral("Article : Article #-"));
    scoped.targetScope = QStringLiteral("category");
    EXPECT_EQ(T::scopeLabel(scoped, {}), QStringLiteral("Catégorie : -"));
    // The product id was reset and the category filled in, but the scope alone decides which is
    // read: switched to all below, the label ignores the category that is still set.
    scoped.targetCategory = QStringLiteral("Boissons");
    EXPECT_EQ(T::scopeLabel(scoped, {}), QStringLiteral("Catégorie : Boissons"));
    scoped.targetScope = QStringLiteral("all");
    EXPECT_EQ(T::scopeLabel(scoped, {}), QStringLiteral("Tout le menu"));

    ComboMenu combo;
    EXPECT_EQ(T::stepSummary(combo), QStringLiteral("Aucune étape"));
    combo.comboSlots = {step(QStringLiteral("Plat"))};
    // One step takes the singular, three the plural; the names keep the order of the slots.
    EXPECT_EQ(T::stepSummary(combo), QStringLiteral("1 étape : Plat"));
    combo.comboSlots = {step(QStringLiteral("Entrée")), step(QStringLiteral("Plat")), step(QStringLiteral("Boisson"))};
    EXPECT_EQ(T::stepSummary(combo), QStringLiteral("3 étapes : Entrée · Plat · Boisson"));
    // The label rounds to a whole rate, so 9.6 reads as 10%.
    EXPECT_EQ(T::vatLabel(9.6), QStringLiteral("TVA 10%"));
}

TEST(CombosHappyHourTextsTest, CategoryNamesFallBackOnTheProducts)
{
    Product a;
    a.category = QStringLiteral("Boissons");
    Product b;
    b.category = QStringLiteral(" Desserts");
    Product c;
    c.category = QStringLiteral("  ");
    // No stored categories here, so names come from the products: trimmed, blanks skipped, and the
    // repeated product counted once.
    EXPECT_EQ(T::categoryNames({}, {a, b, c, a}), (QStringList{QStringLiteral("Boissons"), QStringLiteral("Desserts")}));
    // Stored categories win, in plain character order: upper case, then lower case, then accents.
    QList<PosCategory> stored;
    // The same cleaning applies to stored names: the spaces around Zèbre go, Apéro is listed once
    // and the empty name is left out.
    for (const char* name : {"Éclairs", "boissons", " Zèbre ", "Apéro", "Apéro", ""}) {
        PosCategory category;
        category.name = QString::fromUtf8(name);
        stored.append(category);
    }
    // Product a has the category Boissons, which is missing from the expected list: products are
    // not mixed in once stored names exist. É sorts last because its code comes after the
    // unaccented letters.
    EXPECT_EQ(T::categoryNames(stored, {a}),
              (QStringList{QStringLiteral("Apéro"), QStringLiteral("Zèbre"), QStringLiteral("boissons"), QStringLiteral("Éclairs")}));
}

// Helpers take 0 for the combos tab and 1 for the rules tab, the same numbers as showTab and
// tabButton.
class CombosHappyHourPanelTest : public ManagementTabTest<CombosAndHappyHourPanel> {
protected:
    // Writes directly to the database, so it must run before open() if the panel is to show the
    // combo on its first load.
    ComboMenu storedCombo(const QString& id, const QString& name, double price, bool active = true)
    {
        ComboMenu combo;
        combo.id = id;
        combo.name = name;
        combo.priceTtc = price;
        combo.isActive = active;
        combo.comboSlots = {step(QStringLiteral("Burger")), step(QStringLiteral("Frites")), step(QStringLiteral("Boisson"))};
        db().hospitality().saveComboMenu(combo);
        return combo;
    }

    // Days are left empty, which means every day, so that whether a rule is live depends just on
    // its hours and its active flag.
    PricingRule storedRule(const QString& id, const QString& name, const QString& start, const QString& end, bool active = true)
    {
        PricingRule r;
        r.id = id;
        r.name = name;
        r.discountValue = 20;
        r.targetCategory = QStringLiteral("Boissons");
        r.weekdays = {};
        r.startTime = start;
        r.endTime = end;
        r.isActive = active;
        db().hospitality().savePricingRule(r);
        return r;
    }

    QListView* listOf(int tabIndex) const { return tabIndex == 0 ? tab->comboList() : tab->ruleList(); }
    CombosHappyHourCardModel* modelOf(int tabIndex) const { return tabIndex == 0 ? tab->comboModel() : tab->ruleModel(); }

    // Shows the tab first: events run then, so a dialog's answer must be set up afterwards.
    void select(int tabIndex)
    {
        tab->showTab(tabIndex);
        TestSupport::settleLayouts();
    }

    // Clicks one painted action of the card with this id. The row gives the card's rectangle, the
    // delegate gives the action's rectangle inside it, and the click goes to the middle of that on
    // the viewport, where the list receives mouse events.
    void tap(int tabIndex, const QString& id, Action action)
    {
        // The assertions leave this helper but not the test that called it: the test is marked as
        // failed and runs on.
        ASSERT_EQ(tab->currentTab(), tabIndex);
        QListView* list = listOf(tabIndex);
        const QModelIndex index = modelOf(tabIndex)->index(modelOf(tabIndex)->rowOf(id));
        // rowOf gives -1 for an unknown id, which makes an invalid index and stops here before any
        // position is worked out.
        ASSERT_TRUE(index.isValid());
        const auto* delegate = static_cast<CombosHappyHourCardDelegate*>(list->itemDelegate());
        // The action's numeric value is the position in the returned list, so the enum and the
        // list must keep the same order.
        const QRect button = delegate->actionRects(list->visualRect(index)).at(int(action));
        // visualRect mirrors the button inside the viewport for a right-to-left list and leaves it
        // alone otherwise, so one helper serves both directions.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QStyle::visualRect(list->layoutDirection(), list->viewport()->rect(), button).center());
    }

    // The date is fixed, so results do not depend on the day the tests run.
    static QDateTime at(int hour, int minute) { return QDateTime(QDate(2026, 3, 4), QTime(hour, minute)); }
};

TEST_F(CombosHappyHourPanelTest, EmptyTabsThenANewComboIsStoredAndListed)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open(1280, 760);
    EXPECT_FALSE(tab->isLoading());
    // The doubled ampersand is how a Qt button shows a plain one; a single one would mark a
    // shortcut key.
    EXPECT_EQ(tab->tabButton(0)->text(), QStringLiteral("Menus && Formules (0)"));
    EXPECT_EQ(tab->tabButton(1)->text(), QStringLiteral("Happy Hour && Tarifs (0)"));
    EXPECT_TRUE(tab->findChild<QWidget*>(QStringLiteral("combos_empty"))->isVisible());
    picture(tab, QStringLiteral("combos_panel_empty"));

    // Cancelling the editor writes nothing.
    QSignalSpy promotions(&db(), &PosDatabase::onPromotionsUpdated);
    // Shows that the editor really opened; without it, a button that does nothing would pass the
    // checks that nothing was written.
    bool seen = false;
    whenModal<ComboMenuEditor>([](ComboMenuEditor* d) { d->cancelButton()->click(); }, &seen);
    tab->findChild<QPushButton*>(QStringLiteral("add_combo_menu_btn"))->click();
    EXPECT_TRUE(seen);
    // Lets queued signals arrive before counting, so a count of 0 means that none was sent and not
    // that one is still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(promotions.count(), 0);
    EXPECT_TRUE(db().hospitality().getComboMenus().isEmpty());

    whenModal<ComboMenuEditor>([](ComboMenuEditor* d) {
        // The spaces are there to be trimmed: the stored name and the notice both read Menu Smash.
        d->nameField()->setText(QStringLiteral("  Menu Smash  "));
        d->priceField()->setText(QStringLiteral("12,5"));
        d->saveButton()->click();
    });
    tab->findChild<QPushButton*>(QStringLiteral("add_combo_menu_btn"))->click();
    const QList<ComboMenu> stored = db().hospitality().getComboMenus();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().name, QStringLiteral("Menu Smash"));
    EXPECT_DOUBLE_EQ(stored.first().priceTtc, 12.5);
    // The editor was saved without touching its steps, so the default one, Choix principal, is
    // stored and appears in the card's details.
    EXPECT_EQ(stored.first().comboSlots.size(), 1u);
    EXPECT_EQ(tab->tabButton(0)->text(), QStringLiteral("Menus && Formules (1)"));
    EXPECT_EQ(notice(), QStringLiteral("Formule \"Menu Smash\" enregistrée."));
    // The id was made by the editor, so the card is looked up by the id read back from the
    // database.
    const int row = tab->comboModel()->rowOf(stored.first().id);
    ASSERT_EQ(row, 0);
    const CombosHappyHourCard card = tab->comboModel()->cardAt(row);
    EXPECT_EQ(card.badge, AppTheme::formatCurrency(12.5, QStringLiteral("DH")));
    EXPECT_EQ(card.secondBadge, QStringLiteral("TVA 10%"));
    EXPECT_EQ(card.details, QStringLiteral("1 étape : Choix principal"));
    // The promotions signal reloads the panel (the till's holders follow the same one).
    ASSERT_TRUE(promotions.count() > 0 || promotions.wait(5000));
}

TEST_F(CombosHappyHourPanelTest, SwitchesEditsAndDeletesThatAskFirst)
{
    storedCombo(QStringLiteral("c1"), QStringLiteral("Menu Burger"), 65);
    storedCombo(QStringLiteral("c2"), QStringLiteral("Menu Enfant"), 35, false);
    storedRule(QStringLiteral("r1"), QStringLiteral("Happy Hour Bières"), QStringLiteral("17:00"), QStringLiteral("20:00"));
    open(1280, 760);
    ASSERT_EQ(tab->combos().size(), 2);
    EXPECT_EQ(tab->combos().first().name, QStringLiteral("Menu Burger"));

    // The switch stores the other state; the card follows the stored flag.
    select(0);
    // c2 was stored inactive, so the tap turns it on. Asking the store for active combos then
    // gives both, where it would have given one before.
    tap(0, QStringLiteral("c2"), Action::toggle);
    EXPECT_TRUE(db().hospitality().getComboMenus(true).size() == 2);
    EXPECT_TRUE(tab->comboModel()->cardAt(tab->comboModel()->rowOf(QStringLiteral("c2"))).active);
    select(1);
    tap(1, QStringLiteral("r1"), Action::toggle);
    // The pair of counts tells switching off from deleting: no active rule is left, but the rule
    // is still stored, with its category intact.
    EXPECT_TRUE(db().hospitality().getPricingRules(true).isEmpty());
    ASSERT_EQ(db().hospitality().getPricingRules().size(), 1);
    EXPECT_EQ(db().hospitality().getPricingRules().first().targetCategory, QStringLiteral("Boissons"));

    // Editing keeps the id.
    whenModal<PricingRuleEditor>([](PricingRuleEditor* d) {
        // Only the name changes in the dialog. The single rule found afterwards shows that the
        // save replaced the stored one instead of adding a second.
        d->nameField()->setText(QStringLiteral("Happy Hour Softs"));
        d->saveButton()->click();
    });
    tap(1, QStringLiteral("r1"), Action::edit);
    ASSERT_EQ(db().hospitality().getPricingRules().size(), 1);
    EXPECT_EQ(db().hospitality().getPricingRules().first().name, QStringLiteral("Happy Hour Softs"));
    // The rule was switched off above, and editing its name must not turn it back on.
    EXPECT_FALSE(db().hospitality().getPricingRules().first().isActive);

    // A delete asks first: "Annuler" keeps the combo, "Supprimer" removes it.
    select(0);
    // Declared outside the dialog answers, which write to it by reference, so it can be checked
    // after the dialog has closed.
    QString title;
    whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
        title = d->options().title;
        d->findChild<QPushButton*>(QStringLiteral("managementDeleteCancel"))->click();
    });
    tap(0, QStringLiteral("c1"), Action::remove);
    EXPECT_EQ(title, QStringLiteral("Supprimer la formule ?"));
    // Still two: refusing the dialog leaves c1 in place, and the next tap can find its card again.
    EXPECT_EQ(db().hospitality().getComboMenus().size(), 2);
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->findChild<QPushButton*>(QStringLiteral("managementDeleteConfirm"))->click(); });
    tap(0, QStringLiteral("c1"), Action::remove);
    EXPECT_EQ(db().hospitality().getComboMenus().size(), 1);
    // The card must leave the model along with the row in the database.
    EXPECT_EQ(tab->comboModel()->rowOf(QStringLiteral("c1")), -1);
    EXPECT_EQ(notice(), QStringLiteral("Formule \"Menu Burger\" supprimée."));

    select(1);
    whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
        title = d->options().title;
        d->findChild<QPushButton*>(QStringLiteral("managementDeleteConfirm"))->click();
    });
    tap(1, QStringLiteral("r1"), Action::remove);
    // The rules tab asks with its own wording, so the title captured from the combo dialog must
    // have been replaced.
    EXPECT_EQ(title, QStringLiteral("Supprimer la règle ?"));
    EXPECT_TRUE(db().hospitality().getPricingRules().isEmpty());
    EXPECT_EQ(tab->tabButton(1)->text(), QStringLiteral("Happy Hour && Tarifs (0)"));
}

TEST_F(CombosHappyHourPanelTest, LiveBadgeOverMidnightAndPictures)
{
    // A long name and a four-digit price put pressure on the card's layout in the wide and narrow
    // pictures.
    storedCombo(QStringLiteral("c1"), QStringLiteral("Menu Burger Signature Double Cheddar et Oignons Confits"), 1265.5);
    storedCombo(QStringLiteral("c2"), QStringLiteral("Menu Enfant"), 35, false);
    // From 22:00 to 02:00 the end is earlier than the start, so the range must be read as running
    // over midnight.
    storedRule(QStringLiteral("r1"), QStringLiteral("Late Night"), QStringLiteral("22:00"), QStringLiteral("02:00"));
    storedRule(QStringLiteral("r2"), QStringLiteral("Éteinte"), QStringLiteral("22:00"), QStringLiteral("02:00"), false);
    open(1280, 760);
    // Looks the card up afresh on each call, so it sees the state after the latest clock change.
    const auto live = [&](const QString& id) { return tab->ruleModel()->cardAt(tab->ruleModel()->rowOf(id)).live; };
    // 23:30 falls before midnight and 01:00 after it, both inside the range; noon is outside.
    for (const auto& [when, expected] : {std::pair{at(23, 30), true}, std::pair{at(1, 0), true}, std::pair{at(12, 0), false}}) {
        SCOPED_TRACE(when.toString().toStdString());
        // The time is captured by value because the panel keeps the clock after this turn of the
        // loop has ended. The card is read right after, so setting the clock must refresh it at
        // once.
        tab->setClock([when] { return when; });
        EXPECT_EQ(live(QStringLiteral("r1")), expected);
        // r2 has the same hours but is switched off, so it is not live at any of the three times.
        EXPECT_FALSE(live(QStringLiteral("r2")));
    }
    // Held at 23:30 for the checks and pictures that follow, so the live badge is there whatever
    // the real time is.
    tab->setClock([this] { return at(23, 30); });
    EXPECT_EQ(tab->ruleModel()->cardAt(tab->ruleModel()->rowOf(QStringLiteral("r1"))).secondBadge, QStringLiteral("ACTIF MAINTENANT"));
    // The empty list of days reads as Tous les jours, and the hours are shown as stored, with the
    // end before the start.
    EXPECT_EQ(tab->ruleModel()->cardAt(tab->ruleModel()->rowOf(QStringLiteral("r1"))).details,
              QStringLiteral("Catégorie : Boissons · Tous les jours · 22:00 → 02:00"));

    picture(tab, QStringLiteral("combos_panel_wide_combos"));
    tab->showTab(1);
    picture(tab, QStringLiteral("combos_panel_wide_rules"));
    window->resize(600, 760);
    // The panel is resized along with the window, and layouts are settled before the delegate is
    // asked whether it is in its narrow form.
    tab->resize(600, 760);
    TestSupport::settleLayouts();
    EXPECT_TRUE(static_cast<CombosHappyHourCardDelegate*>(tab->ruleList()->itemDelegate())->isNarrow());
    picture(tab, QStringLiteral("combos_panel_narrow_rules"));
    tab->showTab(0);
    picture(tab, QStringLiteral("combos_panel_narrow_combos"));

    // In Arabic the whole application turns, and the panel is built after it as at start-up.
    delete tab;
    // Cleared before open() builds the next panel, so the old pointer is not used in between.
    tab = nullptr;
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // The records stored at the top are still in the database, so the new panel loads the same
    // cards.
    open(1280, 760);
    // The clock belonged to the deleted panel, so it has to be set again on this one.
    tab->setClock([this] { return at(23, 30); });
    TestSupport::settleLayouts();
    picture(tab, QStringLiteral("combos_panel_arabic_combos"));
    // The mirrored switch still answers where it is drawn.
    select(0);
    // c2 has been inactive until now. Two active combos afterwards mean that the click landed on
    // its mirrored switch.
    tap(0, QStringLiteral("c2"), Action::toggle);
    EXPECT_EQ(db().hospitality().getComboMenus(true).size(), 2);
    select(1);
    picture(tab, QStringLiteral("combos_panel_arabic_rules"));
}

} // namespace
