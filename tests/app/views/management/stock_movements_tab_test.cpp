/*
 * Checks how journal rows become badges, signed amounts, filters and totals, first on hand-made
 * rows through the model's static functions, then on the tab that shows them. The tab tests store
 * movements, open the tab and read its rows and figures while the type filter and the search text
 * change. The figures are worked out from the rows that pass both, so they move together with the
 * list. The last two tests start from the entry button: one follows a recorded entry until the tab
 * has reloaded, the other stops at the supervisor's dialog.
 */
#include "test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "stock_dialog_fixture.h"
#include "config/app_theme.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_entry_dialog.h"
#include "views/management/stock_movements_model.h"
#include "views/management/stock_movements_tab.h"

namespace {

// Builds a row without a database. The optional map replaces defaults by key, and what it leaves
// out gets fixed values, such as the date and "Sara", so that whole detail lines can be predicted.
// The id also goes into the reference and the label, which keeps the rows apart.
StockMovementRow movement(const QString& id, const QString& type, double quantity, double previous = 0, double next = 0, QVariantMap more = {})
{
    StockMovementRow row;
    row.id = id;
    row.createdAt = more.value("created_at", QStringLiteral("2026-03-14T09:05:00.000")).toString();
    row.movementType = type;
    row.quantity = quantity;
    row.previousStock = previous;
    row.newStock = next;
    row.productRef = more.value("ref", QStringLiteral("REF-") + id).toString();
    row.productLabel = more.value("label", QStringLiteral("Article ") + id).toString();
    row.reason = more.value("reason").toString();
    row.cashierName = more.value("cashier", QStringLiteral("Sara")).toString();
    row.unitCostHt = more.value("cost", 0.0).toDouble();
    return row;
}

QStringList idsOf(const QList<StockMovementRow>& rows)
{
    QStringList ids;
    for (const StockMovementRow& r : rows)
        ids << r.id;
    return ids;
}

// Badges ignore the case of the code, so "Vente" finds its badge; a code without one is shown in
// capitals, as "transfert" becomes "TRANSFERT".
TEST(StockMovementsModelTest, BadgesSignsAndTotals)
{
    struct Case {
        StockMovementRow row;
        QString badge;
        QString amount;
    };
    // Amounts are cut to whole units but keep their sign: -0.6 reads "-0" and -1.5 reads "-1". Row
    // j has a quantity of 0 and reads "-0" too, since under such a code only a quantity above 0
    // earns the plus.
    const QList<Case> cases{
        {movement("a", "reception", 10, 2, 12), "Réception", "+10"},
        {movement("b", "Vente", -1, 12, 11), "Vente", "-1"},
        {movement("c", "avoir", 1, 11, 12), "Retour / Avoir", "+1"},
        {movement("d", "perte", -2, 12, 10), "Sortie / Casse", "-2"},
        {movement("e", "sortie_casse", -0.6, 10, 9.4), "SORTIE_CASSE", "-0"},
        {movement("f", "inventaire", 3, 9, 12), "INVENTAIRE", "+3"},
        {movement("g", "audit", 2, 5, 7), "Audit / Inv.", "+2"},
        {movement("h", "audit", -2, 7, 5), "Audit / Inv.", "-2"},
        {movement("i", "initial", 5, 0, 5), "Stock Initial", "+5"},
        {movement("j", "retour_sav_hors_stock", 0, 5, 5), "RETOUR_SAV_HORS_STOCK", "-0"},
        {movement("k", "transfert", -3, 5, 2), "TRANSFERT", "-3"},
        {movement("l", "transfert", 3, 0, 3), "TRANSFERT", "+3"},
        // Codes without a badge of their own take their direction from the signed quantity.
        {movement("m", "entry", 4, 1, 5), "ENTRY", "+4"},
        {movement("n", "inventaire", -1.5, 5, 3.5), "INVENTAIRE", "-1"},
        {movement("o", "annulation_vente", 2, 3.5, 5.5), "ANNULATION_VENTE", "+2"},
    };
    QList<StockMovementRow> rows;
    for (const Case& c : cases) {
        EXPECT_EQ(StockMovementsModel::badgeText(c.row), c.badge) << c.row.id.toStdString();
        EXPECT_EQ(StockMovementsModel::amountText(c.row), c.amount) << c.row.id.toStdString();
        rows << c.row;
    }
    // Row 4 is the sortie_casse one, and a code without a badge gets the muted text colour. Both
    // sides are asked without a widget, so they are compared under the same theme.
    EXPECT_EQ(StockMovementsModel::typeColour(cases.at(4).row, nullptr), AppTheme::textMutedOf(nullptr));
    // The totals add the exact quantities and not the cut texts: 28 in and 12.1 out, with 0.6 and
    // 1.5 counted in full. The row with quantity 0 adds nothing but is still one of the 15.
    const StockMovementsModel::Totals all = StockMovementsModel::totals(rows);
    EXPECT_EQ(all.count, 15);
    EXPECT_DOUBLE_EQ(all.in, 16 + 3 + 3 + 4 + 2);              // reception, avoir, initial, and what entered under other codes
    EXPECT_DOUBLE_EQ(all.out, 1 + 2 + 0.6 + 2 + 2 + 3 + 1.5); // audit always counts out
    // Both stock figures are cut as well, so 9.4 reads 9.
    EXPECT_EQ(StockMovementsModel::stockText(cases.at(4).row), QStringLiteral("10 → 9"));
    EXPECT_EQ(StockMovementsModel::costText(movement("x", "reception", 1, 0, 1, {{"cost", 89.9}})), QStringLiteral("Coût HT : 89,90 DH"));
    // A cost of 0 is shown as a dash, so it is not mistaken for goods received free of charge.
    EXPECT_EQ(StockMovementsModel::costText(cases.at(0).row), QStringLiteral("Coût HT : —"));
}

TEST(StockMovementsModelTest, FilterSearchAndDetailLine)
{
    // Each of the first four rows carries "abc" in a different field: reference, reason, cashier,
    // label. The fifth has it nowhere. Only row 4 has a blank after it, which is what the query
    // with a trailing space looks for.
    const QList<StockMovementRow> rows{
        movement("1", "reception", 4, 0, 4, {{"ref", "ABC-1"}, {"label", "Vis"}}),
        movement("2", "perte", -1, 4, 3, {{"reason", "Périmé abc"}}),
        movement("3", "sortie_casse", -1, 3, 2, {{"cashier", "ABCdaire"}}),
        movement("4", "vol", -1, 2, 1, {{"label", "Câble abc "}}),
        movement("5", "vente", -1, 1, 0),
    };
    struct Case {
        const char* what;
        QString filter;
        QString query;
        QStringList ids;
    };
    // "sortie" stands for a group of codes: it takes perte and vol but leaves out sortie_casse,
    // the code under which the exit dialog files its movements. Filter and query must both hold
    // for a row to stay.
    for (const Case& c : {Case{"all", "ALL", "", {"1", "2", "3", "4", "5"}}, Case{"exit codes, not sortie_casse", "sortie", "", {"2", "4"}},
                          Case{"one code", "vente", "", {"5"}}, Case{"case ignored in every field", "ALL", "abc", {"1", "2", "3", "4"}},
                          Case{"a trailing space must be there", "ALL", "abc ", {"4"}}, Case{"both at once", "sortie", "ABC", {"2", "4"}},
                          Case{"audit lists none", "audit", "", {}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(idsOf(StockMovementsModel::filtered(rows, c.filter, c.query)), c.ids);
    }
    // A lone dash or blanks count as empty: the reference vanishes, the reason is left out of the
    // line without an extra separator, and the cashier falls back to "Admin". A date that cannot
    // be read is shown as it was stored.
    StockMovementRow odd = movement("9", "vente", -1, 0, 0, {{"ref", " - "}, {"reason", "-"}, {"cashier", "  "}, {"created_at", "hier soir"}});
    EXPECT_EQ(StockMovementsModel::refText(odd), QString());
    EXPECT_EQ(StockMovementsModel::detailText(odd), QStringLiteral("hier soir · Admin"));
    EXPECT_EQ(StockMovementsModel::detailText(rows.at(1)), QStringLiteral("14/03/2026 09:05 · Périmé abc · Sara"));
    odd.productLabel.clear();
    EXPECT_EQ(StockMovementsModel::labelText(odd), QStringLiteral("Article inconnu"));
}

class StockMovementsTabTest : public StockScreenTest {
protected:
    // Leaves five rows: one entry, two exits with fractions and two rows written by hand. The very
    // long article name is there for the pictures of the narrow layout.
    void putJournal()
    {
        putArticles({article(1, QStringLiteral("Vis M6 inox"), QStringLiteral("VM6"), 20, {{"cost_price_ht", 3.0}}),
                     article(2, QStringLiteral("Perceuse sans fil 18V avec deux batteries et chargeur rapide"), QStringLiteral("PRC18"), 6)});
        CatalogProvider& c = holders->catalog();
        c.recordStockEntry(QStringLiteral("Amina"), 1, 12, QStringLiteral("BL-2024-001"), 3.2);
        c.recordStockExit(QStringLiteral("Sara"), 2, QStringLiteral("Casse / Produit Défectueux : chute"), std::nullopt, 2.5);
        c.recordStockExit(QStringLiteral("Sara"), 1, QStringLiteral("Autre motif"), std::nullopt, 0.6);
        // Written straight into the table to get a perte and an audit row with known dates,
        // quantities and stocks. The dashes and the empty cashier are the placeholder values that
        // the model has to hide or replace.
        db().writer()->execute(QStringLiteral("INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, "
                                              "quantity, previous_stock, new_stock, unit_cost_ht, reason, cashier_name) VALUES "
                                              "('SM-perte', '2026-03-14T09:05:00.000', 1, 'VM6', 'Vis M6 inox', 'perte', -3, 31.4, 28.4, 3.2, '-', ''),"
                                              "('SM-audit', '2026-03-14T09:06:00.000', 2, '-', 'Perceuse', 'audit', 2, 5, 7, 0, 'Comptage', 'Karim')"));
    }

    // Finds the entry by its data key and not by the words shown, then sends activated by hand, as
    // setting the index from code does not.
    void chooseType(const QString& key)
    {
        auto* types = tab->findChild<QComboBox*>(QStringLiteral("stockMovementsTypeFilter"));
        const int index = types->findData(key);
        ASSERT_GE(index, 0);
        types->setCurrentIndex(index);
        emit types->activated(index);
    }
};

TEST_F(StockMovementsTabTest, ListsTheJournalAndFollowsTheFilters)
{
    putJournal();
    open();
    EXPECT_TRUE(tab->areButtonsOnOneLine());
    EXPECT_EQ(tab->model()->rowCount(), 5);
    // In is the entry of 12. Out is 2.5 + 0.6 + 3 + 2 = 8.1, the audit row included, and is shown
    // cut to 8.
    EXPECT_EQ(tab->figureTexts(), (QStringList{QStringLiteral("5"), QStringLiteral("+12 u."), QStringLiteral("-8 u.")}));
    picture(window.get(), QStringLiteral("stock_movements_tab_wide"));

    chooseType(QStringLiteral("sortie"));
    EXPECT_EQ(tab->model()->rowCount(), 1); // the waste-log row, not the dialog's exits
    EXPECT_EQ(tab->model()->rowAt(0).movementType, QStringLiteral("perte"));
    EXPECT_EQ(tab->figureTexts(), (QStringList{QStringLiteral("1"), QStringLiteral("+0 u."), QStringLiteral("-3 u.")}));

    chooseType(QStringLiteral("ALL"));
    QTest::keyClicks(tab->findChild<QLineEdit*>(QStringLiteral("stockMovementsSearch")), QStringLiteral("SARA"));
    EXPECT_EQ(tab->model()->rowCount(), 2);
    EXPECT_EQ(tab->figureTexts().at(2), QStringLiteral("-3 u.")); // 2.5 + 0.6 truncated

    // The search for "SARA" is still in force, as changing the type does not clear it.
    chooseType(QStringLiteral("initial"));
    EXPECT_TRUE(tab->isEmptyShown());
    EXPECT_EQ(tab->figureTexts(), (QStringList{QStringLiteral("0"), QStringLiteral("+0 u."), QStringLiteral("-0 u.")}));
    picture(window.get(), QStringLiteral("stock_movements_tab_none"));

    // Both filters have to be lifted before the whole list comes back.
    tab->setSearchText(QString());
    chooseType(QStringLiteral("ALL"));
    window->resize(900, 760);
    tab->resize(900, 760);
    // Layouts answer a resize only once pending events are handled; without this the check could
    // still see the wide arrangement.
    TestSupport::settleLayouts();
    EXPECT_FALSE(tab->areButtonsOnOneLine());
    EXPECT_TRUE(tab->findChild<QPushButton*>(QStringLiteral("stockMovementsWarehouses"))->isVisibleTo(tab));
    picture(window.get(), QStringLiteral("stock_movements_tab_narrow"));

    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // The tab is built anew so that it is laid out from the start in the new direction. The
    // pointer is cleared at once, so that it never refers to the deleted tab while a new one is
    // being opened.
    delete tab;
    tab = nullptr;
    open(900, 760);
    picture(window.get(), QStringLiteral("stock_movements_tab_rtl"));
}

TEST_F(StockMovementsTabTest, TheEntryButtonRecordsAndTheTabReloads)
{
    putArticles({article(1, QStringLiteral("Vis M6 inox"), QStringLiteral("VM6"), 20)});
    // Signing in as admin comes first because the button is guarded: without it the supervisor's
    // dialog appears, as in the next test.
    login(QStringLiteral("admin"));
    open();
    EXPECT_TRUE(tab->isEmptyShown());
    // Set up before the click, so that a reload ending while the click is still being handled is
    // counted too.
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    whenModal<StockEntryDialog>([&](StockEntryDialog* d) {
        QSignalSpy loaded(d, &StockDialogBase::listsLoaded);
        // The dialog loads its lists after it appears, so the callback waits for them before it
        // picks an article.
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        d->searchField()->pickProduct(db().catalog().getProductById(1).value());
        d->quantityField()->setText(QStringLiteral("4"));
        d->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    });
    tab->findChild<QPushButton*>(QStringLiteral("stockMovementsEntry"))->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    // Waited for and not read once, as the load may finish before the row reaches the model.
    KAVRI_WAIT_EQ(tab->model()->rowCount(), 1, 10000);
    EXPECT_EQ(tab->model()->rowAt(0).cashierName, QStringLiteral("Amina"));
    EXPECT_EQ(tab->figureTexts().at(1), QStringLiteral("+4 u."));
}

// Nobody is signed in, so the click brings up the supervisor's dialog, and the empty callback
// gives no approval.
TEST_F(StockMovementsTabTest, ARefusedGateOpensNothing)
{
    open();
    bool asked = false;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &asked);
    tab->findChild<QPushButton*>(QStringLiteral("stockMovementsEntry"))->click();
    // Shows that the gate really appeared; without this, a button that does nothing would pass the
    // two checks that follow.
    EXPECT_TRUE(asked);
    EXPECT_FALSE(context->isLoadInFlight());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
