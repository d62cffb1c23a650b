/*
 * Drives a StockAuditDialog over the test's database, from a scan, a step or a typed figure to the
 * stored stock, the "inventaire" rows of the journal and the queued stock_movement items. The
 * tests share one path: articles are stored, openAudit shows the dialog and waits for its load,
 * counts are entered, and applyAnswering writes them while it answers the modal confirmation.
 * Counts stay in the dialog's model until they are applied, so many tests check both the figure on
 * screen and the one in the database. Notices, banners and the summary are compared as exact
 * French text, so rewording one in the dialog means changing it here too.
 */
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include "stock_dialog_fixture.h"
#include "config/app_theme.h"
#include "views/management/stock_audit_confirm_dialog.h"
#include "views/management/stock_audit_delegate.h"
#include "views/management/stock_audit_dialog.h"
#include "views/management/stock_audit_model.h"
#include "views/management/stock_audit_rules.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// The helpers read counts through the dialog's model and results through the stores, which lets a
// test tell a figure that is only displayed from one that was written.
class StockAuditDialogTest : public StockScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first: it empties the article, movement, warehouse stock and queue
        // tables, but not the warehouses table. That one is emptied here so that each test starts
        // without a warehouse and putShop adds exactly two.
        StockScreenTest::SetUp();
        db().writer()->execute(QStringLiteral("DELETE FROM warehouses"));
    }

    // The figures are picked for the sums below. Of four articles one is a service, which leaves
    // three to count. Costs of 6, 10 and 0.5 feed the net value, Vis M6 starts at 0 to test the
    // floor, and Rallonge alone leaves the default category "Quincaillerie", so a category filter
    // can hide it.
    void putShop()
    {
        putWarehouse(1, QStringLiteral("Magasin"));
        putWarehouse(2, QStringLiteral("Réserve"), QStringLiteral("Salé"));
        putArticles({article(1, QStringLiteral("Ampoule LED 9W"), QStringLiteral("LED9"), 12, {{"cost_price_ht", 6.0}, {"barcode", "6111000000011"}}),
                     article(2, QStringLiteral("Pose luminaire"), QStringLiteral("POSE"), 0, {{"is_service", 1}}),
                     article(3, QStringLiteral("Rallonge 5m"), QStringLiteral("RAL5"), 4, {{"cost_price_ht", 10.0}, {"category", "Électricité"}}),
                     article(4, QStringLiteral("Vis M6"), QStringLiteral("VM6"), 0, {{"cost_price_ht", 0.5}})});
    }

    std::unique_ptr<StockAuditDialog> openAudit(QSize windowSize = QSize(1280, 800))
    {
        window->resize(windowSize);
        window->show();
        auto dialog = std::make_unique<StockAuditDialog>(window.get());
        // The spy is attached before show() because the load may finish during that call. In that
        // case count() is already above 0, and wait(), which looks only for a new signal, would
        // run out its 10 seconds.
        QSignalSpy loaded(dialog.get(), &StockAuditDialog::loaded);
        dialog->show();
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        TestSupport::settleLayouts();
        return dialog;
    }

    // Looks the article up by id in the model's own list. An id that is not there throws, so the
    // test stops instead of comparing an invented quantity.
    static const Product& productOf(StockAuditDialog& d, qint64 id)
    {
        for (const Product& p : d.model()->products())
            if (p.id == id)
                return p;
        throw std::runtime_error("not in the audit");
    }
    static double counted(StockAuditDialog& d, qint64 id) { return d.model()->counted(productOf(d, id)); }
    static double theoretical(StockAuditDialog& d, qint64 id) { return d.model()->theoretical(productOf(d, id)); }
    static QString dialogNotice(StockAuditDialog& d) { return CartViews::currentNoticeText(&d); }

    // Applies with the confirmation answered by `accept`.
    static void applyAnswering(StockAuditDialog& d, bool accept)
    {
        // The confirmation is modal and keeps applyAdjustments from returning, so a line after
        // that call would come too late to answer it. The timer is started first and fires while
        // the confirmation is waiting. When no confirmation opens, it finds nothing to click and
        // the call simply returns.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* confirm = qobject_cast<StockAuditConfirmDialog*>(QApplication::activeModalWidget());
            // The timer ticks every 10 ms and may find the same confirmation again after the
            // click. The "answered" property limits it to one click, and it is set before click()
            // because the click can itself run more code.
            if (confirm && confirm->isVisible() && !confirm->property("answered").toBool()) {
                confirm->setProperty("answered", true);
                confirm->findChild<QPushButton*>(accept ? QStringLiteral("stockAuditConfirmAccept") : QStringLiteral("stockAuditConfirmCancel"))->click();
            }
        });
        watch.start();
        d.applyAdjustments();
        watch.stop();
    }

    // Keeps only the movements an audit writes, in journal order. Other movements, such as the
    // "vente" of the test with a second station, are left out.
    QList<StockMovementRow> inventoryRows()
    {
        QList<StockMovementRow> rows;
        for (const StockMovementRow& r : journal())
            if (r.movementType == u"inventaire")
                rows.append(r);
        return rows;
    }
};

// Walks one whole audit: Ampoule goes from 12 to 13 by scan, Vis goes up and back to 0, Rallonge
// goes from 4 to 2.5 by typing. The audit is then cancelled once and applied once, which must give
// two movements, +1 and -1.5.
TEST_F(StockAuditDialogTest, CountsByScanStepAndTypingAreRecordedWithTheirMovements)
{
    putShop();
    login(QStringLiteral("admin"));
    auto dialog = openAudit();
    // Services are not counted; every count starts at its theoretical quantity.
    EXPECT_EQ(dialog->model()->rowCount(), 3);
    EXPECT_EQ(theoretical(*dialog, 1), 12);
    EXPECT_EQ(counted(*dialog, 1), 12);
    EXPECT_EQ(dialog->summaryText(), QStringLiteral("0 article(s) avec écart | Valeur nette : ") + AppTheme::formatCurrency(0));
    EXPECT_TRUE(dialog->warehouseList()->isVisible());
    EXPECT_EQ(dialog->warehouseList()->currentText(), QStringLiteral("#1 Magasin"));
    // The audited warehouse is the shop's own, so there is no warning to show. The depot tests
    // further down expect a text here.
    EXPECT_EQ(dialog->bannerText(), QString());
    EXPECT_TRUE(dialog->scanField()->hasFocus());

    // A scan adds one to the count, by barcode or by ref in any letter case.
    QTest::keyClicks(dialog->scanField(), QStringLiteral("6111000000011"));
    QTest::keyClick(dialog->scanField(), Qt::Key_Return);
    EXPECT_EQ(counted(*dialog, 1), 13);
    EXPECT_EQ(dialogNotice(*dialog), QStringLiteral("+1 compté pour Ampoule LED 9W (Total : 13)"));
    EXPECT_TRUE(dialog->scanField()->text().isEmpty());
    // Calls scan() directly with spaces around a lower-case ref: both the spaces and the case have
    // to be ignored for VM6 to match.
    dialog->scan(QStringLiteral(" vm6 "));
    EXPECT_EQ(counted(*dialog, 4), 1);
    // This is the lamp's barcode without its last digit. A code must match in full, and one that
    // fails stays in the field, whereas a successful scan empties it.
    QTest::keyClicks(dialog->scanField(), QStringLiteral("611100000001"));
    QTest::keyClick(dialog->scanField(), Qt::Key_Return);
    EXPECT_EQ(dialogNotice(*dialog), QStringLiteral("Aucun article trouvé pour le code \"611100000001\""));
    EXPECT_EQ(dialog->scanField()->text(), QStringLiteral("611100000001"));

    // − never goes below 0.
    dialog->step(4, -1);
    // The first step takes the count from 1 to 0 and this one must leave it there. Vis is then
    // back at its theoretical 0, which is why the summary below speaks of 2 articles and not 3.
    dialog->step(4, -1);
    EXPECT_EQ(counted(*dialog, 4), 0);

    // Typing in the row of Rallonge: a comma reads as a point, the box then shows two decimals.
    const QRect rallonge = dialog->list()->visualRect(dialog->model()->index(dialog->model()->rowOf(3)));
    // The click position comes from the delegate's own column layout for this row and layout
    // direction, so the test still hits the count column if the widths change.
    const StockAuditDelegate::Columns columns = StockAuditDelegate::columnsFor(rallonge, dialog->layoutDirection());
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {}, columns.count.center());
    ASSERT_NE(dialog->inlineField(), nullptr);
    EXPECT_EQ(dialog->inlineField()->text(), QStringLiteral("4"));
    // The field opens holding "4" and the typed text has to replace it: if it were added after the
    // 4, the count would read 42.5. The count follows the keys, so it is already 2.5 before Enter.
    QTest::keyClicks(dialog->inlineField(), QStringLiteral("2,5"));
    EXPECT_EQ(counted(*dialog, 3), 2.5);
    picture(dialog.get(), QStringLiteral("stock_audit_dialog_typing"));
    QTest::keyClick(dialog->inlineField(), Qt::Key_Return);
    EXPECT_EQ(dialog->inlineField(), nullptr);
    // Ampoule has 1 more at a cost of 6, which gives +6. Rallonge has 2.5 - 4 = -1.5 at a cost of
    // 10, which gives -15. The net value is therefore -9.
    EXPECT_EQ(dialog->summaryText(),
              QStringLiteral("2 article(s) avec écart | Valeur nette : ") + AppTheme::formatCurrency(6 - 15));
    picture(dialog.get(), QStringLiteral("stock_audit_dialog_counted"));

    // Cancelling the confirmation records nothing.
    applyAnswering(*dialog, false);
    EXPECT_TRUE(inventoryRows().isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    // The second attempt works on the same counts, so a cancelled confirmation must not have reset
    // them.
    applyAnswering(*dialog, true);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(notice(), QStringLiteral("2 article(s) régularisé(s) avec succès."));
    EXPECT_EQ(storedStock(1), 13);
    EXPECT_EQ(storedStock(3), 2.5);
    // For the shop's own warehouse the article's stock and the warehouse row must both move, or
    // the two figures would drift apart.
    EXPECT_EQ(db().stock().getProductStockInWarehouse(3, 1), 2.5);
    const QList<StockMovementRow> rows = inventoryRows();
    ASSERT_EQ(rows.size(), 2);
    // Keyed by article so that the check does not depend on the order in which the journal returns
    // the two rows.
    QHash<qint64, double> moved;
    for (const StockMovementRow& r : rows) {
        moved.insert(r.productId, r.quantity);
        EXPECT_EQ(r.cashierName, QStringLiteral("Amina"));
        EXPECT_EQ(r.warehouseId, 1);
    }
    EXPECT_EQ(moved, (QHash<qint64, double>{{1, 1.0}, {3, -1.5}}));
    EXPECT_EQ(queued(QStringLiteral("stock_movement")).size(), 2);
}

// What is written is the difference, not the counted total. Two scans make 14 on a base of 12, so
// +2. The sale of 3 leaves 9 in stock, and 9 + 2 = 11. Writing 14 would undo the other station's
// sale.
TEST_F(StockAuditDialogTest, ACountAppliesItsDifferenceToTheStockAsItIsWhenWritten)
{
    putShop();
    auto dialog = openAudit();
    dialog->scan(QStringLiteral("LED9"));
    dialog->scan(QStringLiteral("LED9"));
    // Another station sells 3 while the count is on screen.
    db().stock().recordStockMovement(QStringLiteral("Caisse 2"), QStringLiteral("vente"), 1, QStringLiteral("Vente"), 1, -3);
    applyAnswering(*dialog, true);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(storedStock(1), 11);
    EXPECT_EQ(db().stock().getProductStockInWarehouse(1, 1), 11);
    const StockMovementRow row = inventoryRows().first();
    // The journal row has to agree with the stock found at writing time: 9 before, +2, 11 after.
    // The 12 read when the dialog opened does not appear in it.
    EXPECT_EQ(row.quantity, 2);
    EXPECT_EQ(row.previousStock, 9);
    EXPECT_EQ(row.newStock, 11);
}

TEST_F(StockAuditDialogTest, TheShopsWarehouseStartsFromTheStockItSells)
{
    putShop();
    // The shop's own row lags behind the article (an ERP figure without two sales not yet sent).
    db().stock().upsertWarehouseStock(1, 1, 14);
    auto dialog = openAudit();
    // The base is the article's 12, not the 14 of the warehouse row. Counting 11 then gives -1 and
    // a stock of 11. From a base of 14 the same count would give -3 and bring the article down to
    // 9.
    EXPECT_EQ(theoretical(*dialog, 1), 12);
    dialog->applyInlineCountValue(1, QStringLiteral("11"));
    applyAnswering(*dialog, true);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(storedStock(1), 11);
    ASSERT_EQ(inventoryRows().size(), 1);
    EXPECT_EQ(inventoryRows().first().quantity, -1);
}

TEST_F(StockAuditDialogTest, TypedCountsOutsideTheRulesAreIgnoredOrCapped)
{
    putShop();
    auto dialog = openAudit();
    struct Case {
        const char* typed;
        double expected;
    };
    // The cases run in order on the same article, so a refused entry shows as the previous value:
    // "-3" and "abc" leave the 2.5 of the first case. A figure that is too large is capped at
    // 999999 instead of refused, and " 0 " is a real count of zero, not an unreadable one.
    for (const Case& k : {Case{"2,5", 2.5}, Case{"-3", 2.5}, Case{"abc", 2.5}, Case{"2000000", 999999}, Case{" 0 ", 0}}) {
        dialog->applyInlineCountValue(4, QString::fromLatin1(k.typed));
        EXPECT_EQ(counted(*dialog, 4), k.expected) << k.typed;
    }
    // A whole number is shown without decimals, any other with two and a point, even though typing
    // accepts a comma.
    EXPECT_EQ(StockAuditRules::formatQty(5.0), QStringLiteral("5"));
    EXPECT_EQ(StockAuditRules::formatQty(2.5), QStringLiteral("2.50"));
    EXPECT_EQ(StockAuditRules::formatQty(-0.25), QStringLiteral("-0.25"));
}

// The count follows each key, so a text that becomes unreadable has already left a partial figure
// behind. Ending the edit must then bring back the count from before the edit, here 12.
TEST_F(StockAuditDialogTest, ATypedCountLeftUnreadableIsNotKeptAsTheFiguresTypedBeforeIt)
{
    putShop();
    auto dialog = openAudit();
    // "1 200" reads as 1 after its first key and as nothing after; "15" wiped back to nothing
    // reads as 1 on its way. Neither is what the staff counted.
    for (const char* typed : {"1 200", "15\b\b", "12 pcs"}) {
        SCOPED_TRACE(typed);
        dialog->startInlineCountEdit(1);
        ASSERT_NE(dialog->inlineField(), nullptr);
        // Keys are sent one at a time so that every partial text is read, as with real typing. A
        // '\b' in the case stands for the Backspace key: "15\b\b" passes through 1, 15 and 1
        // before the field is empty.
        for (const char* c = typed; *c; ++c) {
            if (*c == '\b')
                QTest::keyClick(dialog->inlineField(), Qt::Key_Backspace);
            else
                QTest::keyClicks(dialog->inlineField(), QString(QLatin1Char(*c)));
        }
        dialog->finishInlineCountEdit();
        EXPECT_EQ(counted(*dialog, 1), 12);
    }
    // This is the notice of the last case. It quotes the rejected text and the count that was
    // kept.
    EXPECT_EQ(dialogNotice(*dialog), QStringLiteral("Quantité comptée illisible (« 12 pcs ») : le comptage de Ampoule LED 9W reste à 12."));
    // A readable count still stands once the typing ends.
    dialog->startInlineCountEdit(1);
    QTest::keyClicks(dialog->inlineField(), QStringLiteral("1200"));
    dialog->finishInlineCountEdit();
    EXPECT_EQ(counted(*dialog, 1), 1200);
}

// The summary and the apply step do not share a threshold: a difference of 0.00005 counts as one
// article in the summary but as none when applying, so the dialog stays open and the journal stays
// empty.
TEST_F(StockAuditDialogTest, ATinyDifferenceShowsButIsNotRecorded)
{
    putShop();
    auto dialog = openAudit();
    dialog->applyInlineCountValue(1, QStringLiteral("12.00005"));
    EXPECT_TRUE(dialog->summaryText().startsWith(QStringLiteral("1 article(s) avec écart")));
    applyAnswering(*dialog, true);
    EXPECT_EQ(dialogNotice(*dialog), QStringLiteral("Aucun écart détecté. Tous les stocks comptés sont conformes."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(inventoryRows().isEmpty());
}

TEST_F(StockAuditDialogTest, FiltersHideRowsButTheHiddenCountsStillCountAndApply)
{
    putShop();
    auto dialog = openAudit();
    dialog->scan(QStringLiteral("RAL5"));
    // Hides Rallonge, the article just scanned, and leaves Ampoule and Vis. The text filter then
    // narrows the list to one row, and the added "x" makes "ampoulex", which matches none.
    dialog->categoryList()->setCurrentText(QStringLiteral("Quincaillerie"));
    EXPECT_EQ(dialog->model()->rowCount(), 2);
    QTest::keyClicks(dialog->filterField(), QStringLiteral("ampoule"));
    EXPECT_EQ(dialog->model()->rowCount(), 1);
    QTest::keyClicks(dialog->filterField(), QStringLiteral("x"));
    EXPECT_TRUE(dialog->isEmptyShown());
    picture(dialog.get(), QStringLiteral("stock_audit_dialog_filter_empty"));
    EXPECT_TRUE(dialog->summaryText().startsWith(QStringLiteral("1 article(s) avec écart")));
    applyAnswering(*dialog, true);
    // 4 + 1 = 5: the scan is written although its row was filtered out when applying.
    EXPECT_EQ(storedStock(3), 5);
}

TEST_F(StockAuditDialogTest, ASecondaryWarehouseIsCountedApartFromTheShopStock)
{
    putShop();
    auto dialog = openAudit();
    // Counted for the shop, which brings the lamp to 13. Changing warehouse below must drop this
    // count and not carry it over to the depot.
    dialog->scan(QStringLiteral("LED9"));

    // No local rows and an ERP that does not answer: every base is 0 and the banner says so.
    QSignalSpy baseline(dialog.get(), &StockAuditDialog::baselineLoaded);
    const int reserve = dialog->warehouseList()->findData(qint64(2));
    dialog->warehouseList()->setCurrentIndex(reserve);
    // QComboBox sends activated() only when a user picks an entry. setCurrentIndex() alone does
    // not send it, so the test emits it to stand for that choice.
    emit dialog->warehouseList()->activated(reserve);
    ASSERT_TRUE(baseline.count() > 0 || baseline.wait(10000));
    EXPECT_EQ(dialog->bannerText(),
              QStringLiteral("Hors-ligne — aucun stock en cache pour l'entrepôt #2 (base initialisée à 0). Le stock de la boutique active reste protégé."));
    EXPECT_EQ(theoretical(*dialog, 1), 0);
    EXPECT_EQ(counted(*dialog, 1), 0);
    TestSupport::settleLayouts();
    picture(dialog.get(), QStringLiteral("stock_audit_dialog_offline_depot"));
    dialog->scan(QStringLiteral("LED9"));
    applyAnswering(*dialog, true);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The depot goes from 0 to 1 while the shop keeps its 12. The scan made before the change of
    // warehouse shows in neither figure.
    EXPECT_EQ(db().stock().getProductStockInWarehouse(1, 2), 1);
    EXPECT_EQ(storedStock(1), 12);
    EXPECT_EQ(inventoryRows().first().warehouseId, 2);
}

TEST_F(StockAuditDialogTest, CountsMadeWhileAWarehouseLoadsAreRefusedNotWipedByItsFigures)
{
    putShop();
    db().stock().upsertWarehouseStock(1, 2, 5);
    auto dialog = openAudit();
    QSignalSpy baseline(dialog.get(), &StockAuditDialog::baselineLoaded);
    dialog->chooseWarehouse(2);
    // The checks that follow mean something only while the load is still running, so the test
    // stops here if it has already ended.
    ASSERT_TRUE(dialog->isBaselineLoading());
    // The depot's figures are still on their way: a scan, a step or a typed count now would be
    // replaced by them when they come, after being said counted.
    QTest::keyClicks(dialog->scanField(), QStringLiteral("LED9"));
    QTest::keyClick(dialog->scanField(), Qt::Key_Return);
    EXPECT_EQ(dialogNotice(*dialog), QStringLiteral("Stock de l'entrepôt en cours de chargement : scannez à nouveau dans un instant."));
    // The refused code stays in the field, so that Enter alone can send it again once the figures
    // have arrived.
    EXPECT_EQ(dialog->scanField()->text(), QStringLiteral("LED9"));
    dialog->step(3, 1);
    dialog->startInlineCountEdit(4);
    EXPECT_EQ(dialog->inlineField(), nullptr);
    ASSERT_TRUE(baseline.count() > 0 || baseline.wait(10000));
    // 5 is the depot's stored row and 0 stands for an article without one. A refused scan or step
    // that had been kept for later would show here as 6 or 1.
    EXPECT_EQ(counted(*dialog, 1), 5);
    EXPECT_EQ(counted(*dialog, 3), 0);

    // Once they are in, the same scan counts.
    QTest::keyClick(dialog->scanField(), Qt::Key_Return);
    EXPECT_EQ(counted(*dialog, 1), 6);
    EXPECT_EQ(dialogNotice(*dialog), QStringLiteral("+1 compté pour Ampoule LED 9W (Total : 6)"));
}

// A scan made during an edit has to take in the typed 15 first and then add 1. Ending the edit
// afterwards must not write the field's older 15 over the 16.
TEST_F(StockAuditDialogTest, AScanAfterTypingInTheSameRowAddsToWhatWasTyped)
{
    putShop();
    auto dialog = openAudit();
    dialog->startInlineCountEdit(1);
    ASSERT_NE(dialog->inlineField(), nullptr);
    QTest::keyClicks(dialog->inlineField(), QStringLiteral("15"));
    // The staff go back to the scanner without Enter: the scan counts on top of the typed 15,
    // and what the row's field still holds must not take the scan back later.
    dialog->scan(QStringLiteral("LED9"));
    EXPECT_EQ(counted(*dialog, 1), 16);
    EXPECT_EQ(dialogNotice(*dialog), QStringLiteral("+1 compté pour Ampoule LED 9W (Total : 16)"));
    dialog->finishInlineCountEdit();
    EXPECT_EQ(counted(*dialog, 1), 16);
    applyAnswering(*dialog, true);
    EXPECT_EQ(storedStock(1), 16);
}

TEST_F(StockAuditDialogTest, ADepotWithLocalRowsStartsFromThem)
{
    putShop();
    db().stock().upsertWarehouseStock(3, 2, 7);
    auto dialog = openAudit();
    QSignalSpy baseline(dialog.get(), &StockAuditDialog::baselineLoaded);
    dialog->chooseWarehouse(2);
    ASSERT_TRUE(baseline.count() > 0 || baseline.wait(10000));
    EXPECT_EQ(theoretical(*dialog, 3), 7);
    // Ampoule has no row for the depot, so its base is 0. The 12 it has in the shop is not
    // borrowed.
    EXPECT_EQ(theoretical(*dialog, 1), 0);
    EXPECT_EQ(dialog->bannerText(),
              QStringLiteral("Audit sur dépôt secondaire (#2) — base chargée pour cet entrepôt uniquement, stock de la boutique active inchangé."));
}

TEST_F(StockAuditDialogTest, ADepotCountOfAnArticleDeletedMeanwhileIsRefusedAndTheRestStays)
{
    putShop();
    db().stock().upsertWarehouseStock(1, 2, 5);
    db().stock().upsertWarehouseStock(3, 2, 7);
    auto dialog = openAudit();
    QSignalSpy baseline(dialog.get(), &StockAuditDialog::baselineLoaded);
    dialog->chooseWarehouse(2);
    ASSERT_TRUE(baseline.count() > 0 || baseline.wait(10000));
    dialog->scan(QStringLiteral("LED9"));
    dialog->scan(QStringLiteral("RAL5"));
    // The ERP's pull deletes the lamp while the depot is being counted.
    db().catalog().deleteProduct(1);
    // Empties the queue after the deletion, so that the check on queued movements sees only what
    // applying adds.
    db().writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
    applyAnswering(*dialog, true);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialogNotice(*dialog).startsWith(QStringLiteral("Erreur : "))) << dialogNotice(*dialog).toStdString();
    // Nothing is written for an article that is no longer there, nor sent to the ERP.
    EXPECT_EQ(db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM product_warehouse_stock WHERE product_id = 1")).toInt(), 0);
    EXPECT_TRUE(inventoryRows().isEmpty());
    EXPECT_TRUE(queued(QStringLiteral("stock_movement")).isEmpty());
    // One refused article holds back the whole batch. Rallonge is still stored, yet its depot
    // stock stays at 7, while the screen keeps the count of 8.
    EXPECT_EQ(db().stock().getProductStockInWarehouse(3, 2), 7);
    EXPECT_EQ(counted(*dialog, 3), 8);
}

TEST_F(StockAuditDialogTest, EscapeDoesNotThrowAwayCountsNotYetApplied)
{
    putShop();
    auto dialog = openAudit();
    dialog->scan(QStringLiteral("LED9"));
    // A code that matches nothing stays in the field; Escape is the key the staff reach for to
    // clear it, and it must not close the count and lose every figure.
    QTest::keyClicks(dialog->scanField(), QStringLiteral("999"));
    QTest::keyClick(dialog->scanField(), Qt::Key_Return);
    // Escape works in two stages. With text in the field it only clears the field. With an empty
    // field and counts pending, the second press is refused with a notice.
    QTest::keyClick(dialog->scanField(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(counted(*dialog, 1), 13);
    EXPECT_TRUE(dialog->scanField()->text().isEmpty());
    EXPECT_TRUE(dialog->scanField()->hasFocus());
    QTest::keyClick(dialog->scanField(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialogNotice(*dialog),
              QStringLiteral("Comptage en cours : appliquez la régularisation, ou fermez avec la croix pour l'abandonner."));

    // The close button still abandons the count, and without a difference Escape closes.
    auto untouched = openAudit();
    // Nothing was counted in this second dialog and its field is empty, so a single Escape closes
    // it.
    QTest::keyClick(untouched->scanField(), Qt::Key_Escape);
    EXPECT_FALSE(untouched->isVisible());
    dialog->findChild<QToolButton*>(QStringLiteral("posDialogShellClose"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(inventoryRows().isEmpty());
}

TEST_F(StockAuditDialogTest, ArticlesThatCannotBeReadAreSaidSoNotTakenForAnEmptyCount)
{
    putShop();
    // The file cannot give its articles (a damaged or unreadable file stands for it here).
    db().writer()->execute(QStringLiteral("ALTER TABLE products RENAME TO products_unreadable"));
    // Puts the table's name back however the test ends, including on an early exit. It is declared
    // before the dialog, so it runs after the dialog has been destroyed.
    const auto restore = qScopeGuard([this] { db().writer()->execute(QStringLiteral("ALTER TABLE products_unreadable RENAME TO products")); });
    auto dialog = openAudit();
    EXPECT_TRUE(dialog->bannerText().startsWith(QStringLiteral("Articles illisibles : l'inventaire ne peut pas être compté (")))
        << dialog->bannerText().toStdString();
    // Nothing to apply: "every stock conforms" would be said of a count that never read a stock.
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    // Called directly because a disabled button stops only clicks: the method itself must also
    // refuse to report that all stocks conform.
    dialog->applyAdjustments();
    EXPECT_NE(dialogNotice(*dialog), QStringLiteral("Aucun écart détecté. Tous les stocks comptés sont conformes."));
    TestSupport::settleLayouts();
    picture(dialog.get(), QStringLiteral("stock_audit_dialog_articles_unreadable"));
}

TEST_F(StockAuditDialogTest, WithoutWarehousesTheActiveOneIsAudited)
{
    putArticles({article(1, QStringLiteral("Ampoule LED 9W"), QStringLiteral("LED9"), 12)});
    // The stored warehouses were already emptied by SetUp. With the list in the settings emptied
    // as well, there is nothing to choose from: the selector is hidden and the audit falls back to
    // warehouse 1.
    holders->settings().setAvailableWarehouses({});
    auto dialog = openAudit(QSize(760, 560));
    EXPECT_FALSE(dialog->warehouseList()->isVisible());
    EXPECT_EQ(dialog->auditedWarehouseId(), 1);
    EXPECT_EQ(theoretical(*dialog, 1), 12);
    picture(dialog.get(), QStringLiteral("stock_audit_dialog_narrow_no_warehouse"));
}

} // namespace
