/*
 * Drives the history tab of the purchase order dialog with mouse clicks and checks the outcome in
 * the database as well as on the screen. A test stores its articles and orders, opens the dialog,
 * then finds an order's row through the tab's model, its buttons through the delegate, and clicks
 * where the delegate places the button. A click that asks for confirmation opens a modal dialog,
 * so the answer is registered before the click. What follows is read back from stock, the movement
 * journal, the queue, the audit log and the notice, which together show whether a reception went
 * through whole or left nothing behind.
 */
#include "purchase_order_fixture.h"

#include <QLabel>
#include <QPushButton>

#include "core/database/audit_store.h"
#include "views/management/purchase_order_confirm_dialog.h"
#include "views/management/purchase_order_history_delegate.h"
#include "views/management/purchase_order_history_model.h"
#include "views/management/purchase_order_history_tab.h"

namespace {

using Action = PurchaseOrderHistoryDelegate::Action;

class PurchaseOrderHistoryTest : public PurchaseOrderTest {
protected:
    PurchaseOrderHistoryTab* tab() const { return dialog->historyTab(); }

    // Looks only at the rows the model holds at this moment, so an order that the current filter
    // hides gives -1, just like an unknown id.
    int rowOf(const QString& id) const
    {
        for (int row = 0; row < tab()->model()->rowCount(); ++row)
            if (tab()->model()->orderAt(row).id == id)
                return row;
        return -1;
    }

    // The order must be in the list: the row goes on to orderAt without a check, unlike in press,
    // which stops on -1 first.
    QList<Action> actionsOf(const QString& id) const { return tab()->delegate()->actionsOf(tab()->model()->orderAt(rowOf(id))); }

    // The click goes to the list's viewport at the centre of the rectangle the delegate gives for
    // the action. An ASSERT that fails here leaves only this helper, so the calling test goes on
    // and fails again at its own expectations.
    void press(const QString& id, Action action)
    {
        const int row = rowOf(id);
        ASSERT_GE(row, 0);
        QListView* list = tab()->list();
        // visualRect answers in viewport coordinates, so the row is scrolled into view before its
        // rectangle is taken; a click outside the viewport would reach no button.
        list->scrollTo(list->model()->index(row, 0));
        const QList<Action> actions = actionsOf(id);
        // indexOf gives -1 when the order's status does not offer the action, and the assertion
        // below stops before that value is used as an index.
        const int at = int(actions.indexOf(action));
        ASSERT_GE(at, 0);
        // Rectangles are matched to actions by position, so this relies on actionRects keeping the
        // order of the list it is given.
        const QRect rect = tab()->delegate()->actionRects(list->visualRect(list->model()->index(row, 0)), actions, list->font()).at(at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Accepts the confirmation and expects exactly one receiveEnded by the time the click returns.
    // There is no wait here, so a reception that ended later would fail the count. The failure
    // tests use it as well: the signal is expected after a refused reception too.
    void receive(const QString& id)
    {
        whenModal<PurchaseOrderConfirmDialog>([](PurchaseOrderConfirmDialog* d) { d->accept(); });
        // The spy has to listen before the click, because the signal is emitted while press is
        // still running.
        QSignalSpy ended(dialog.get(), &PurchaseOrderDialog::receiveEnded);
        press(id, Action::receive);
        ASSERT_EQ(ended.count(), 1);
    }

    QList<AuditLogEntry> receptions() { return db().audit().getAuditLogs(QStringLiteral("po_receive")); }
};

} // namespace

// A draft can be removed and received, a sent order only received, and a received or cancelled one
// only exported. No PDF action appears because the dialog is opened without a callback for it.
TEST_F(PurchaseOrderHistoryTest, EachStatusOffersItsOwnButtons)
{
    const Product a = article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4);
    putArticles({a});
    putOrder(QStringLiteral("d"), QStringLiteral("draft"), {line(a, 2)}, 1);
    putOrder(QStringLiteral("s"), QStringLiteral("sent"), {line(a, 2)}, 2);
    putOrder(QStringLiteral("r"), QStringLiteral("received"), {line(a, 2)}, 3);
    putOrder(QStringLiteral("c"), QStringLiteral("cancelled"), {line(a, 2)}, 4);
    openDialog();
    EXPECT_EQ(actionsOf(QStringLiteral("d")), (QList<Action>{Action::exportCsv, Action::remove, Action::receive}));
    EXPECT_EQ(actionsOf(QStringLiteral("s")), (QList<Action>{Action::exportCsv, Action::receive}));
    EXPECT_EQ(actionsOf(QStringLiteral("r")), (QList<Action>{Action::exportCsv}));
    EXPECT_EQ(actionsOf(QStringLiteral("c")), (QList<Action>{Action::exportCsv}));
    EXPECT_EQ(tab()->chips().first()->text().toStdString(), "Toutes (4)");
    picture(dialog.get(), QStringLiteral("purchase_order_history_statuses"));

    // The chip at index 4 filters on cancelled orders, which leaves "c" alone out of the four.
    QTest::mouseClick(tab()->chips().at(4), Qt::LeftButton);
    EXPECT_EQ(tab()->model()->rowCount(), 1);
    EXPECT_EQ(tab()->model()->orderAt(0).id.toStdString(), "c");
    EXPECT_TRUE(tab()->chips().at(4)->isChecked());
    // A second click on the active chip must not uncheck it, otherwise no filter would appear
    // selected.
    QTest::mouseClick(tab()->chips().at(4), Qt::LeftButton);
    EXPECT_TRUE(tab()->chips().at(4)->isChecked());

    // The only cancelled order is deleted behind the dialog's back. After the reload the filter
    // has to stay on "cancelled" and show the empty state, not fall back to the full list.
    db().writer()->execute(QStringLiteral("DELETE FROM purchase_orders WHERE id = 'c'"));
    dialog->loadData();
    reloaded();
    EXPECT_EQ(dialog->filter().toStdString(), "cancelled");
    EXPECT_TRUE(tab()->isEmptyShown());
}

TEST_F(PurchaseOrderHistoryTest, ThePdfExportShowsOnlyWithItsCallback)
{
    const Product a = article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4);
    putArticles({a});
    putOrder(QStringLiteral("s"), QStringLiteral("sent"), {line(a, 2)});
    openDialog();
    EXPECT_FALSE(actionsOf(QStringLiteral("s")).contains(Action::exportPdf));
    // The callback is handed over when the dialog is opened, so the second half of the test needs
    // a new dialog.
    dialog.reset();

    QStringList exported;
    openDialog([&exported](const PurchaseOrder& order) { exported << order.po_ref; });
    // With the callback the PDF action takes its place between the CSV export and the reception;
    // the order of this list counts in the comparison.
    EXPECT_EQ(actionsOf(QStringLiteral("s")), (QList<Action>{Action::exportCsv, Action::exportPdf, Action::receive}));
    press(QStringLiteral("s"), Action::exportPdf);
    EXPECT_EQ(exported, QStringList{QStringLiteral("BC-TEST-s")});
}

TEST_F(PurchaseOrderHistoryTest, ReceivingPutsTheOrderedQuantitiesIntoStockOnce)
{
    const Product a = article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4);
    const Product b = article(2, QStringLiteral("Colle"), QStringLiteral("COL-1"), 7);
    putArticles({a, b});
    // The second line orders a quantity of 0. It still counts in the "2 lignes" of the texts, but
    // it adds nothing to the total and must create no movement.
    const PurchaseOrder order = putOrder(QStringLiteral("s"), QStringLiteral("sent"), {line(a, 3), line(b, 0)});
    openDialog();

    QString title;
    QString question;
    // The first answer is a refusal. The texts are copied out inside the callback, while the
    // confirmation still exists.
    whenModal<PurchaseOrderConfirmDialog>([&title, &question](PurchaseOrderConfirmDialog* d) {
        title = d->windowTitle();
        question = d->findChild<QLabel*>(QStringLiteral("purchaseOrderConfirmMessage"))->text();
        d->reject();
    });
    press(QStringLiteral("s"), Action::receive);
    EXPECT_EQ(title.toStdString(), "Réceptionner BC-TEST-s en stock ?");
    EXPECT_EQ(question.toStdString(), "Les quantités commandées (2 lignes, total 7,20 DH) seront immédiatement ajoutées au stock réel avec "
                                      "mouvements d'entrée tracés.");
    EXPECT_DOUBLE_EQ(storedStock(1), 4);

    receive(QStringLiteral("s"));
    reloaded();
    // 4 in stock plus 3 ordered gives 7 for the first article; the second stays at 7 because its
    // line adds 0.
    EXPECT_DOUBLE_EQ(storedStock(1), 7);
    EXPECT_DOUBLE_EQ(storedStock(2), 7);
    const QList<StockMovementRow> movements = journal();
    // Two lines give one movement, since the line with quantity 0 writes none. The queue below
    // must likewise hold a single entry.
    ASSERT_EQ(movements.size(), 1);
    EXPECT_EQ(movements.first().movementType.toStdString(), "entry");
    EXPECT_EQ(movements.first().reason.toStdString(), "Réception BC BC-TEST-s (Atlas)");
    EXPECT_EQ(movements.first().cashierName.toStdString(), "Amina");
    EXPECT_EQ(queued(QStringLiteral("stock_movement")).size(), 1);
    const PurchaseOrder received = db().purchasing().getPurchaseOrders().first();
    EXPECT_EQ(received.status.toStdString(), "received");
    EXPECT_TRUE(received.received_at.isValid());
    // Each line takes its ordered quantity as received, 3 and 0 here.
    EXPECT_DOUBLE_EQ(received.items_json.at(0).received_qty, 3);
    EXPECT_DOUBLE_EQ(received.items_json.at(1).received_qty, 0);
    EXPECT_EQ(dialogNotice().toStdString(), "Bon de commande BC-TEST-s réceptionné : stocks mis à jour !");
    EXPECT_TRUE(actionsOf(QStringLiteral("s")) == QList<Action>{Action::exportCsv});

    const QList<AuditLogEntry> audit = receptions();
    ASSERT_EQ(audit.size(), 1);
    EXPECT_EQ(audit.first().details.toStdString(), "Réception en stock BC BC-TEST-s (Atlas) — 2 lignes");
    EXPECT_EQ(audit.first().user_name.toStdString(), "Amina");
    EXPECT_EQ(audit.first().user_role.toStdString(), "admin");
    EXPECT_EQ(audit.first().entity_type, std::optional<QString>(QStringLiteral("purchase_order")));
    EXPECT_EQ(audit.first().entity_id, std::optional<QString>(QStringLiteral("BC-TEST-s")));
    ASSERT_TRUE(audit.first().amount.has_value());
    EXPECT_NEAR(*audit.first().amount, order.total_ttc, 1e-9);

    // A copy still shown as sent (received meanwhile elsewhere) does not put the goods in twice.
    whenModal<PurchaseOrderConfirmDialog>([](PurchaseOrderConfirmDialog* d) { d->accept(); });
    // Called directly because the row no longer offers the receive button; the order passed in is
    // the copy taken before the first reception.
    dialog->receiveOrder(order);
    reloaded();
    // Stock stays at 7 rather than 10 and the journal keeps its one movement, while the audit log
    // gains a second entry and the same notice is shown.
    EXPECT_DOUBLE_EQ(storedStock(1), 7);
    EXPECT_EQ(journal().size(), 1);
    EXPECT_EQ(receptions().size(), 2);
    EXPECT_EQ(dialogNotice().toStdString(), "Bon de commande BC-TEST-s réceptionné : stocks mis à jour !");
}

TEST_F(PurchaseOrderHistoryTest, AReceptionFailingPartWayChangesNothingAndSaysWhy)
{
    const Product a = article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4);
    const Product b = article(2, QStringLiteral("Colle"), QStringLiteral("COL-1"), 7);
    putArticles({a, b});
    putOrder(QStringLiteral("s"), QStringLiteral("sent"), {line(a, 3), line(b, 2)});
    openDialog();
    // Only movements of product 2 are refused, so the line of product 1 could go through by
    // itself. The checks below show that it is undone along with the rest: its stock is 4, not 7,
    // and neither the journal nor the queue keeps a trace.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_b BEFORE INSERT ON stock_movements WHEN NEW.product_id = 2 "
                                          "BEGIN SELECT RAISE(ABORT, 'verrou'); END"));
    receive(QStringLiteral("s"));
    EXPECT_TRUE(dialogNotice().startsWith(QStringLiteral("Erreur réception : "))) << dialogNotice().toStdString();
    // The flag must be cleared after a failure too; with the status still "sent" and the button
    // still offered, the user can try again.
    EXPECT_FALSE(dialog->isReceiving());
    EXPECT_DOUBLE_EQ(storedStock(1), 4);
    EXPECT_DOUBLE_EQ(storedStock(2), 7);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(queued(QStringLiteral("stock_movement")).isEmpty());
    EXPECT_EQ(db().purchasing().getPurchaseOrders().first().status.toStdString(), "sent");
    EXPECT_TRUE(receptions().isEmpty());
    EXPECT_TRUE(actionsOf(QStringLiteral("s")).contains(Action::receive));
}

TEST_F(PurchaseOrderHistoryTest, ADraftIsDeletedOnlyOnConfirmation)
{
    const Product a = article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4);
    putArticles({a});
    putOrder(QStringLiteral("d"), QStringLiteral("draft"), {line(a, 2)});
    openDialog();
    whenModal<PurchaseOrderConfirmDialog>([](PurchaseOrderConfirmDialog* d) { d->reject(); });
    press(QStringLiteral("d"), Action::remove);
    EXPECT_EQ(db().purchasing().getPurchaseOrders().size(), 1);
    // Each answer serves one confirmation, so a new one is registered before the second click.
    whenModal<PurchaseOrderConfirmDialog>([](PurchaseOrderConfirmDialog* d) { d->accept(); });
    press(QStringLiteral("d"), Action::remove);
    reloaded();
    EXPECT_TRUE(db().purchasing().getPurchaseOrders().isEmpty());
    EXPECT_TRUE(tab()->isEmptyShown());
}

// A reception or a deletion the file cannot write (a full disk) is told in French, with what
// stayed as it was; the database's own words go to the log only.
TEST_F(PurchaseOrderHistoryTest, AWriteTheFileRefusesIsToldInFrenchWithWhatStayedAsItWas)
{
    const Product a = article(1, QStringLiteral("Vis inox"), QStringLiteral("VIS-1"), 4);
    putArticles({a});
    putOrder(QStringLiteral("s"), QStringLiteral("sent"), {line(a, 3)}, 1);
    putOrder(QStringLiteral("d"), QStringLiteral("draft"), {line(a, 2)});
    openDialog();
    // The triggers raise the message SQLite gives for a full disk, which exercises that path
    // without filling one. One blocks the movements of a reception, the other the deletion of an
    // order.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER full_disk_movement BEFORE INSERT ON stock_movements "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    db().writer()->execute(QStringLiteral("CREATE TRIGGER full_disk_delete BEFORE DELETE ON purchase_orders "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));

    receive(QStringLiteral("s"));
    // The whole sentence is compared, so any word of the database's own message slipping into the
    // notice would fail here.
    EXPECT_EQ(dialogNotice().toStdString(),
              "Erreur réception : la base de données n'a pas pu enregistrer la réception, aucun stock n'a été modifié. Réessayez.");
    EXPECT_DOUBLE_EQ(storedStock(1), 4);
    EXPECT_TRUE(actionsOf(QStringLiteral("s")).contains(Action::receive));

    whenModal<PurchaseOrderConfirmDialog>([](PurchaseOrderConfirmDialog* d) { d->accept(); });
    press(QStringLiteral("d"), Action::remove);
    EXPECT_EQ(dialogNotice().toStdString(), "Suppression impossible : la base de données n'a pas pu supprimer le brouillon, il est conservé.");
    // Both orders are still stored: the sent one whose reception failed and the draft whose
    // deletion was refused.
    EXPECT_EQ(db().purchasing().getPurchaseOrders().size(), 2);
}
