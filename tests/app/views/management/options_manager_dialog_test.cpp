/*
 * Drives the options manager dialog with real clicks against the test's database and compares
 * three things: the stored rows, the dialog's own lists and the notices it shows. Most tests store
 * groups first, open the manager on them, then act through a button or a tapped card. Actions that
 * open a modal editor or confirmation block until it closes, so its handler is registered
 * beforehand with whenModal. Several tests change the database from inside such a handler, to
 * check that an action applies to the groups as stored at that moment and not to the copy the
 * dialog opened with.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStackedWidget>

#include "../widgets/cart_panel_fixture.h"
#include "management_tab_fixture.h"
#include "config/app_theme.h"
#include "core/database/hospitality_store.h"
#include "views/management/articles_stock_tab.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/options_manager_dialog.h"
#include "views/management/options_manager_group_delegate.h"
#include "views/management/options_manager_option_delegate.h"
#include "views/management/options_manager_option_editor.h"
#include "views/management/options_manager_option_model.h"
#include "views/widgets/toggle_switch.h"

namespace {

// toStdString gives UTF-8, so gtest prints accented text as text when an expectation fails.
std::string u8(const QString& text)
{
    return text.toStdString();
}

// The ids keep the order of the list, so comparing two results checks order as well as membership.
// A test for which order does not matter sorts them first.
QStringList idsOf(const QList<ModifierGroup>& groups)
{
    QStringList ids;
    for (const ModifierGroup& g : groups)
        ids << g.id;
    return ids;
}

QStringList optionIds(const ModifierGroup& group)
{
    QStringList ids;
    for (const ProductModifier& o : group.modifiers)
        ids << o.id;
    return ids;
}

// The defaults give a free option limited to one unit. The id is chosen by the test, so a later
// comparison can tell a kept option from a recreated one.
ProductModifier option(const QString& id, const QString& group, const QString& name, double price = 0, qint64 maxQty = 1)
{
    ProductModifier o;
    o.id = id;
    o.group_id = group;
    o.name = name;
    o.price_delta = price;
    o.max_qty = maxQty;
    return o;
}

} // namespace

// The manager over the test's database, its groups as the test stored them.
class OptionsManagerDialogTest : public CartViewTest {
protected:
    // Built by openManager on the base fixture's database and window, so it has to go before they
    // do.
    std::unique_ptr<OptionsManagerDialog> dialog;

    void SetUp() override
    {
        CartViewTest::SetUp();
        // A new file seeds the restaurant presets: each test starts from its own groups.
        db().writer()->execute(QStringLiteral("DELETE FROM product_modifiers"), {});
        // Groups go after options because an option row refers to its group through group_id.
        db().writer()->execute(QStringLiteral("DELETE FROM product_modifier_groups"), {});
        // The two articles reach a group by different routes: 501 through its category "Burgers",
        // 502 through its id in product_ids.
        db().catalog().upsertProducts({Product::fromMap({{"id", 501}, {"ref", QStringLiteral("BRG")}, {"label", QStringLiteral("Burger Maison")}, {"category", QStringLiteral("Burgers")},
                                                         {"price_ttc", 45.0}}),
                                       Product::fromMap({{"id", 502}, {"ref", QStringLiteral("THE")}, {"label", QStringLiteral("Thé à la menthe")},
                                                         {"category", QStringLiteral("Boissons")}, {"price_ttc", 12.0}})});
    }

    void TearDown() override
    {
        // The dialog works on the database and the window, so it is destroyed before the base
        // fixture takes them down.
        dialog.reset();
        CartViewTest::TearDown();
    }

    // Two groups: "Sauces" for the burgers with two options, "Boissons" for one article.
    void storeTwoGroups()
    {
        ModifierGroup sauces;
        sauces.id = QStringLiteral("g_sauces");
        sauces.name = QStringLiteral("Sauces");
        sauces.category_filter = QStringLiteral("Burgers");
        sauces.max_selections = 2;
        // The two options differ in each field the editor tests look at: the mayonnaise is free,
        // limited to one and on by default, while the cheddar costs 5 and may be taken 3 times.
        sauces.modifiers = {option(QStringLiteral("o_mayo"), sauces.id, QStringLiteral("Mayonnaise")),
                            option(QStringLiteral("o_cheddar"), sauces.id, QStringLiteral("+ Cheddar"), 5, 3)};
        sauces.modifiers[0].is_default = true;
        ModifierGroup drinks;
        drinks.id = QStringLiteral("g_drinks");
        drinks.name = QStringLiteral("Sucre");
        drinks.product_ids = {502};
        drinks.is_required = true;
        drinks.min_selections = 1;
        drinks.modifiers = {option(QStringLiteral("o_sugar"), drinks.id, QStringLiteral("Sucré"))};
        // The save order sets the list order: g_sauces is row 0 and is selected on opening,
        // g_drinks is row 1. The tests tap by these row numbers.
        db().hospitality().saveModifierGroup(sauces);
        db().hospitality().saveModifierGroup(drinks);
    }

    // The groups and articles are read here, so a test stores what it needs before calling this.
    // The width decides the layout: at 480 the panes are stacked, at 1000 they are side by side.
    void openManager(int width = 1280, int height = 800)
    {
        window->resize(width, height);
        window->show();
        dialog = std::make_unique<OptionsManagerDialog>(db(), db().hospitality().getModifierGroups(), db().catalog().getProducts(),
                                                        QStringList{QStringLiteral("Boissons"), QStringLiteral("Burgers")}, window.get());
        dialog->show();
        // The taps compute their positions from item rectangles, which are right only once the
        // layouts have settled.
        TestSupport::settleLayouts();
    }

    QPushButton* button(const QString& name) const { return dialog->findChild<QPushButton*>(name); }
    QString dialogNotice() const { return CartViews::currentNoticeText(dialog.get()); }
    QString shownText(const QString& name) const { return labelText(dialog.get(), name); }
    // False both for a missing widget and for a hidden one. isVisible also needs each ancestor to
    // be shown, which is why openManager shows the window and the dialog first.
    bool isShown(const QString& name) const
    {
        QWidget* w = dialog->findChild<QWidget*>(name);
        return w && w->isVisible();
    }

    // Reads the database and not the dialog's copy. An unknown id gives a default group, so tests
    // that expect a deletion compare the list of ids instead.
    ModifierGroup storedGroup(const QString& id)
    {
        for (const ModifierGroup& g : db().hospitality().getModifierGroups())
            if (g.id == id)
                return g;
        return {};
    }

    // A tap on a card's button (0 edit, 1 delete) or, with -1, on the card itself.
    void tapGroup(int row, int buttonIndex)
    {
        // The card's buttons are areas given by the delegate, not widgets, so the click goes to
        // the viewport at the centre of the wanted area. With -1 the point is 30 pixels from the
        // left and 20 above the bottom, meant to hit the card beside its buttons.
        QListView* list = dialog->groupList();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint at = buttonIndex < 0 ? QPoint(rect.left() + 30, rect.bottom() - 20)
                                          : dialog->groupDelegate()->actionRects(rect).at(buttonIndex).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    void tapOption(int row, int buttonIndex)
    {
        // As for the groups, 0 edits and 1 deletes, but there is no -1 case here: the index goes
        // straight to at() and has to be valid.
        QListView* list = dialog->optionList();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, dialog->optionDelegate()->actionRects(rect).at(buttonIndex).center());
    }
};

// SetUp has emptied both tables, so there is nothing to select. The add button still exists but is
// hidden, since a new option would have no group to go into.
TEST_F(OptionsManagerDialogTest, WithoutGroupsBothPanesSayWhatToDoAndNoOptionCanBeAdded)
{
    openManager();
    EXPECT_FALSE(dialog->selectedGroupId().has_value());
    EXPECT_TRUE(isShown(QStringLiteral("optionsManagerNoGroups")));
    EXPECT_EQ(u8(shownText(QStringLiteral("optionsManagerNoGroups"))), u8(QStringLiteral("Aucun groupe d'options configuré.")));
    EXPECT_EQ(u8(shownText(QStringLiteral("optionsManagerNoGroupsHint"))), u8(QStringLiteral("Créez un groupe ou chargez les préréglages Restaurant.")));
    EXPECT_TRUE(isShown(QStringLiteral("optionsManagerNoSelection")));
    EXPECT_EQ(u8(shownText(QStringLiteral("optionsManagerNoSelection"))), u8(QStringLiteral("Sélectionnez ou créez un groupe d'options à gauche.")));
    EXPECT_FALSE(button(QStringLiteral("optionsManagerAddOption"))->isVisible());
    picture(dialog.get(), QStringLiteral("options_manager_empty"));
}

TEST_F(OptionsManagerDialogTest, PresetsLoadedTwiceAreTheFourPresetsAgainWhateverWasEditedAndOtherGroupsStay)
{
    storeTwoGroups();
    openManager();
    button(QStringLiteral("optionsManagerPresets"))->click();
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "group_cuisson");
    EXPECT_EQ(u8(dialogNotice()), u8(QStringLiteral("Préréglages Restaurant (Cuissons, Sauces, Suppléments, Retraits) chargés.")));
    // Edited in between: an option gone from one preset, the name of another changed.
    ModifierGroup cuisson = storedGroup(QStringLiteral("group_cuisson"));
    // The two edits damage the presets in different ways, one in the options and one in the
    // group's own fields, so the second load has to restore both.
    cuisson.modifiers.removeFirst();
    db().hospitality().saveModifierGroup(cuisson);
    ModifierGroup sauces = storedGroup(QStringLiteral("group_sauces"));
    sauces.name = QStringLiteral("Mes sauces");
    db().hospitality().saveModifierGroup(sauces);
    // Moving the selection away first shows that the second load itself selects group_cuisson
    // again.
    dialog->selectGroup(QStringLiteral("g_drinks"));
    button(QStringLiteral("optionsManagerPresets"))->click();

    const QList<ModifierGroup> stored = db().hospitality().getModifierGroups();
    // Sorted because only the set of ids matters here: two groups of the test plus four presets
    // make six, so the second load added no duplicates.
    QStringList ids = idsOf(stored);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("g_drinks"), QStringLiteral("g_sauces"), QStringLiteral("group_cuisson"), QStringLiteral("group_retrait"),
                                QStringLiteral("group_sauces"), QStringLiteral("group_supplements")}));
    for (const ModifierGroup& preset : ModifierGroup::defaultRestaurantPresets()) {
        const ModifierGroup now = storedGroup(preset.id);
        EXPECT_EQ(u8(now.name), u8(preset.name));
        EXPECT_EQ(optionIds(now), optionIds(preset)) << u8(preset.id);
    }
    // The test's g_sauces and the preset group_sauces are separate ids, so loading the presets
    // must leave the first with its two options.
    EXPECT_EQ(storedGroup(QStringLiteral("g_sauces")).modifiers.size(), 2);
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "group_cuisson");
    // Here the order does count: the dialog has to list the groups as the store returns them.
    EXPECT_EQ(idsOf(dialog->groups()), idsOf(stored));
    picture(dialog.get(), QStringLiteral("options_manager_presets_wide"));
}

TEST_F(OptionsManagerDialogTest, ADeletionAsksFirstAndThenRemovesTheGroupAndItsOptionsEverywhere)
{
    storeTwoGroups();
    openManager();
    ASSERT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_sauces");
    // Created before any deletion so that the announcement cannot slip by before the spy listens.
    QSignalSpy announced(&db(), &PosDatabase::onRestaurantUpdated);

    // Dismissed: nothing goes.
    QString title;
    QString message;
    // Registered before the tap because tapGroup returns only after the confirmation is closed.
    // The texts are copied out in the handler and checked afterwards, when the dialog may be gone.
    whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
        title = labelText(d, QStringLiteral("posDialogShellTitle"));
        message = labelText(d, QStringLiteral("managementDeleteMessage"));
        d->reject();
    });
    tapGroup(0, 1);
    EXPECT_EQ(u8(title), u8(QStringLiteral("Supprimer \"Sauces\" ?")));
    EXPECT_EQ(u8(message), u8(QStringLiteral("Toutes les options de ce groupe (2) seront supprimées.")));
    EXPECT_EQ(db().hospitality().getModifierGroups().size(), 2);

    // Another group than the selected one: the selection stays.
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { named<QPushButton>(d, QStringLiteral("managementDeleteConfirm"))->click(); });
    tapGroup(1, 1);
    EXPECT_EQ(idsOf(db().hospitality().getModifierGroups()), QStringList{QStringLiteral("g_sauces")});
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_sauces");
    // Counted in the table itself, because option rows left behind by a deleted group would not
    // show up when the groups are read.
    EXPECT_EQ(db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM product_modifiers WHERE group_id = ?"), {QStringLiteral("g_drinks")}).toInt(), 0);
    EXPECT_TRUE(db().hospitality().getModifierGroups(502, QStringLiteral("Boissons")).isEmpty());
    // wait counts a signal that arrives while it runs, so the announcement is expected through the
    // event loop, after the tap has returned.
    EXPECT_TRUE(announced.wait(5000));

    // The selected one: the first remaining group is selected, here none.
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { named<QPushButton>(d, QStringLiteral("managementDeleteConfirm"))->click(); });
    tapGroup(0, 1);
    EXPECT_TRUE(db().hospitality().getModifierGroups().isEmpty());
    EXPECT_FALSE(dialog->selectedGroupId().has_value());
    EXPECT_TRUE(isShown(QStringLiteral("optionsManagerNoGroups")));
}

// The selection is first moved to row 1, so falling back to g_sauces is a real change and not the
// choice made on opening.
TEST_F(OptionsManagerDialogTest, DeletingTheSelectedGroupSelectsTheFirstOneLeft)
{
    storeTwoGroups();
    openManager();
    tapGroup(1, -1);
    ASSERT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_drinks");
    // Each part comes from the stored group: article 502 is shown by its label, is_required gives
    // "Obligatoire" and min_selections gives Min 1. The test leaves max_selections unset, so Max 1
    // is its default.
    EXPECT_EQ(u8(shownText(QStringLiteral("optionsManagerGroupDetail"))), u8(QStringLiteral("Article : Thé à la menthe · Obligatoire (Min 1, Max 1)")));
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { named<QPushButton>(d, QStringLiteral("managementDeleteConfirm"))->click(); });
    tapGroup(1, 1);
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_sauces");
}

TEST_F(OptionsManagerDialogTest, AnAddedOptionGoesLastAndReachesTheArticlesOfTheGroup)
{
    storeTwoGroups();
    openManager();
    QSignalSpy announced(&db(), &PosDatabase::onRestaurantUpdated);
    bool seen = false;
    whenModal<OptionsManagerOptionEditor>(
        [](OptionsManagerOptionEditor* d) {
            EXPECT_EQ(u8(labelText(d, QStringLiteral("posDialogShellTitle"))), u8(QStringLiteral("Nouvelle Option / Supplément")));
            EXPECT_EQ(u8(d->priceField()->text()), "0.00");
            // Each field is filled in a form the editor has to convert: the spaces around the name
            // are trimmed, the comma in "2,5" is read as a decimal point to give 2.5, and index 1
            // of the quantity box stands for 2, as the list starts at 1.
            d->nameField()->setText(QStringLiteral("  Sauce Blanche "));
            d->priceField()->setText(QStringLiteral("2,5"));
            d->maxQtyBox()->setCurrentIndex(1);
            d->defaultSwitch()->setChecked(true);
            // Return in the name field has to save and close the editor; no save button is
            // clicked.
            QTest::keyClick(d->nameField(), Qt::Key_Return);
        },
        &seen);
    button(QStringLiteral("optionsManagerAddOption"))->click();
    ASSERT_TRUE(seen);
    ASSERT_TRUE(announced.wait(5000));
    // Asked for as article 501 in "Burgers", so the new option is checked where a sale of that
    // article would find it, through the group's category filter.
    const QList<ModifierGroup> forBurger = db().hospitality().getModifierGroups(501, QStringLiteral("Burgers"));
    ASSERT_EQ(forBurger.size(), 1);
    ASSERT_EQ(forBurger.first().modifiers.size(), 3);
    const ProductModifier added = forBurger.first().modifiers.last();
    EXPECT_EQ(u8(added.name), "Sauce Blanche");
    EXPECT_EQ(added.group_id, QStringLiteral("g_sauces"));
    // The id is generated on saving, so only its prefix can be checked.
    EXPECT_TRUE(added.id.startsWith(QStringLiteral("mod_")));
    EXPECT_DOUBLE_EQ(added.price_delta, 2.5);
    EXPECT_EQ(added.max_qty, 2);
    EXPECT_TRUE(added.is_default);
    EXPECT_EQ(dialog->optionList()->model()->rowCount(), 3);
    // A price above zero is shown with a leading plus sign, unlike the "Inclus" text of a free
    // option.
    EXPECT_EQ(u8(dialog->optionList()->model()->index(2, 0).data(OptionsManagerOptionModel::PriceTextRole).toString()),
              u8(u'+' + AppTheme::formatCurrency(2.5)));
}

TEST_F(OptionsManagerDialogTest, AnUnchangedOptionKeepsItsIdAndPlaceAndAnEditReachesTheGroup)
{
    storeTwoGroups();
    openManager();
    const QList<ProductModifier> before = storedGroup(QStringLiteral("g_sauces")).modifiers;
    // Both rows are opened and saved untouched. Whole maps are compared for each option, so a save
    // that lost a field, changed an id or moved the option to the end would fail, with the row
    // named in the message.
    for (int row : {0, 1}) {
        whenModal<OptionsManagerOptionEditor>([](OptionsManagerOptionEditor* d) { d->save(); });
        tapOption(row, 0);
        const QList<ProductModifier> after = storedGroup(QStringLiteral("g_sauces")).modifiers;
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ(after.at(i).toMap(), before.at(i).toMap()) << "row " << row << ", option " << i;
    }

    whenModal<OptionsManagerOptionEditor>([](OptionsManagerOptionEditor* d) {
        EXPECT_EQ(u8(labelText(d, QStringLiteral("posDialogShellTitle"))), u8(QStringLiteral("Modifier l'Option")));
        EXPECT_EQ(u8(d->priceField()->text()), "5.00");
        EXPECT_EQ(d->maxQtyBox()->currentText(), QStringLiteral("3"));
        d->nameField()->setText(QStringLiteral("+ Double Cheddar"));
        // Text that is not a number is read as a price of 0, replacing the stored 5. The option
        // then counts as included and no longer as paid.
        d->priceField()->setText(QStringLiteral("abc"));
        d->save();
    });
    tapOption(1, 0);
    const ModifierGroup stored = storedGroup(QStringLiteral("g_sauces"));
    // Same ids in the same order: an edit replaces the option in place instead of removing it and
    // adding a new one.
    EXPECT_EQ(optionIds(stored), (QStringList{QStringLiteral("o_mayo"), QStringLiteral("o_cheddar")}));
    EXPECT_EQ(u8(stored.modifiers.at(1).name), "+ Double Cheddar");
    EXPECT_DOUBLE_EQ(stored.modifiers.at(1).price_delta, 0);
    EXPECT_EQ(u8(dialog->optionList()->model()->index(1, 0).data(OptionsManagerOptionModel::PriceTextRole).toString()),
              u8(QStringLiteral("Inclus (") + AppTheme::formatCurrency(0) + u')'));
    EXPECT_FALSE(dialog->optionList()->model()->index(1, 0).data(OptionsManagerOptionModel::PaidRole).toBool());
}

TEST_F(OptionsManagerDialogTest, EachActionAppliesItsChangeToTheGroupAsChangedElsewhereMeanwhile)
{
    storeTwoGroups();
    openManager();
    // Another station's change, received while the editor or the confirmation is open.
    const auto elsewhere = [this](const std::function<void(ModifierGroup&)>& change) {
        // Reads the group afresh, changes it and saves it directly to the store, so the dialog's
        // open action has no part in the change.
        ModifierGroup g = storedGroup(QStringLiteral("g_sauces"));
        change(g);
        db().hospitality().saveModifierGroup(g);
    };

    whenModal<OptionsManagerOptionEditor>([&](OptionsManagerOptionEditor* d) {
        // The editor was opened on a group without harissa and with the old name. Saving that
        // older copy whole would undo both changes, so the edit has to be applied to the group
        // read again at saving time.
        elsewhere([](ModifierGroup& g) {
            g.name = QStringLiteral("Sauces du chef");
            g.modifiers.append(option(QStringLiteral("o_harissa"), g.id, QStringLiteral("Harissa")));
        });
        d->nameField()->setText(QStringLiteral("+ Double Cheddar"));
        d->save();
    });
    tapOption(1, 0);
    ModifierGroup stored = storedGroup(QStringLiteral("g_sauces"));
    EXPECT_EQ(u8(stored.name), u8(QStringLiteral("Sauces du chef")));
    // The renamed cheddar keeps its second place and the harissa added meanwhile stays third.
    EXPECT_EQ(optionIds(stored), (QStringList{QStringLiteral("o_mayo"), QStringLiteral("o_cheddar"), QStringLiteral("o_harissa")}));
    EXPECT_EQ(u8(stored.modifiers.at(1).name), "+ Double Cheddar");
    EXPECT_EQ(dialog->optionList()->model()->rowCount(), 3);

    whenModal<OptionsManagerOptionEditor>([&](OptionsManagerOptionEditor* d) {
        // The mayonnaise goes while the new option is being typed: three options less one, plus
        // the ketchup, again make three, with the ketchup last.
        elsewhere([](ModifierGroup& g) { g.modifiers.removeFirst(); });
        d->nameField()->setText(QStringLiteral("Ketchup"));
        d->save();
    });
    button(QStringLiteral("optionsManagerAddOption"))->click();
    stored = storedGroup(QStringLiteral("g_sauces"));
    ASSERT_EQ(stored.modifiers.size(), 3);
    EXPECT_EQ(optionIds(stored).mid(0, 2), (QStringList{QStringLiteral("o_cheddar"), QStringLiteral("o_harissa")}));
    EXPECT_EQ(u8(stored.modifiers.last().name), "Ketchup");

    whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
        elsewhere([](ModifierGroup& g) { g.modifiers.append(option(QStringLiteral("o_aioli"), g.id, QStringLiteral("Aïoli"))); });
        named<QPushButton>(d, QStringLiteral("managementDeleteConfirm"))->click();
    });
    // Row 0 is now the cheddar. The removal has to find it by id in the group as stored, and spare
    // the aioli appended while the confirmation was open.
    tapOption(0, 1);
    stored = storedGroup(QStringLiteral("g_sauces"));
    EXPECT_EQ(optionIds(stored).mid(0, 1), QStringList{QStringLiteral("o_harissa")});
    EXPECT_TRUE(optionIds(stored).contains(QStringLiteral("o_aioli")));
    EXPECT_FALSE(optionIds(stored).contains(QStringLiteral("o_cheddar")));

    // The group editor gives the group's own fields; the options are those stored meanwhile.
    dialog->setGroupEditor([&](QWidget*, const QStringList&, const QList<Product>&, const std::optional<ModifierGroup>& existing) {
        // The barbecue option is stored after the editor received its group, so the value returned
        // below does not contain it. It survives only if the returned options are ignored and the
        // stored ones kept.
        elsewhere([](ModifierGroup& g) { g.modifiers.append(option(QStringLiteral("o_bbq"), g.id, QStringLiteral("Barbecue"))); });
        ModifierGroup g = *existing;
        g.name = QStringLiteral("Sauces maison");
        return std::optional<ModifierGroup>(g);
    });
    // Each save rewrote the group's row: it now comes after the other group.
    tapGroup(int(idsOf(dialog->groups()).indexOf(QStringLiteral("g_sauces"))), 0);
    stored = storedGroup(QStringLiteral("g_sauces"));
    EXPECT_EQ(u8(stored.name), "Sauces maison");
    EXPECT_TRUE(optionIds(stored).contains(QStringLiteral("o_bbq")));
    EXPECT_TRUE(optionIds(stored).contains(QStringLiteral("o_aioli")));
}

TEST_F(OptionsManagerDialogTest, AGroupDeletedElsewhereWhileAnActionIsOpenIsNotCreatedAgain)
{
    const auto deleteElsewhere = [this] { db().hospitality().deleteModifierGroup(QStringLiteral("g_sauces")); };
    // Each entry opens one action, deletes g_sauces while it is open, then confirms it. The
    // lambdas run later, in the loop, and hold the dialog and deleteElsewhere by reference.
    const struct {
        const char* action;
        std::function<void()> run;
    } cases[] = {
        {"add an option",
         [&] {
             whenModal<OptionsManagerOptionEditor>([&](OptionsManagerOptionEditor* d) {
                 deleteElsewhere();
                 d->nameField()->setText(QStringLiteral("Harissa"));
                 d->save();
             });
             button(QStringLiteral("optionsManagerAddOption"))->click();
         }},
        {"edit an option",
         [&] {
             whenModal<OptionsManagerOptionEditor>([&](OptionsManagerOptionEditor* d) {
                 deleteElsewhere();
                 d->save();
             });
             tapOption(0, 0);
         }},
        {"delete an option",
         [&] {
             whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
                 deleteElsewhere();
                 named<QPushButton>(d, QStringLiteral("managementDeleteConfirm"))->click();
             });
             tapOption(0, 1);
         }},
        {"edit the group",
         [&] {
             dialog->setGroupEditor([&](QWidget*, const QStringList&, const QList<Product>&, const std::optional<ModifierGroup>& existing) {
                 deleteElsewhere();
                 // Returning the group unchanged counts as a confirmed edit, so a plain save of it
                 // would bring the deleted group back.
                 return existing;
             });
             tapGroup(0, 0);
         }},
    };
    // Opened once, on an empty store; each case then stores its groups and has the dialog load
    // them again.
    openManager();
    for (const auto& c : cases) {
        // Saving both groups again restores the deleted g_sauces and rewrites g_drinks after it,
        // so g_sauces is back at row 0 for the taps.
        storeTwoGroups();
        ASSERT_TRUE(dialog->reloadGroups(QStringLiteral("g_sauces")));
        // Without this, the notice left by the previous case could satisfy the check of the next
        // one.
        CartViews::hideNotice(dialog.get());
        c.run();
        EXPECT_EQ(idsOf(db().hospitality().getModifierGroups()), QStringList{QStringLiteral("g_drinks")}) << c.action;
        // Checks that the action left no option rows behind under the deleted group's id.
        EXPECT_EQ(db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM product_modifiers WHERE group_id = ?"), {QStringLiteral("g_sauces")}).toInt(),
                  0)
            << c.action;
        EXPECT_EQ(u8(dialogNotice()), u8(QStringLiteral("Ce groupe a été supprimé sur un autre poste."))) << c.action;
        EXPECT_EQ(idsOf(dialog->groups()), QStringList{QStringLiteral("g_drinks")}) << c.action;
        // With g_sauces gone, the selection falls to the one remaining group.
        EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_drinks") << c.action;
    }
}

TEST_F(OptionsManagerDialogTest, AChangeMadeElsewhereRedrawsTheListsAndKeepsTheSelection)
{
    storeTwoGroups();
    openManager();
    // The second group is chosen because a reload that lost the selection would fall back to the
    // first and be noticed.
    dialog->selectGroup(QStringLiteral("g_drinks"));
    ModifierGroup drinks = storedGroup(QStringLiteral("g_drinks"));
    drinks.modifiers.append(option(QStringLiteral("o_honey"), drinks.id, QStringLiteral("Miel"), 2));
    db().hospitality().saveModifierGroup(drinks);
    ModifierGroup bread;
    bread.id = QStringLiteral("g_bread");
    bread.name = QStringLiteral("Pains");
    db().hospitality().saveModifierGroup(bread);
    // The dialog learns of the saves through the event loop, so the test waits for the third group
    // to appear instead of reading the list at once. The same reload brings the honey, giving
    // g_drinks two options.
    KAVRI_WAIT_EQ(dialog->groups().size(), 3, 5000);
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_drinks");
    EXPECT_EQ(dialog->groupList()->model()->rowCount(), 3);
    EXPECT_EQ(dialog->optionList()->model()->rowCount(), 2);
    picture(dialog.get(), QStringLiteral("options_manager_changed_elsewhere"));
}

TEST_F(OptionsManagerDialogTest, AnOptionRemovalAsksAndTakesOnlyThatOption)
{
    storeTwoGroups();
    openManager();
    QString title;
    QString message;
    // The confirmation names both the option and its group. Both texts are taken before the click
    // closes the dialog.
    whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
        title = labelText(d, QStringLiteral("posDialogShellTitle"));
        message = labelText(d, QStringLiteral("managementDeleteMessage"));
        named<QPushButton>(d, QStringLiteral("managementDeleteConfirm"))->click();
    });
    tapOption(0, 1);
    EXPECT_EQ(u8(title), u8(QStringLiteral("Supprimer l'option \"Mayonnaise\" ?")));
    EXPECT_EQ(u8(message), u8(QStringLiteral("Cette option sera retirée du groupe \"Sauces\".")));
    EXPECT_EQ(optionIds(storedGroup(QStringLiteral("g_sauces"))), QStringList{QStringLiteral("o_cheddar")});
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_sauces");
}

TEST_F(OptionsManagerDialogTest, AFailedSaveWritesNothingSaysSoAndKeepsTheLists)
{
    storeTwoGroups();
    openManager();
    // The trigger makes any insert into product_modifiers abort, so saving the group fails at its
    // option rows.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_option BEFORE INSERT ON product_modifiers BEGIN SELECT RAISE(ABORT, 'disque plein'); END"),
                           {});
    whenModal<OptionsManagerOptionEditor>([](OptionsManagerOptionEditor* d) {
        d->nameField()->setText(QStringLiteral("Harissa"));
        d->save();
    });
    button(QStringLiteral("optionsManagerAddOption"))->click();
    // Only the start is compared, since the rest is the error text from the database.
    EXPECT_TRUE(dialogNotice().startsWith(QStringLiteral("Erreur lors de l'enregistrement : "))) << u8(dialogNotice());
    const ModifierGroup stored = storedGroup(QStringLiteral("g_sauces"));
    // The two earlier options must still be there, so a save that removes rows before writing them
    // again has to be rolled back as a whole. The list must not show the refused option either.
    EXPECT_EQ(optionIds(stored), (QStringList{QStringLiteral("o_mayo"), QStringLiteral("o_cheddar")}));
    EXPECT_EQ(dialog->optionList()->model()->rowCount(), 2);
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_sauces");
}

TEST_F(OptionsManagerDialogTest, TheGroupButtonsSaveWhatTheEditorGivesAndSelectItOrSayTheEditorIsMissing)
{
    storeTwoGroups();
    openManager();
    // No group editor has been set at this point, so the button can only show a notice.
    button(QStringLiteral("optionsManagerNewGroup"))->click();
    EXPECT_EQ(u8(dialogNotice()), u8(QStringLiteral("Écran non disponible sur ce poste.")));

    std::optional<ModifierGroup> given;
    QStringList categoriesSeen;
    // This test editor records what it was handed and returns at once. An empty existing means a
    // new group, so it gives a fresh id; otherwise it renames the group it received.
    dialog->setGroupEditor([&](QWidget*, const QStringList& categories, const QList<Product>&, const std::optional<ModifierGroup>& existing) {
        categoriesSeen = categories;
        given = existing;
        ModifierGroup g = existing.value_or(ModifierGroup {});
        if (!existing) {
            g.id = QStringLiteral("g_new");
            g.name = QStringLiteral("Pains");
        } else {
            g.name = QStringLiteral("Sauces maison");
        }
        return std::optional<ModifierGroup>(g);
    });
    button(QStringLiteral("optionsManagerNewGroup"))->click();
    EXPECT_FALSE(given.has_value());
    EXPECT_EQ(categoriesSeen, (QStringList{QStringLiteral("Boissons"), QStringLiteral("Burgers")}));
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_new");
    EXPECT_EQ(u8(storedGroup(QStringLiteral("g_new")).name), "Pains");
    // The new group is selected but has no options, so the right pane names it in its hint.
    EXPECT_EQ(u8(shownText(QStringLiteral("optionsManagerNoOptions"))), u8(QStringLiteral("Aucune option dans \"Pains\". Cliquez sur \"Ajouter une Option\".")));

    // g_sauces is still row 0, as the new group was stored after it. Its two options have to
    // survive an edit of its name.
    tapGroup(0, 0);
    ASSERT_TRUE(given.has_value());
    EXPECT_EQ(given->id, QStringLiteral("g_sauces"));
    EXPECT_EQ(u8(dialog->selectedGroupId().value_or(QString())), "g_sauces");
    EXPECT_EQ(u8(storedGroup(QStringLiteral("g_sauces")).name), "Sauces maison");
    EXPECT_EQ(storedGroup(QStringLiteral("g_sauces")).modifiers.size(), 2);
}

TEST_F(OptionsManagerDialogTest, TheOptionEditorRefusesABlankLabelUntilSomethingIsTypedAndHoldsTheQuantityWithinTen)
{
    window->show();
    // The editor is used on its own here, without the manager, so save() can be called and its
    // result read without a modal loop.
    OptionsManagerOptionEditor editor(QStringLiteral("g"), std::nullopt, window.get());
    editor.show();
    editor.nameField()->setText(QStringLiteral("   "));
    // Three spaces trim to an empty label: the editor stays open, gives no result and shows the
    // error.
    editor.save();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.result().has_value());
    EXPECT_EQ(u8(editor.errorText()), u8(QStringLiteral("Veuillez saisir le libellé de l'option.")));
    picture(&editor, QStringLiteral("options_manager_option_editor_error"));
    // The typed letter clears the error and follows the spaces, making "   a", which is saved as
    // "a".
    QTest::keyClicks(editor.nameField(), QStringLiteral("a"));
    EXPECT_TRUE(editor.errorText().isEmpty());
    // A negative price is raised to 0 and does not block saving.
    editor.priceField()->setText(QStringLiteral("-3"));
    editor.save();
    ASSERT_TRUE(editor.result().has_value());
    EXPECT_DOUBLE_EQ(editor.result()->price_delta, 0);
    EXPECT_EQ(u8(editor.result()->name), "a");

    // Stored quantities outside 1 to 10 are brought to the nearest end: 25 is shown as 10 and 0 as
    // 1.
    for (const auto& [stored, shown] : {std::pair<qint64, QString> {25, QStringLiteral("10")}, {0, QStringLiteral("1")}}) {
        OptionsManagerOptionEditor existing(QStringLiteral("g"), option(QStringLiteral("o"), QStringLiteral("g"), QStringLiteral("X"), 1.5, stored),
                                            window.get());
        EXPECT_EQ(existing.maxQtyBox()->currentText(), shown) << stored;
        EXPECT_EQ(u8(existing.priceField()->text()), "1.50");
    }
}

TEST_F(OptionsManagerDialogTest, PicturesNarrowAndRightToLeft)
{
    storeTwoGroups();
    // The preset at index 2 is group_supplements, selected by that id further down.
    db().hospitality().saveModifierGroup(ModifierGroup::defaultRestaurantPresets().at(2));
    openManager(480, 800);
    EXPECT_TRUE(dialog->isStacked());
    // Even in the narrow layout the button keeps a height of at least 44 pixels for touch.
    EXPECT_GE(button(QStringLiteral("optionsManagerAddOption"))->height(), 44);
    picture(dialog.get(), QStringLiteral("options_manager_narrow"));
    // The first dialog goes before the direction changes, so the next one is built entirely right
    // to left.
    dialog.reset();
    // A named object, so that it lives until the end of the test and covers both the manager and
    // the option editor.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    openManager(1000, 720);
    dialog->selectGroup(QStringLiteral("group_supplements"));
    EXPECT_FALSE(dialog->isStacked());
    picture(dialog.get(), QStringLiteral("options_manager_rtl"));
    OptionsManagerOptionEditor editor(QStringLiteral("group_supplements"),
                                      option(QStringLiteral("o"), QStringLiteral("group_supplements"), QStringLiteral("Double Cheddar"), 5, 2), window.get());
    editor.show();
    picture(&editor, QStringLiteral("options_manager_option_editor_rtl"));
}

// Goes through the articles tab and does not build the manager itself, so the category list under
// test is the one the tab prepares.
class OptionsManagerFromArticlesTest : public ManagementTabTest<ArticlesStockTab> {};

TEST_F(OptionsManagerFromArticlesTest, TheArticlesButtonOpensTheManagerWithTheWindowsCategoryNamesAndReloadsNothingAfter)
{
    save([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::restaurant; });
    db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    PosCategory drinks;
    drinks.name = QStringLiteral("Boissons");
    db().catalog().insertCategory(drinks);
    // "TOUS" is stored like an ordinary category but must not be offered as a group's category.
    PosCategory all;
    all.name = QStringLiteral("TOUS");
    db().catalog().insertCategory(all);
    // "Boissons" comes both from a stored category and from an article, and must be listed once. "
    // Tacos " comes from an article alone and must be listed without its spaces.
    db().catalog().upsertProducts({Product::fromMap({{"id", 601}, {"ref", QStringLiteral("COC")}, {"label", QStringLiteral("Coca")},
                                                     {"category", QStringLiteral("Boissons")}, {"price_ttc", 6.0}}),
                                   Product::fromMap({{"id", 602}, {"ref", QStringLiteral("TAC")}, {"label", QStringLiteral("Tacos")},
                                                     {"category", QStringLiteral(" Tacos ")}, {"price_ttc", 30.0}})});
    open();
    QStringList categories;
    bool seen = false;
    // The handler copies the list while the manager is open; seen tells a manager that never
    // opened from one with no categories.
    whenModal<OptionsManagerDialog>([&](OptionsManagerDialog* d) { categories = d->categories(); }, &seen);
    tab->findChild<QPushButton*>(QStringLiteral("articlesOptions"))->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(categories.count(QStringLiteral("Boissons")), 1);
    EXPECT_TRUE(categories.contains(QStringLiteral("Tacos")));
    for (const QString& name : categories)
        EXPECT_NE(name.toLower(), QStringLiteral("tous"));
    QStringList sorted = categories;
    // The order ignores case, so the expected list is sorted on lower-case names.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    EXPECT_EQ(categories, sorted);
    // Checked as soon as the click returns: closing the manager must not have started a reload of
    // the articles.
    EXPECT_FALSE(context->isLoadInFlight());
}
