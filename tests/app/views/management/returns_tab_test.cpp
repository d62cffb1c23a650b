/*
 * Drives the returns tab as a user would, with clicks and keys, over rows written to the fixture's
 * database. A test stores its rows, opens the tab, taps a button where the delegate places it, and
 * then compares the stored row, the stock, the notice and the figures. Dialogs block the call that
 * opens them, so `answering` runs such a call while a timer deals with each dialog. Reloads and
 * printing end later than the tap, which is why spies and waits stand between an action and its
 * checks.
 */
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

#include <functional>

#include "loopback_devices.h"
#include "returns_tab_samples.h"
#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/purchasing_store.h"
#include "core/database/row_sql.h"
#include "core/database/sync_queue_store.h"
#include "core/hardware/printer_service.h"
#include "views/management/returns_tab.h"
#include "views/management/returns_tab_delegate.h"
#include "views/management/returns_tab_follow_up_dialog.h"
#include "views/management/returns_tab_model.h"
#include "views/management/returns_tab_reintegrate_dialog.h"
#include "views/management/returns_tab_table.h"
#include "views/sales_screen/sales_screen_openers.h"

namespace {

using namespace ReturnsTabSamples;
using Action = ReturnsTabDelegate::Action;

// The helpers read from two sides: `stored` and `stockOf` ask the database, while `rowOf`,
// `shownIds` and the figure readers tell what the tab shows. The two agree again only after a
// reload.
class ReturnsTabTest : public ManagementTabTest<ReturnsTab> {
protected:
    // The settings reader and the screen openers are shared by the whole process, and one opener
    // captures locals of its test by reference. They are reset here so that nothing calls them
    // once the test is over.
    void TearDown() override
    {
        PrinterService::instance().setSettingsReader(nullptr);
        SalesScreenOpeners::reset();
        ManagementTabTest::TearDown();
    }

    // Product 1 starts with a stock of 4, the figure the reintegration test counts from.
    void putReturns(const QList<ProductReturn>& returns = sampleReturns())
    {
        QVariantMap atlas{{"id", 3}, {"name", QStringLiteral("Atlas Distribution")}};
        QVariantMap sud{{"id", 5}, {"name", QStringLiteral("Sud Pièces")}};
        db().people().upsertSuppliers({Supplier::fromMap(atlas), Supplier::fromMap(sud)});
        db().catalog().upsertProducts({product(1, QStringLiteral("Casque Bluetooth"), 200, 4), product(2, QStringLiteral("Chargeur USB-C"), 45, 10),
                                       product(3, QStringLiteral("Câble HDMI"), 45, 7), product(4, QStringLiteral("Souris"), 60, 3)});
        // The rows go straight into the table instead of through a refund, so the stocks set above
        // are what a test starts with.
        for (const ProductReturn& r : returns)
            insertRowMap(*db().writer(), QStringLiteral("product_returns"), r.toMap());
    }

    // Reads the table again at each call. An unknown id gives a default return, so a missing row
    // shows up as failed checks on its fields.
    ProductReturn stored(const QString& id)
    {
        for (const ProductReturn& r : db().purchasing().getProductReturns())
            if (r.id == id)
                return r;
        return {};
    }
    // The product must exist: the result is used without testing it.
    double stockOf(qint64 id) { return db().catalog().getProductById(id)->stockReel; }

    // Row among those left by the filters, or -1 when the return is not shown.
    int rowOf(const QString& id) const
    {
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            if (tab->model()->returnAt(row).id == id)
                return row;
        return -1;
    }
    // In the order of the rows on screen, so a comparison checks sorting and filtering together.
    QStringList shownIds() const
    {
        QStringList ids;
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            ids << tab->model()->returnAt(row).id;
        return ids;
    }

    // The buttons are painted by the delegate and are no widgets, so their places are asked from
    // the same function, for the row's current rectangle. A restocked return has one button less,
    // hence the flag. The id must be on screen.
    QList<QPair<QRect, Action>> buttonsOf(const QString& id)
    {
        const QModelIndex index = tab->model()->index(rowOf(id));
        // Scrolling comes first: the rectangle depends on the scroll position, and a click outside
        // the viewport would reach nothing.
        tab->table()->list()->scrollTo(index);
        return ReturnsTabDelegate::actionRects(tab->table()->list()->visualRect(index), tab->model()->returnAt(index.row()).is_restocked);
    }

    // Clicks the middle of the button for `action`, and fails the test when the row does not offer
    // it. If the button opens a dialog, the click returns once that dialog is closed, so such a
    // tap belongs inside `answering`.
    void tap(const QString& id, Action action)
    {
        for (const auto& [rect, a] : buttonsOf(id))
            if (a == action) {
                // Sent to the viewport, the widget of a list view that receives the mouse.
                QTest::mouseClick(tab->table()->list()->viewport(), Qt::LeftButton, {}, rect.center());
                return;
            }
        ADD_FAILURE() << "no such button on " << id.toStdString();
    }

    // Chooses the entry at `index` of a filter list as a keyboard does, one step at a time.
    static void choose(QComboBox* box, int index)
    {
        // Keys make the box emit the signals of a user's choice, which setting the index from code
        // would not do in full. The index must exist: at the end of the list a key moves nothing
        // and the loop would not finish.
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

    // The positions are fixed: 0 counts the returns, 1 those out of stock, 2 the pending ones, 3
    // is the money suppliers paid back.
    QStringList figureValues() const
    {
        QStringList values;
        for (QLabel* l : tab->findChildren<QLabel*>(QStringLiteral("metricValue")))
            values << l->text();
        return values;
    }
    QStringList figureSubtitles() const
    {
        QStringList values;
        for (QLabel* l : tab->findChildren<QLabel*>(QStringLiteral("metricSubtitle")))
            values << l->text();
        return values;
    }

    // Answers every modal while `action` runs through `answer`, once per dialog.
    static void answering(const std::function<void()>& action, const std::function<void(QWidget*)>& answer)
    {
        // The action blocks in the dialog's own event loop, and the timer keeps firing there, so
        // it has to be started before the action. If no dialog appears, `answer` is not called,
        // and a test that depends on it must check that it ran.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The mark sits on the dialog itself, so a second dialog opened by the same action
            // gets its own answer. It is set before answering because `answer` may process events,
            // and another tick would then answer the same dialog again.
            if (modal && modal->isVisible() && !modal->property("answered").toBool()) {
                modal->setProperty("answered", true);
                answer(modal);
            }
        });
        watch.start();
        action();
        // The handler refers to locals of this function, so the timer does not outlive it.
        watch.stop();
    }
};

// Opened on a store without returns. The figures still show zeros, and the message is the one for
// an empty book; the next test meets the other one.
TEST_F(ReturnsTabTest, EmptyBookAndFiltersThatLeaveNothingSayDifferentThings)
{
    open();
    EXPECT_TRUE(tab->table()->isEmptyShown());
    EXPECT_EQ(tab->table()->emptyText(), QStringLiteral("Aucun retour d'article enregistré."));
    EXPECT_EQ(figureValues(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0,00 DH")}));
    picture(tab, QStringLiteral("returns_tab_empty"));
}

TEST_F(ReturnsTabTest, TheFiltersNarrowTheRowsButNotTheFigures)
{
    putReturns();
    open(1500, 820);
    // Newest first by creation day, 14 March down to 11 March.
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("RET-04"), QStringLiteral("RET-03"), QStringLiteral("RET-02"), QStringLiteral("RET-01")}));
    EXPECT_EQ(figureValues(), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("100,00 DH")}));
    // 495 is the sum of the four refunds and 300 belongs to RET-01, the one return counted as
    // pending.
    EXPECT_EQ(figureSubtitles(), (QStringList{QStringLiteral("495,00 DH remboursés"), QStringLiteral("Défectueux / À renvoyer"),
                                              QStringLiteral("300,00 DH en attente"), QStringLiteral("1 retour(s) réglé(s)")}));
    // The lists, as the user sees them.
    QStringList suppliers;
    for (int i = 0; i < tab->supplierBox()->count(); ++i)
        suppliers << tab->supplierBox()->itemText(i);
    EXPECT_EQ(suppliers, (QStringList{QStringLiteral("Tous les Fournisseurs"), QStringLiteral("Atlas Distribution"), QStringLiteral("Sud Pièces")}));
    EXPECT_EQ(tab->trackingBox()->itemText(2), QStringLiteral("Argent récupéré"));
    EXPECT_EQ(tab->stockBox()->itemText(1), QStringLiteral("Hors Stock (SAV)"));
    // The reintegration is offered only where the article is out of stock.
    EXPECT_EQ(buttonsOf(QStringLiteral("RET-01")).size(), 3);
    // RET-02 is already restocked, so its third button is gone.
    EXPECT_EQ(buttonsOf(QStringLiteral("RET-02")).size(), 2);
    picture(tab, QStringLiteral("returns_tab_wide"));

    // Entry 0 stands for no restriction in these lists, so entry 1 is the first supplier, Atlas
    // with id 3.
    choose(tab->supplierBox(), 1);
    EXPECT_EQ(tab->filter().supplierId, 3);
    EXPECT_EQ(shownIds(), (QStringList{QStringLiteral("RET-04"), QStringLiteral("RET-01")}));
    choose(tab->trackingBox(), 1);
    // RET-04 has the same supplier but an unknown tracking code, so "pending" drops it.
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("RET-01")});
    // "souris" is the label of RET-04, which the tracking filter has just hidden: no row meets the
    // three conditions together.
    QTest::keyClicks(tab->findChild<QLineEdit*>(QStringLiteral("returnsTabSearch")), QStringLiteral("souris"));
    EXPECT_TRUE(tab->table()->isEmptyShown());
    EXPECT_EQ(tab->table()->emptyText(), QStringLiteral("Aucun retour ne correspond aux filtres appliqués."));
    EXPECT_EQ(figureValues().first(), QStringLiteral("4"));
    picture(tab, QStringLiteral("returns_tab_filtered_to_nothing"));

    // The filters stay through a reload; a supplier gone from the list still filters.
    db().writer()->execute(QStringLiteral("DELETE FROM suppliers WHERE id = 3"));
    // The row was deleted by plain SQL, so the tab learns of it through this load. The box then
    // needs an entry of its own for id 3, or the filter would act without being seen.
    load();
    EXPECT_EQ(tab->filter().supplierId, 3);
    EXPECT_EQ(tab->supplierBox()->currentText(), QStringLiteral("Fournisseur #3 (retiré)"));
    EXPECT_EQ(tab->findChild<QLineEdit*>(QStringLiteral("returnsTabSearch"))->text(), QStringLiteral("souris"));
    tab->findChild<QLineEdit*>(QStringLiteral("returnsTabSearch"))->clear();
    choose(tab->trackingBox(), 0);
    // Entry 2 means in stock. Both returns of supplier 3 are out of stock, so the table stays
    // empty until the supplier is freed too, which leaves RET-02.
    choose(tab->stockBox(), 2);
    EXPECT_TRUE(tab->table()->isEmptyShown());
    choose(tab->supplierBox(), 0);
    EXPECT_EQ(shownIds(), QStringList{QStringLiteral("RET-02")});

    // Narrow, the search has its own line and the table scrolls sideways.
    choose(tab->stockBox(), 0);
    window->resize(1000, 760);
    tab->resize(1000, 760);
    // The new size must have gone through the layouts before the scroll bar can be read.
    TestSupport::settleLayouts();
    EXPECT_TRUE(tab->table()->list()->horizontalScrollBar()->isVisible());
    EXPECT_GT(tab->table()->list()->horizontalScrollBar()->maximum(), 0);
    picture(tab, QStringLiteral("returns_tab_narrow"));

    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // Deleted and opened again, so the tab is built from the start in the right-to-left direction.
    delete tab;
    tab = nullptr;
    open(1000, 760);
    picture(tab, QStringLiteral("returns_tab_narrow_rtl"));
    // Its dialogs are windows of their own, mirrored with the application.
    const ProductReturn shown = tab->model()->returnAt(tab->model()->rowCount() - 1);
    // The return comes from the last row, the oldest shown.
    ReturnsTabFollowUpDialog followUp(shown, QStringLiteral("DH"), window.get());
    // Choosing "refunded" brings the amount field into the picture.
    followUp.findChild<QPushButton*>(QStringLiteral("returnsFollowUpStatus_refunded"))->click();
    // Shown without running its own event loop, so the test goes on and can draw it.
    followUp.show();
    picture(&followUp, QStringLiteral("returns_tab_follow_up_dialog_rtl"));
    ReturnsTabReintegrateDialog reintegrate(shown, window.get());
    reintegrate.show();
    picture(&reintegrate, QStringLiteral("returns_tab_reintegrate_dialog_rtl"));
}

TEST_F(ReturnsTabTest, TheFollowUpKeepsWhatIsLeftEmptyAndTheAmountOnlyForMoneyBack)
{
    useOfflineErp();
    putReturns();
    // RET-01 gets a reference and a note before the tab loads, so the dialog has something to
    // clear.
    db().writer()->execute(QStringLiteral("UPDATE product_returns SET supplier_refund_ref = 'VIR-1', notes = 'Envoyé' WHERE id = 'RET-01'"));
    open(1500, 820);

    // Created before the tap, because the reload may already end while the dialog is being
    // answered. The later check accepts both cases: a signal already counted, or one still to
    // come.
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    QStringList seen;
    answering([&] { tap(QStringLiteral("RET-01"), Action::followUp); },
              [&](QWidget* modal) {
                  auto* d = qobject_cast<ReturnsTabFollowUpDialog*>(modal);
                  ASSERT_TRUE(d);
                  // No status is chosen yet, so there is no amount to ask for; choosing "refunded"
                  // below shows the field.
                  EXPECT_FALSE(d->isAmountShown());
                  EXPECT_EQ(d->referenceField()->text(), QStringLiteral("VIR-1"));
                  d->findChild<QPushButton*>(QStringLiteral("returnsFollowUpStatus_refunded"))->click();
                  EXPECT_TRUE(d->isAmountShown());
                  // The supplier has paid nothing so far, so the proposal is what the customer
                  // got.
                  EXPECT_EQ(d->amountField()->text(), QStringLiteral("300.00"));
                  // The proposal has to go first, or the typed figures would be added to it. The
                  // comma is read as a decimal mark: 12,5 is stored as 12.5.
                  d->amountField()->clear();
                  QTest::keyClicks(d->amountField(), QStringLiteral("12,5"));
                  d->referenceField()->clear();
                  d->notesField()->clear();
                  picture(d, QStringLiteral("returns_tab_follow_up_dialog"));
                  d->findChild<QPushButton*>(QStringLiteral("returnsFollowUpSave"))->click();
              });
    ProductReturn r = stored(QStringLiteral("RET-01"));
    EXPECT_EQ(r.supplier_tracking_status, QStringLiteral("refunded"));
    EXPECT_DOUBLE_EQ(r.supplier_refund_amount, 12.5);
    EXPECT_TRUE(r.supplier_refund_date.isValid());
    // Cleared fields do not clear the record.
    EXPECT_EQ(r.supplier_refund_ref.value_or(QString()), QStringLiteral("VIR-1"));
    EXPECT_EQ(r.notes.value_or(QString()), QStringLiteral("Envoyé"));
    // Saving also leaves one item waiting in the sync queue for this return.
    EXPECT_EQ(db().syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("product_return")).size(), 1);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(notice(), QStringLiteral("Suivi fournisseur mis à jour avec succès."));
    // 80 and 20 from the samples plus the 12,50 just typed.
    EXPECT_EQ(figureValues().at(3), QStringLiteral("112,50 DH"));

    // A loss keeps the amount the supplier paid, and typed letters would not count anyway.
    const QDateTime stamped = r.supplier_refund_date;
    // Opened through the tab's method instead of a tap, with the row as it reads after the reload.
    answering([&] { tab->showUpdateSupplierStatusDialog(tab->model()->returnAt(rowOf(QStringLiteral("RET-01")))); },
              [&](QWidget* modal) {
                  auto* d = qobject_cast<ReturnsTabFollowUpDialog*>(modal);
                  ASSERT_TRUE(d);
                  // The supplier's own amount is now proposed instead of the customer's 300.
                  EXPECT_EQ(d->amountField()->text(), QStringLiteral("12.50"));
                  d->findChild<QPushButton*>(QStringLiteral("returnsFollowUpStatus_loss"))->click();
                  EXPECT_FALSE(d->isAmountShown());
                  // Typed at the end of the note already there, so the field must start with the
                  // stored text.
                  QTest::keyClicks(d->notesField(), QStringLiteral(" + refus"));
                  d->findChild<QPushButton*>(QStringLiteral("returnsFollowUpSave"))->click();
              });
    r = stored(QStringLiteral("RET-01"));
    EXPECT_EQ(r.supplier_tracking_status, QStringLiteral("loss"));
    // The amount field was hidden for the loss, and the 12.5 stored earlier stays as it was.
    EXPECT_DOUBLE_EQ(r.supplier_refund_amount, 12.5);
    // Equal is accepted too: what matters is that the date is neither lost nor moved back.
    EXPECT_GE(r.supplier_refund_date, stamped);
    EXPECT_EQ(r.notes.value_or(QString()), QStringLiteral("Envoyé + refus"));

    // "Annuler" writes nothing.
    answering([&] { tab->showUpdateSupplierStatusDialog(tab->model()->returnAt(rowOf(QStringLiteral("RET-01")))); },
              [&](QWidget* modal) {
                  // Another status is picked before cancelling, so a write made by mistake would
                  // change the stored "loss".
                  modal->findChild<QPushButton*>(QStringLiteral("returnsFollowUpStatus_pending"))->click();
                  modal->findChild<QPushButton*>(QStringLiteral("returnsFollowUpCancel"))->click();
              });
    EXPECT_EQ(stored(QStringLiteral("RET-01")).supplier_tracking_status, QStringLiteral("loss"));
}

TEST_F(ReturnsTabTest, ReintegrationNeedsTheStockRightAndPutsTheArticleBackOnce)
{
    // A cashier has no right to change stock, so the tab must ask for a supervisor; the manager
    // added next has the code that opens the gate.
    login(QStringLiteral("cashier"));
    addManager(QStringLiteral("4815"));
    putReturns();
    open(1500, 820);
    // Copied before anything changes. It serves at the end as a row that still says "not
    // restocked".
    const ProductReturn shown = tab->model()->returnAt(rowOf(QStringLiteral("RET-01")));

    // Refused at the gate: nothing.
    QStringList kinds;
    answering([&] { tap(QStringLiteral("RET-01"), Action::reintegrate); },
              [&](QWidget* modal) {
                  // The class names record which dialogs came up and in which order. One entry
                  // after a refusal proves that the question was not asked.
                  kinds << QString::fromLatin1(modal->metaObject()->className());
                  static_cast<QDialog*>(modal)->reject();
              });
    EXPECT_EQ(kinds, QStringList{QStringLiteral("SupervisorAuthDialog")});
    EXPECT_DOUBLE_EQ(stockOf(1), 4);

    // Set up before the tap that starts the reload, so its signal cannot be missed.
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    kinds.clear();
    QString question;
    // One tap now leads through two dialogs, and the same answer handles both by their type.
    answering([&] { tap(QStringLiteral("RET-01"), Action::reintegrate); },
              [&](QWidget* modal) {
                  kinds << QString::fromLatin1(modal->metaObject()->className());
                  if (auto* gate = qobject_cast<SupervisorAuthDialog*>(modal)) {
                      // Typing the code is enough: the gate closes by itself on the right one and
                      // no button is pressed.
                      QTest::keyClicks(gate, QStringLiteral("4815"));
                  } else if (auto* ask = qobject_cast<ReturnsTabReintegrateDialog*>(modal)) {
                      // The text is read before the click, which closes the dialog.
                      question = ask->findChild<QLabel*>(QStringLiteral("returnsTabReintegrateMessage"))->text();
                      picture(ask, QStringLiteral("returns_tab_reintegrate_dialog"));
                      ask->findChild<QPushButton*>(QStringLiteral("returnsTabReintegrateConfirm"))->click();
                  }
              });
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("SupervisorAuthDialog"), QStringLiteral("ReturnsTabReintegrateDialog")}));
    EXPECT_EQ(question, QStringLiteral("Voulez-vous réintégrer 1× \"Casque Bluetooth\" dans le stock magasin ?"));
    // 4 + 1.5: the full quantity returns to stock, although the question shows the whole number 1.
    EXPECT_DOUBLE_EQ(stockOf(1), 5.5);
    const ProductReturn r = stored(QStringLiteral("RET-01"));
    EXPECT_TRUE(r.is_restocked);
    // Putting the article back also settles the supplier's follow-up, as "replaced".
    EXPECT_EQ(r.supplier_tracking_status, QStringLiteral("replaced"));
    // No shift is open on this station: the supervisor's stand-in name is recorded.
    EXPECT_TRUE(r.notes.value_or(QString()).contains(QStringLiteral(" par Responsable]")));
    // The notice, buttons and figures below are read after the reload, when the tab shows the new
    // state.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(notice(), QStringLiteral("1× Casque Bluetooth réintégré(s) en stock avec succès."));
    EXPECT_EQ(buttonsOf(QStringLiteral("RET-01")).size(), 2);
    // Three returns were out of stock, and RET-01 has left them.
    EXPECT_EQ(figureValues().at(1), QStringLiteral("2"));

    // Asked again from a row that was not reloaded yet (another station did it): the stock
    // does not rise twice and no success is claimed.
    CartViews::hideNotice(window.get());
    // `shown` still carries the old flag, so the tab offers both dialogs again. The stored row has
    // to decide: the stock stays at 5.5 instead of rising to 7.
    answering([&] { tab->showReintegrateStockDialog(shown); },
              [&](QWidget* modal) {
                  if (auto* gate = qobject_cast<SupervisorAuthDialog*>(modal))
                      QTest::keyClicks(gate, QStringLiteral("4815"));
                  else
                      modal->findChild<QPushButton*>(QStringLiteral("returnsTabReintegrateConfirm"))->click();
              });
    EXPECT_DOUBLE_EQ(stockOf(1), 5.5);
    EXPECT_EQ(notice(), QStringLiteral("Ce retour est déjà réintégré en stock."));
}

TEST_F(ReturnsTabTest, TheRmaVoucherGoesToThePrinterAndAFailureIsSaidInRed)
{
    putReturns();
    // Listens on this machine in place of a real printer and keeps the bytes and the number of
    // jobs.
    FakePrinter printer;
    ASSERT_TRUE(printer.server.isListening());
    const quint16 port = printer.port();
    // The port is copied into the reader, which stays installed after this block and is called
    // whenever settings are needed.
    PrinterService::instance().setSettingsReader([port] {
        PrinterSettings p;
        p.printerType = QStringLiteral("network");
        p.printerIp = QStringLiteral("127.0.0.1");
        p.printerPort = port;
        return p;
    });
    open(1500, 820);
    tap(QStringLiteral("RET-01"), Action::printRma);
    // Printing goes on after the click, so the notice is waited for; the printer's own count is
    // waited for apart, as the two need not change together.
    KAVRI_WAIT_TRUE(!notice().isEmpty(), 20000);
    EXPECT_EQ(notice(), QStringLiteral("Bon de retour RMA imprimé."));
    KAVRI_WAIT_TRUE(printer.jobs >= 1, 20000);
    EXPECT_TRUE(printer.bytes.contains("RET-01"));

    // Listening on port 0 makes the system pick a free port. Once closed, nothing answers there,
    // so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // Read while the server still listens: after closing, the port is no longer known.
    const quint16 dead = closed.serverPort();
    closed.close();
    PrinterService::instance().setSettingsReader([dead] {
        PrinterSettings p;
        p.printerType = QStringLiteral("network");
        p.printerIp = QStringLiteral("127.0.0.1");
        p.printerPort = dead;
        return p;
    });
    // The wait below looks for any notice, so the success message of the first voucher has to go
    // before the second tap.
    CartViews::hideNotice(window.get());
    tap(QStringLiteral("RET-02"), Action::printRma);
    KAVRI_WAIT_TRUE(!notice().isEmpty(), 20000);
    // Just the fixed start is compared; what follows is the reason for the failure.
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Erreur impression : "))) << notice().toStdString();
}

// One button is pressed three times: refused at the gate, let through without a posted refund, and
// let through with one.
TEST_F(ReturnsTabTest, ANewRefundNeedsTheRefundRightAndReloadsOnlyWhenOnePosted)
{
    login(QStringLiteral("cashier"));
    addManager(QStringLiteral("4815"));
    putReturns();
    int opened = 0;
    bool post = false;
    // Takes the place of the refund screen. The button starts without a ticket, so neither an
    // order nor a reference may arrive.
    SalesScreenOpeners::current().refund = [&](QWidget*, const std::optional<SaleOrder>& order, const std::optional<QString>& ref) {
        ++opened;
        EXPECT_FALSE(order);
        EXPECT_FALSE(ref);
        // A posted refund stores its return and announces the stock it put back.
        if (post) {
            // Written by hand because no real refund runs here. The row becomes visible in the tab
            // only if a reload follows.
            insertRowMap(*db().writer(), QStringLiteral("product_returns"),
                         returned(QStringLiteral("RET-09"), 2, QStringLiteral("Chargeur USB-C"), 1, 45).toMap());
            db().notifyStockUpdated();
        }
        // The announcement is delivered before the opener returns, so the tab has heard of the
        // stock change by the time the refund screen counts as closed.
        TestSupport::flushPostedEvents();
    };
    open(1500, 820);

    answering([&] { QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("returnsTabScan")), Qt::LeftButton); },
              [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // Refused at the gate, so the refund screen must not have been reached.
    EXPECT_EQ(opened, 0);

    answering([&] { QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("returnsTabScan")), Qt::LeftButton); },
              [](QWidget* modal) { QTest::keyClicks(modal, QStringLiteral("4815")); });
    EXPECT_EQ(opened, 1);
    // Nothing was posted, so the tab has no reason to load again.
    EXPECT_FALSE(context->isLoadInFlight());

    post = true;
    // In place before the third press, since the load may end before that press returns.
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    answering([&] { QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("returnsTabScan")), Qt::LeftButton); },
              [](QWidget* modal) { QTest::keyClicks(modal, QStringLiteral("4815")); });
    EXPECT_EQ(opened, 2);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    // RET-09 was not there when the tab opened, so finding it proves the rows were read again.
    EXPECT_NE(rowOf(QStringLiteral("RET-09")), -1);
}

} // namespace
