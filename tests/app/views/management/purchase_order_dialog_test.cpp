/*
 * Drives the purchase-order dialog's creation tab through its real widgets, from search to stored
 * order. A search adds lines to the dialog's draft, clicks on the areas drawn by the row delegate
 * change quantity and cost or remove a line, and saving writes the order through the purchasing
 * store. The tests then compare three things: the draft held by the dialog, the text shown in the
 * tab or notice, and the row read back from the database. Row clicks depend on settled layouts,
 * because their positions are computed from the list's geometry.
 */
#include "purchase_order_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "views/management/purchase_order_cost_dialog.h"
#include "views/management/purchase_order_create_tab.h"
#include "views/management/purchase_order_draft_delegate.h"

namespace {

// Adds the steps of the creation tab to the shared dialog fixture. The helpers need an open
// dialog, so openCreateTab or openDialog comes first.
class PurchaseOrderCreateTest : public PurchaseOrderTest {
protected:
    PurchaseOrderCreateTab* tab() const { return dialog->createTab(); }

    // Settles the layouts after the tab change, since showing the tab gives its widgets new
    // geometry.
    void openCreateTab()
    {
        openDialog();
        dialog->showTab(PurchaseOrderDialog::CreateTab);
        TestSupport::settleLayouts();
    }

    void addBySearch(const QString& text)
    {
        tab()->searchField()->setText(text);
        // A fatal assertion leaves this helper before pickMatch(0) can ask for an entry in an
        // empty list. It needs a function that returns void.
        ASSERT_FALSE(tab()->matches().isEmpty()) << text.toStdString();
        tab()->pickMatch(0);
    }

    // The buttons are painted, not widgets, so a click needs their rectangle. The delegate works
    // it out from the row's visual rectangle, in viewport coordinates. The cast relies on the
    // draft list using PurchaseOrderDraftDelegate, and the action's enum value serves as the index
    // into its rectangles.
    QRect lineButton(int row, PurchaseOrderDraftDelegate::Action action) const
    {
        QListView* list = tab()->draftList();
        auto* delegate = static_cast<PurchaseOrderDraftDelegate*>(list->itemDelegate());
        return delegate->actionRects(list->visualRect(list->model()->index(row, 0))).at(int(action));
    }

    void typeCost(int row, const QString& text)
    {
        // The handler has to be in place before the click, because that click is what opens the
        // cost dialog. The text is captured by value, so the handler does not depend on the
        // caller's string.
        whenModal<PurchaseOrderCostDialog>([text](PurchaseOrderCostDialog* d) {
            d->field()->setText(text);
            d->accept();
        });
        QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(row, PurchaseOrderDraftDelegate::Action::cost).center());
    }
};

} // namespace

TEST_F(PurchaseOrderCreateTest, OpensOnTheHistoryWithTheFirstSupplierByName)
{
    // Zeta is stored first, so picking Alpha cannot come from insertion order. The free-supplier
    // entry sits at index 0 of the list, yet it is not the initial choice.
    putSupplier(2, QStringLiteral("Zeta Négoce"));
    putSupplier(1, QStringLiteral("Alpha Distribution"));
    openDialog();
    EXPECT_EQ(dialog->currentTab(), PurchaseOrderDialog::HistoryTab);
    EXPECT_EQ(dialog->selectedSupplierId(), std::optional<qint64>(1));
    EXPECT_EQ(tab()->supplierList()->currentText().toStdString(), "Alpha Distribution");
    EXPECT_EQ(tab()->supplierList()->itemText(0).toStdString(), "Tous / Fournisseur libre");
}

TEST_F(PurchaseOrderCreateTest, DraftLinesAddStepAndRemove)
{
    putArticles({article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4), article(2, QStringLiteral("Colle"), QStringLiteral("COL-1"), 0)});
    openCreateTab();
    EXPECT_TRUE(tab()->isEmptyShown());
    EXPECT_FALSE(tab()->sendButton()->isEnabled());
    addBySearch(QStringLiteral("vis"));
    EXPECT_TRUE(tab()->searchField()->text().isEmpty());
    // The first search matched the label and this one matches the reference of the same article. A
    // new line starts at 5 and picking it again adds 1, so a single line of 6 remains.
    addBySearch(QStringLiteral("VIS-1"));
    ASSERT_EQ(dialog->draft().size(), 1);
    EXPECT_DOUBLE_EQ(dialog->draft().first().quantity, 6);

    addBySearch(QStringLiteral("colle"));
    // The new second row must be laid out before its button rectangle is read.
    TestSupport::settleLayouts();
    // Four clicks take the line from 5 to 1. The next minus removes it instead of leaving a line
    // with quantity 0.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(1, PurchaseOrderDraftDelegate::Action::minus).center());
    EXPECT_DOUBLE_EQ(dialog->draft().at(1).quantity, 1);
    QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(1, PurchaseOrderDraftDelegate::Action::minus).center());
    ASSERT_EQ(dialog->draft().size(), 1);
    QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(0, PurchaseOrderDraftDelegate::Action::plus).center());
    EXPECT_DOUBLE_EQ(dialog->draft().first().quantity, 7);
    QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(0, PurchaseOrderDraftDelegate::Action::remove).center());
    EXPECT_TRUE(dialog->draft().isEmpty());
    EXPECT_TRUE(tab()->isEmptyShown());
}

TEST_F(PurchaseOrderCreateTest, DefaultAndTypedUnitCosts)
{
    putArticles({article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4, {{"price_ht", 10.0}, {"cost_price_ht", 0.0}}),
                 article(2, QStringLiteral("Colle"), QStringLiteral("COL-1"), 0, {{"cost_price_ht", 4.5}})});
    openCreateTab();
    addBySearch(QStringLiteral("vis"));
    addBySearch(QStringLiteral("colle"));
    TestSupport::settleLayouts();
    // With a recorded cost of 0, the line falls back to 70% of the price before tax: 10 x 0.7 = 7.
    // The second article has a real cost, which is used as it is.
    EXPECT_DOUBLE_EQ(dialog->draft().at(0).unitCost, 7.0);
    EXPECT_DOUBLE_EQ(dialog->draft().at(1).unitCost, 4.5);
    // The three entries act on the same line in turn. "abc" is ignored and leaves the 12.5 set
    // just before, while "-3" is a number and is raised to 0, so the order of the rows matters.
    const QList<std::pair<QString, double>> typed {{QStringLiteral("12,5"), 12.5}, {QStringLiteral("abc"), 12.5}, {QStringLiteral("-3"), 0.0}};
    for (const auto& [text, expected] : typed) {
        typeCost(0, text);
        EXPECT_DOUBLE_EQ(dialog->draft().at(0).unitCost, expected) << text.toStdString();
    }
    // Cancelling has to discard the typed 99 and leave the line's cost at 4.5.
    whenModal<PurchaseOrderCostDialog>([](PurchaseOrderCostDialog* d) {
        d->field()->setText(QStringLiteral("99"));
        d->reject();
    });
    QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(1, PurchaseOrderDraftDelegate::Action::cost).center());
    EXPECT_DOUBLE_EQ(dialog->draft().at(1).unitCost, 4.5);
}

TEST_F(PurchaseOrderCreateTest, SavingWithoutSupplierWritesTheGeneralSupplierAndTheRoundedTotals)
{
    putArticles({article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4, {{"cost_price_ht", 10.0}, {"vat_rate", 20.0}}),
                 article(2, QStringLiteral("Colle"), QStringLiteral("COL-1"), 0, {{"cost_price_ht", 5.0}, {"vat_rate", 0.0}})});
    openCreateTab();
    // The button is disabled while the draft is empty, so the click does nothing and no notice
    // appears. Calling savePurchaseOrder directly reaches the dialog's own check for an empty
    // draft.
    QTest::mouseClick(tab()->sendButton(), Qt::LeftButton);
    EXPECT_EQ(dialogNotice().toStdString(), "");
    dialog->savePurchaseOrder(QStringLiteral("sent"));
    EXPECT_EQ(dialogNotice().toStdString(), "Ajoutez au moins un article au bon de commande.");

    addBySearch(QStringLiteral("vis"));
    addBySearch(QStringLiteral("colle"));
    TestSupport::settleLayouts();
    // Quantities go from 5 to 2 and from 5 to 1. That gives 2 x 10 + 1 x 5 = 25 before tax, and 20
    // x 1.2 + 5 = 29 with tax, because only the first article carries VAT.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(0, PurchaseOrderDraftDelegate::Action::minus).center());
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(tab()->draftList()->viewport(), Qt::LeftButton, {}, lineButton(1, PurchaseOrderDraftDelegate::Action::minus).center());
    EXPECT_EQ(tab()->totalHtText().toStdString(), "Total HT : 25,00 DH");
    EXPECT_EQ(tab()->totalTtcText().toStdString(), "Total TTC : 29,00 DH");
    picture(dialog.get(), QStringLiteral("purchase_order_new_two_lines"));

    QTest::mouseClick(tab()->sendButton(), Qt::LeftButton);
    // Waits for the dialog to read its lists again after the save; the stored order, the tab and
    // the notice are checked only then.
    reloaded();
    const QList<PurchaseOrder> stored = db().purchasing().getPurchaseOrders();
    ASSERT_EQ(stored.size(), 1);
    const PurchaseOrder& o = stored.first();
    EXPECT_EQ(o.status.toStdString(), "sent");
    EXPECT_EQ(o.supplier_name.toStdString(), "Fournisseur Général");
    EXPECT_FALSE(o.supplier_id.has_value());
    EXPECT_DOUBLE_EQ(o.total_ht, 25.0);
    EXPECT_DOUBLE_EQ(o.total_ttc, 29.0);
    EXPECT_EQ(o.created_by.toStdString(), "Amina");
    // The reference is built from the order's own creation month and the first four characters of
    // its id without hyphens. An id starting 7b3e1c, created in May 2030, gives BC-203005-7B3E.
    EXPECT_EQ(o.po_ref, QStringLiteral("BC-") + o.created_at.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-')
                            + QString(o.id).remove(QLatin1Char('-')).left(4).toUpper());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^BC-\\d{6}-[0-9A-F]{4}$")).match(o.po_ref).hasMatch());
    EXPECT_TRUE(dialog->draft().isEmpty());
    EXPECT_EQ(dialog->currentTab(), PurchaseOrderDialog::HistoryTab);
    EXPECT_EQ(dialogNotice(), QStringLiteral("Bon de commande ") + o.po_ref + QStringLiteral(" validé et marqué Envoyé !"));
}

TEST_F(PurchaseOrderCreateTest, ASaveThatFailsKeepsTheDraftAndSaysWhy)
{
    putArticles({article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4)});
    openCreateTab();
    addBySearch(QStringLiteral("vis"));
    // The trigger makes SQLite refuse the insert, which produces a real storage failure. The draft
    // must survive it, and the saving flag must be cleared so that the button can be used again.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_po BEFORE INSERT ON purchase_orders BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    QTest::mouseClick(tab()->saveDraftButton(), Qt::LeftButton);
    EXPECT_TRUE(dialogNotice().startsWith(QStringLiteral("Erreur lors de l'enregistrement : ")));
    EXPECT_EQ(dialog->draft().size(), 1);
    EXPECT_FALSE(dialog->isSaving());
    EXPECT_TRUE(tab()->saveDraftButton()->isEnabled());

    // A file that cannot take the order (a full disk) is told in French, not in its own words.
    db().writer()->execute(QStringLiteral("DROP TRIGGER refuse_po"));
    // Raises the wording SQLite itself uses for a full disk, so this case can be tested without
    // filling one. The earlier trigger is dropped first, so that only this one can refuse the
    // insert.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER full_disk_po BEFORE INSERT ON purchase_orders "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    QTest::mouseClick(tab()->saveDraftButton(), Qt::LeftButton);
    EXPECT_EQ(dialogNotice().toStdString(),
              "Erreur lors de l'enregistrement : la base de données n'a pas pu enregistrer le bon de commande, rien n'a été enregistré. Réessayez.");
    EXPECT_EQ(dialog->draft().size(), 1);
}

TEST_F(PurchaseOrderCreateTest, AutoFillProposesTheLowStockOfTheChosenSupplier)
{
    putSupplier(1, QStringLiteral("Alpha"));
    putSupplier(2, QStringLiteral("Beta"));
    // The first three articles are low: 3 against 10, 2 against 4, and a negative stock. "Clou",
    // with 50 against 4, should not be proposed.
    putArticles({article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 3, {{"min_stock_alert", 10.0}, {"supplier_id", 1}}),
                 article(2, QStringLiteral("Colle"), QStringLiteral("COL-1"), 2, {{"min_stock_alert", 4.0}, {"supplier_id", 1}}),
                 article(3, QStringLiteral("Ruban"), QStringLiteral("RUB-1"), -8, {{"supplier_id", 2}}),
                 article(4, QStringLiteral("Clou"), QStringLiteral("CLO-1"), 50, {{"min_stock_alert", 4.0}, {"supplier_id", 2}})});
    openCreateTab();
    addBySearch(QStringLiteral("vis"));
    // Fifteen steps of 1 raise the starting 5 to 20, a quantity that auto-fill could not be
    // mistaken for having set.
    for (int i = 0; i < 15; ++i)
        dialog->stepLine(0, 1);
    ASSERT_DOUBLE_EQ(dialog->draft().first().quantity, 20);

    QTest::mouseClick(tab()->autoFillButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->draft().size(), 2);
    // A line already in the draft keeps its quantity and is not counted in the notice. Only
    // "Colle" is added, with 6, which brings its stock of 2 to 8, twice its alert level.
    EXPECT_DOUBLE_EQ(dialog->draft().at(0).quantity, 20);
    EXPECT_EQ(dialog->draft().at(1).product.id, 2);
    EXPECT_DOUBLE_EQ(dialog->draft().at(1).quantity, 6);
    EXPECT_EQ(dialogNotice().toStdString(), "1 article en stock bas pré-rempli !");

    // Without a supplier the search covers all of them, and only "Ruban" is new. Its 8 brings the
    // stock of -8 back to 0.
    dialog->setSelectedSupplier(std::nullopt);
    QTest::mouseClick(tab()->autoFillButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->draft().size(), 3);
    EXPECT_DOUBLE_EQ(dialog->draft().at(2).quantity, 8);

    // Lifts every article above its alert level, so nothing is left to propose. The notice then
    // names the chosen supplier, or stays general when there is none.
    db().writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 100"));
    dialog->setSelectedSupplier(2);
    QTest::mouseClick(tab()->autoFillButton(), Qt::LeftButton);
    EXPECT_EQ(dialogNotice().toStdString(), "Aucun article en stock bas pour « Beta ».");
    dialog->setSelectedSupplier(std::nullopt);
    QTest::mouseClick(tab()->autoFillButton(), Qt::LeftButton);
    EXPECT_EQ(dialogNotice().toStdString(), "Aucun article en stock bas détecté.");
}
