/*
 * Checks the studio's TV tab from click to storage, along with the price and option list rules
 * behind it. The two rule tests call static functions and need no window; the others seed groups,
 * open the tab and click its cards and dialogs. A confirmed change goes from the dialog to the
 * database and back through a reload of the state, which is why waitReloaded() stands between a
 * click and its checks. Cards, chips and dialogs are looked up again after a reload instead of
 * being kept in old pointers.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "studio_menu_fixture.h"
#include "views/restaurant/studio/studio_modifier_actions.h"
#include "views/restaurant/studio/studio_modifier_option_editor.h"
#include "views/restaurant/studio/studio_tv_tab.h"
#include "views/widgets/toggle_switch.h"

namespace {

class StudioTvTabTest : public StudioMenuTest<StudioTvTab> {
protected:
    QWidget* card(const QString& id) const { return tab->groupCard(id); }

    // Finds a named child inside one group's card, which keeps equal object names in other cards
    // apart. Gives null both when the card is missing and when the child is, so a test can check
    // that something is gone.
    template <typename T>
    T* in(const QString& groupId, const QString& name) const
    {
        QWidget* c = card(groupId);
        return c ? c->findChild<T*>(name) : nullptr;
    }

    // Reads the database anew on each call, so it shows what was really stored and not what the
    // tab displays. An unknown group gives an empty list.
    QStringList optionNames(const QString& groupId)
    {
        QStringList names;
        for (const ModifierGroup& g : db().hospitality().getModifierGroups())
            if (g.id == groupId)
                for (const ProductModifier& m : g.modifiers)
                    names << m.name;
        return names;
    }

    // Reads the state's reloaded copy, the counterpart of optionNames(). An unknown id gives a
    // default group, on which modifiers.value(i) still returns a default option instead of
    // failing.
    ModifierGroup loaded(const QString& id) const
    {
        for (const ModifierGroup& g : state->modifierGroups())
            if (g.id == id)
                return g;
        return {};
    }

    StudioModifierOptionEditor* editor() { return shownDialog<StudioModifierOptionEditor>(); }

    void fill(StudioModifierOptionEditor* dialog, const QString& name, const QString& price)
    {
        dialog->nameField()->setText(name);
        dialog->priceField()->setText(price);
    }

    // One required group with a free option and two priced ones, and one optional group left
    // empty, so that both forms of the rule text and the empty card can be seen.
    void seedGroups()
    {
        db().hospitality().saveModifierGroup(group(QStringLiteral("g_sauce"), QStringLiteral("Sauces"), true, 1,
                                                   {{QStringLiteral("Ketchup"), 0}, {QStringLiteral("Cheddar"), 5}, {QStringLiteral("Samouraï"), 2.5}}));
        db().hospitality().saveModifierGroup(group(QStringLiteral("g_extra"), QStringLiteral("Suppléments"), false, 5, {}));
    }
};

TEST(StudioModifierOptionEditorRules, PriceTextAndParse)
{
    EXPECT_EQ(StudioModifierOptionEditor::priceText(5), QStringLiteral("5.00"));
    EXPECT_EQ(StudioModifierOptionEditor::priceText(2.5), QStringLiteral("2.50"));
    // A comma or a point is accepted as decimal mark and outer spaces are dropped, so "2,5" and "
    // 2.50 " both give 2.5. Blank text means no supplement, 0. Nullopt marks a refusal: letters, a
    // negative amount, two separators as in "1,2,3", and "inf", which Qt's own number parsing
    // would take.
    const QList<std::pair<QString, std::optional<double>>> cases = {
        {QStringLiteral("2,5"), 2.5},  {QStringLiteral(" 2.50 "), 2.5}, {QString(), 0.0},       {QStringLiteral("  "), 0.0},
        {QStringLiteral("0"), 0.0},    {QStringLiteral("abc"), std::nullopt}, {QStringLiteral("-3"), std::nullopt},
        {QStringLiteral("1,2,3"), std::nullopt}, {QStringLiteral("inf"), std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StudioModifierOptionEditor::parsePrice(text), expected) << text.toStdString();
}

// Starts from options a, b, c. Replacing b gives a, Bis, c; appending d gives a, b, c, d; removing
// a gives b, c.
TEST(StudioModifierActionsRules, AppendsOrReplacesByIdAndRemoves)
{
    ModifierGroup g;
    g.id = QStringLiteral("g");
    for (const char* id : {"a", "b", "c"}) {
        ProductModifier m;
        m.id = QString::fromLatin1(id);
        m.name = m.id.toUpper();
        g.modifiers.append(m);
    }
    ProductModifier changed;
    changed.id = QStringLiteral("b");
    changed.name = QStringLiteral("Bis");
    // The last argument chooses the case: true replaces the option with the same id in its place,
    // false appends.
    const ModifierGroup edited = StudioModifierActions::withOption(g, changed, true);
    ASSERT_EQ(edited.modifiers.size(), 3);
    EXPECT_EQ(edited.modifiers.at(1).name, QStringLiteral("Bis"));
    // The append case needs an id the group does not have yet.
    changed.id = QStringLiteral("d");
    const ModifierGroup added = StudioModifierActions::withOption(g, changed, false);
    ASSERT_EQ(added.modifiers.size(), 4);
    EXPECT_EQ(added.modifiers.last().id, QStringLiteral("d"));
    const ModifierGroup removed = StudioModifierActions::withoutOption(g, QStringLiteral("a"));
    ASSERT_EQ(removed.modifiers.size(), 2);
    EXPECT_EQ(removed.modifiers.first().id, QStringLiteral("b"));
    // The three calls return changed copies. The group passed in keeps its three options, so a
    // caller can still compare with it or drop the edit.
    EXPECT_EQ(g.modifiers.size(), 3);
}

TEST_F(StudioTvTabTest, TvOptionsChangeTheDraftOnly)
{
    open();
    ASSERT_TRUE(tab->brandSwitch()->isChecked());
    tab->brandSwitch()->click();
    EXPECT_FALSE(state->draft().tvUseBrandIdentity);
    auto* ticker = tab->findChild<QLineEdit*>(QStringLiteral("studioTvTicker"));
    ASSERT_NE(ticker, nullptr);
    // Emptied first so that the typed text is not added to a message already in the field.
    ticker->setText(QString());
    // The keys arrive one by one, with spaces on both sides; the draft must end up with the
    // trimmed message.
    QTest::keyClicks(ticker, QStringLiteral("  Bon appetit  "));
    EXPECT_EQ(state->draft().tvTickerMessage, QStringLiteral("Bon appetit"));
    // The saved identity still has the old values, because nothing in this test saves the draft.
    EXPECT_TRUE(settings->visualIdentity().tvUseBrandIdentity);
    EXPECT_NE(settings->visualIdentity().tvTickerMessage, QStringLiteral("Bon appetit"));
}

TEST_F(StudioTvTabTest, GroupCardsShowRuleScopeAndPrices)
{
    seedGroups();
    open();
    auto* header = tab->findChild<QLabel*>(QStringLiteral("studioGroupsHeader"));
    // The figure in brackets is the number of groups, here g_sauce and g_extra.
    EXPECT_EQ(header->text(), QStringLiteral("Groupes d'Options, Sauces & Suppléments (2)"));
    EXPECT_EQ(in<QLabel>(QStringLiteral("g_sauce"), QStringLiteral("studioGroupRule"))->text(), QStringLiteral("REQUIS • MAX 1"));
    EXPECT_EQ(in<QLabel>(QStringLiteral("g_extra"), QStringLiteral("studioGroupRule"))->text(), QStringLiteral("OPTIONNEL • MAX 5"));
    // An option list with nothing in it is announced by a label of its own.
    EXPECT_NE(in<QLabel>(QStringLiteral("g_extra"), QStringLiteral("studioGroupNoOption")), nullptr);
    EXPECT_EQ(in<QLabel>(QStringLiteral("g_sauce"), QStringLiteral("studioGroupScope"))->text(), QStringLiteral("Tous les articles (Global)"));
    QWidget* ketchup = in<QWidget>(QStringLiteral("g_sauce"), QStringLiteral("studioOptionChip_g_sauce_0"));
    QWidget* cheddar = in<QWidget>(QStringLiteral("g_sauce"), QStringLiteral("studioOptionChip_g_sauce_1"));
    ASSERT_TRUE(ketchup && cheddar);
    // Ketchup costs 0, so its chip has no price label at all; Cheddar at 5 shows a plus sign and
    // the formatted amount.
    EXPECT_EQ(ketchup->findChild<QLabel*>(QStringLiteral("studioOptionPrice")), nullptr);
    EXPECT_EQ(cheddar->findChild<QLabel*>(QStringLiteral("studioOptionPrice"))->text(), QStringLiteral("+") + AppTheme::formatCurrency(5));
    picture(tab, QStringLiteral("studio_tv_groups_light"));
}

TEST_F(StudioTvTabTest, OptionEditorOpensWithDefaultsAndRefusesBadPrice)
{
    seedGroups();
    open();
    QTest::mouseClick(in<QPushButton>(QStringLiteral("g_sauce"), QStringLiteral("studioGroupAddOption")), Qt::LeftButton);
    StudioModifierOptionEditor* dialog = editor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->options().title, QStringLiteral("Nouvelle option dans « Sauces »"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Ajouter"));
    EXPECT_TRUE(dialog->nameField()->text().isEmpty());
    EXPECT_EQ(dialog->priceField()->text(), QStringLiteral("0"));
    picture(dialog, QStringLiteral("studio_option_editor_new_light"));

    // The price is valid here, so the blank name alone keeps the dialog open. That refusal shows
    // no message.
    fill(dialog, QStringLiteral("   "), QStringLiteral("1"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->errorText().isEmpty());
    // Now the name is good and the price is not, which separates this refusal, with its message,
    // from the one before.
    fill(dialog, QStringLiteral("Algerienne"), QStringLiteral("abc"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Supplément invalide : saisissez un montant positif (ex. 2.50)."));
    picture(dialog, QStringLiteral("studio_option_editor_refused_light"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("studioOptionCancel")), Qt::LeftButton);
    TestSupport::settleLayouts();
    // Neither the two refused confirmations nor the cancel has stored anything: the three seeded
    // options remain.
    EXPECT_EQ(optionNames(QStringLiteral("g_sauce")).size(), 3);

    // The same editor opened on an existing option changes its title and button text and starts
    // with the stored price at two decimals, 2.5 as "2.50".
    QWidget* samourai = in<QWidget>(QStringLiteral("g_sauce"), QStringLiteral("studioOptionChip_g_sauce_2"));
    QTest::mouseClick(samourai->findChild<QPushButton*>(QStringLiteral("studioOptionEdit")), Qt::LeftButton);
    dialog = editor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->options().title, QStringLiteral("Modifier l'option dans « Sauces »"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(dialog->priceField()->text(), QStringLiteral("2.50"));
    dialog->reject();
}

// Takes one group through add, edit and remove in turn. Each step works on the result of the one
// before, so their order matters.
TEST_F(StudioTvTabTest, NewOptionAppendedEditedReplacedRemovedAllStored)
{
    seedGroups();
    open();
    QTest::mouseClick(in<QPushButton>(QStringLiteral("g_sauce"), QStringLiteral("studioGroupAddOption")), Qt::LeftButton);
    StudioModifierOptionEditor* dialog = editor();
    ASSERT_NE(dialog, nullptr);
    // Stored as "Algerienne" at 1.5: the outer spaces go and the comma is read as a decimal mark.
    fill(dialog, QStringLiteral("  Algerienne "), QStringLiteral("1,5"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    waitReloaded();
    EXPECT_EQ(optionNames(QStringLiteral("g_sauce")),
              (QStringList{QStringLiteral("Ketchup"), QStringLiteral("Cheddar"), QStringLiteral("Samouraï"), QStringLiteral("Algerienne")}));
    // Index 3 is the place after the three seeded options, where a new one is appended.
    const ProductModifier added = loaded(QStringLiteral("g_sauce")).modifiers.value(3);
    EXPECT_TRUE(added.id.startsWith(QStringLiteral("mod_")));
    EXPECT_EQ(added.group_id, QStringLiteral("g_sauce"));
    EXPECT_DOUBLE_EQ(added.price_delta, 1.5);

    // Looked up after the reload, since the cards may have been rebuilt by it.
    QWidget* cheddar = in<QWidget>(QStringLiteral("g_sauce"), QStringLiteral("studioOptionChip_g_sauce_1"));
    QTest::mouseClick(cheddar->findChild<QPushButton*>(QStringLiteral("studioOptionEdit")), Qt::LeftButton);
    dialog = editor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->priceField()->text(), QStringLiteral("5.00"));
    // An emptied price is valid and means 0, so the stored 5 must be overwritten and not kept.
    fill(dialog, QStringLiteral("Cheddar fondu"), QStringLiteral(""));
    // Return in the price field confirms the dialog just as the button does.
    QTest::keyClick(dialog->priceField(), Qt::Key_Return);
    waitReloaded();
    EXPECT_EQ(optionNames(QStringLiteral("g_sauce")).value(1), QStringLiteral("Cheddar fondu"));
    EXPECT_DOUBLE_EQ(loaded(QStringLiteral("g_sauce")).modifiers.value(1).price_delta, 0);
    // An edit keeps both the option's id and its position; it is not a removal followed by an
    // append.
    EXPECT_EQ(loaded(QStringLiteral("g_sauce")).modifiers.value(1).id, QStringLiteral("g_sauce_1"));

    QWidget* ketchup = in<QWidget>(QStringLiteral("g_sauce"), QStringLiteral("studioOptionChip_g_sauce_0"));
    QTest::mouseClick(ketchup->findChild<QPushButton*>(QStringLiteral("studioOptionRemove")), Qt::LeftButton);
    waitReloaded();
    // Three seeded, one added, one removed: three again.
    EXPECT_EQ(optionNames(QStringLiteral("g_sauce")).size(), 3);
    // The remaining options keep their ids. If they were numbered again by position, Cheddar would
    // now be found under g_sauce_0.
    EXPECT_EQ(in<QWidget>(QStringLiteral("g_sauce"), QStringLiteral("studioOptionChip_g_sauce_0")), nullptr);
    EXPECT_TRUE(tab->errorText().isEmpty());
}

TEST_F(StudioTvTabTest, DeleteGroupAsksWithOptionCountAndCancelKeepsIt)
{
    seedGroups();
    open();
    QTest::mouseClick(in<QPushButton>(QStringLiteral("g_sauce"), QStringLiteral("studioGroupDelete")), Qt::LeftButton);
    auto* ask = shownDialog<PosDialogShell>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->options().title, QStringLiteral("Supprimer le groupe « Sauces » ?"));
    // The count in the question comes from the group itself, three options here.
    EXPECT_EQ(ask->findChild<QLabel*>(QStringLiteral("studioDeleteGroupText"))->text(),
              QStringLiteral("Ce groupe et ses 3 option(s) ne seront plus proposés sur la Borne et la Caisse."));
    picture(ask, QStringLiteral("studio_delete_group_confirm"));
    QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("studioDeleteGroupCancel")), Qt::LeftButton);
    TestSupport::settleLayouts();
    // Cancelling leaves both groups in the database.
    EXPECT_EQ(db().hospitality().getModifierGroups().size(), 2);

    // The first dialog was cancelled, so the question is asked again and ask is pointed at the new
    // dialog.
    QTest::mouseClick(in<QPushButton>(QStringLiteral("g_sauce"), QStringLiteral("studioGroupDelete")), Qt::LeftButton);
    ask = shownDialog<PosDialogShell>();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("studioDeleteGroupConfirm")), Qt::LeftButton);
    waitReloaded();
    // Checked with ASSERT in the database before the card is looked for, since a card could not
    // rightly vanish while its group is still stored.
    ASSERT_EQ(db().hospitality().getModifierGroups().size(), 1);
    EXPECT_EQ(card(QStringLiteral("g_sauce")), nullptr);
}

TEST_F(StudioTvTabTest, DarkThemeAndOptionEditor)
{
    // Installed before the tab is opened, so that its widgets are built under the dark theme.
    AppTheme::install(AppTheme::darkTheme());
    seedGroups();
    open();
    picture(tab, QStringLiteral("studio_tv_groups_dark"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("g_sauce"), QStringLiteral("studioGroupAddOption")), Qt::LeftButton);
    StudioModifierOptionEditor* dialog = editor();
    ASSERT_NE(dialog, nullptr);
    picture(dialog, QStringLiteral("studio_option_editor_new_dark"));
    dialog->reject();
}

TEST_F(StudioTvTabTest, EmptyGroupsList)
{
    // Nothing is seeded: the header must count 0 and the button for a new group must still be
    // usable.
    open();
    EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("studioGroupsHeader"))->text(), QStringLiteral("Groupes d'Options, Sauces & Suppléments (0)"));
    EXPECT_TRUE(tab->newGroupButton()->isEnabled());
    picture(tab, QStringLiteral("studio_tv_empty"));
}

} // namespace
