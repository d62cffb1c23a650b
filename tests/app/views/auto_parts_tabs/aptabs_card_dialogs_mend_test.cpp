#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "auto_parts_tabs_fixture.h"
#include "views/pos/widgets/auto_parts_link_dialog.h"
#include "views/pos/widgets/auto_parts_make_model_tab.h"
#include "views/pos/widgets/auto_parts_parts_panel.h"

class AptabsCardDialogsTest : public AutoPartsTabsTest {
protected:
    void prepare()
    {
        makeState(clio());
        state->prependPartGroups({ group(QStringLiteral("m-none"), QStringLiteral("Freinage"), QStringLiteral("Pièce sans article"),
                                         { QStringLiteral("MND-404") }) });
    }

    static QDialog* openDialog()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<AutoPartsLinkDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
};

// A dialog opened from a card must outlive the card: the list rebuilds its cards whenever
// the lookup's state moves (a search ends, the recent vehicles arrive, another tab's field...).
TEST_F(AptabsCardDialogsTest, ALinkDialogOpenedFromACardSurvivesTheListBeingRedrawn)
{
    prepare();
    auto* panel = show<AutoPartsPartsPanel>();
    QPointer<QWidget> c(card(panel, QStringLiteral("m-none")));
    ASSERT_FALSE(c.isNull());
    named<QPushButton>(c, QStringLiteral("groupLinkArticle"))->click();
    TestSupport::flushPostedEvents();
    QPointer<QDialog> dialog(openDialog());
    ASSERT_FALSE(dialog.isNull());

    state->prependPartGroups({ group(QStringLiteral("m-new"), QStringLiteral("Freinage"), QStringLiteral("Nouvelle pièce")) });
    redrawn();
    ASSERT_TRUE(c.isNull()) << "the cards were not rebuilt";
    EXPECT_FALSE(dialog.isNull()) << "the dialog went away with the card it was opened from";
    if (dialog)
        dialog->reject();
    redrawn();
}

// An unrelated change of the state (a letter typed in the VIN field beside the panel) leaves
// the cards as they are: a fold opened by the cashier stays open and keyboard focus stays put.
TEST_F(AptabsCardDialogsTest, AnUnrelatedStateChangeKeepsTheCardsAndWhatTheCashierOpened)
{
    seed({ { 801, QStringLiteral("CND-1"), QStringLiteral("Plaquettes de frein Zorbex"), 300.0, 3 } });
    makeState(clio());
    state->prependPartGroups({ group(QStringLiteral("m-cand"), QStringLiteral("Freinage"), QStringLiteral("Plaquettes de frein"),
                                     { QStringLiteral("NOPE-998") }) });
    auto* panel = show<AutoPartsPartsPanel>();
    QPointer<QWidget> c(card(panel, QStringLiteral("m-cand")));
    ASSERT_FALSE(c.isNull());
    auto* toggle = named<QPushButton>(c, QStringLiteral("groupCandidatesToggle"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    ASSERT_TRUE(named<QWidget>(c, QStringLiteral("groupCandidates"))->isVisibleTo(c));

    state->setVinText(QStringLiteral("VF1"));
    redrawn();
    ASSERT_FALSE(c.isNull()) << "the card was rebuilt for a change it does not show";
    EXPECT_TRUE(named<QWidget>(c, QStringLiteral("groupCandidates"))->isVisibleTo(c));

    // What a card shows still redraws it.
    state->setGroupExpanded(QStringLiteral("m-cand"), true);
    redrawn();
    EXPECT_TRUE(c.isNull());
}

// The strip's "Choisir Modèle " button names the make as the vehicle spells it; the tab must
// then show the tree's make (and its models), not an unknown make with no model.
TEST_F(AptabsCardDialogsTest, TheStripsModelRequestSelectsTheTreesClosestMake)
{
    makeState();
    bool loaded = false;
    state->loadVehicleTree([&loaded](std::optional<QString>) { loaded = true; });
    KAVRI_WAIT_TRUE(loaded && !state->vehicleTree().isEmpty(), 10000);
    auto* tab = show<AutoPartsMakeModelTab>();
    const QString make = state->vehicleTree().last().first;
    state->openModelSelectorForMake(make.toLower());
    redrawn();
    EXPECT_EQ(state->selectedMake(), make);
    EXPECT_FALSE(tab->findChildren<QPushButton*>(QStringLiteral("autoPartsModel")).isEmpty());
}
