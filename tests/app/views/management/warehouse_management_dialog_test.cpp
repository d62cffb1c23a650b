/*
 * Drives the warehouse management dialog through mouse clicks and direct calls, then checks the
 * database rows, the settings, the list model, the status text and a counter of change callbacks.
 * Each test starts from an empty warehouses table, seeds what it needs, opens the dialog and waits
 * on the dialog's signals, because loads, creations and pulls finish through the event loop. Modal
 * sub-dialogs are answered by handlers that must be registered before the click that opens them.
 * The later tests close or destroy the dialog in the middle of an operation and check that the
 * callback and the settings are still served.
 */
#include "stock_dialog_fixture.h"

#include "../../core/sync/fake_erp_server.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/warehouse_management_delegate.h"
#include "views/management/warehouse_management_dialog.h"
#include "views/management/warehouse_management_edit_dialog.h"
#include "views/management/warehouse_management_model.h"

namespace {

using Action = WarehouseManagementDelegate::Action;
using Dialog = WarehouseManagementDialog;

class WarehouseDialogTest : public StockScreenTest {
protected:
    std::unique_ptr<Dialog> dialog;
    // Runs of the callback given to the dialog. It is not reset within a test, so a test with
    // several operations compares it with a value taken just before each one.
    int changes = 0;

    void SetUp() override
    {
        StockScreenTest::SetUp();
        // The base set-up has to come first, since it provides the database and the settings used
        // here.
        db().writer()->execute(QStringLiteral("DELETE FROM warehouses"));
        // The cached list is emptied along with the table, because the dialog fills an empty table
        // from that list when it has entries.
        settings->setAvailableWarehouses({}, false);
    }

    void TearDown() override
    {
        // The dialog was built on the base fixture's window and uses its database and settings, so
        // it has to go before the base takes those down.
        dialog.reset();
        StockScreenTest::TearDown();
    }

    void openDialog(QSize windowSize = QSize(1280, 820))
    {
        window->resize(windowSize);
        window->show();
        dialog = std::make_unique<Dialog>([this] { ++changes; }, window.get());
        // The spy exists before show(), so a load that ends inside show() is still counted; the
        // wait below only runs when nothing has arrived yet.
        QSignalSpy loaded(dialog.get(), &Dialog::loadFinished);
        dialog->show();
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        TestSupport::settleLayouts();
    }

    // The spy starts here, so the signal must still be to come: call this straight after the
    // action, with no event processing in between. A failed ASSERT leaves only this helper, and
    // the test itself goes on.
    void waitFor(void (Dialog::*signal)())
    {
        QSignalSpy spy(dialog.get(), signal);
        ASSERT_TRUE(spy.wait(10000));
        TestSupport::settleLayouts();
    }

    // The cast is unchecked: it holds as long as the list shows the warehouse model directly, with
    // no proxy in between.
    auto* model() const { return static_cast<WarehouseManagementModel*>(dialog->list()->model()); }

    // Gives -1 for an id that is not listed. Tests that pass the result straight to warehouseAt()
    // rely on the warehouse being there.
    int rowOf(qint64 id) const
    {
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->warehouseAt(row).id == id)
                return row;
        return -1;
    }

    // Clicks an action inside a list row. The actions have no widgets of their own to click, so
    // the delegate is asked for their rectangles and the click goes to the viewport, at the centre
    // of the right one.
    void press(qint64 id, Action action)
    {
        const int row = rowOf(id);
        ASSERT_GE(row, 0);
        QListView* list = dialog->list();
        const QModelIndex index = list->model()->index(row, 0);
        // visualRect() is relative to the viewport, so the row has to be scrolled into view before
        // its rectangle can be clicked.
        list->scrollTo(index);
        const bool active = model()->isActive(row);
        const int at = int(dialog->delegate()->actionsOf(active).indexOf(action));
        // The action's position in actionsOf() is also its index in actionRects(). An active row
        // may offer only edit, so asking to remove it fails here instead of clicking somewhere
        // meaningless.
        ASSERT_GE(at, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, dialog->delegate()->actionRects(list->visualRect(index), active).at(at).center());
    }

    // No message and an empty message both read as empty text here; a test that must tell them
    // apart looks at statusMessage() itself.
    QString message() const { return dialog->statusMessage().value_or(QString()); }
};

} // namespace

TEST_F(WarehouseDialogTest, AnEmptyTableGetsTheMainWarehouseShownActive)
{
    openDialog();
    const QList<DolibarrWarehouse> stored = db().stock().getWarehouses();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().id, 1);
    EXPECT_EQ(stored.first().label.toStdString(), "Dépôt Principal");
    // Comparing with an optional makes a missing town fail as well as a wrong one: the default
    // warehouse carries its label as its town.
    EXPECT_EQ(stored.first().town, std::optional<QString>(QStringLiteral("Dépôt Principal")));
    ASSERT_EQ(model()->rowCount(), 1);
    EXPECT_TRUE(model()->isActive(0));
    EXPECT_EQ(dialog->delegate()->actionsOf(true), QList<Action>{Action::edit});
    // The settings list was emptied in SetUp, so its single entry shows that opening the dialog
    // also fills the settings.
    EXPECT_EQ(settings->availableWarehouses().size(), 1u);
}

TEST_F(WarehouseDialogTest, TheStationsOwnWarehouseNamesTheFirstWarehouse)
{
    ASSERT_TRUE(settings->setWarehouse(7, QStringLiteral("Boutique Anfa")).success);
    settings->setAvailableWarehouses({}, true);
    // Emptied again after the settings calls, so that the dialog starts from no rows whatever
    // those calls may have stored.
    db().writer()->execute(QStringLiteral("DELETE FROM warehouses"));
    openDialog();
    const QList<DolibarrWarehouse> stored = db().stock().getWarehouses();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().id, 7);
    EXPECT_EQ(stored.first().label.toStdString(), "Boutique Anfa");
    EXPECT_TRUE(model()->isActive(0));
}

TEST_F(WarehouseDialogTest, TheCachedListFillsAnEmptyTable)
{
    DolibarrWarehouse a;
    a.id = 3;
    a.label = QStringLiteral("Réserve");
    DolibarrWarehouse b;
    b.id = 5;
    b.label = QStringLiteral("Camionnette");
    settings->setAvailableWarehouses({a, b}, true);
    openDialog();
    EXPECT_EQ(db().stock().getWarehouses().size(), 2);
    ASSERT_EQ(model()->rowCount(), 2);
    // Réserve, id 3, comes before Camionnette, id 5, so the rows are not sorted by label.
    EXPECT_EQ(model()->warehouseAt(0).label.toStdString(), "Réserve");
}

TEST_F(WarehouseDialogTest, CreationRefusesAnEmptyOrTakenName)
{
    putWarehouse(1, QStringLiteral("Dépôt Central"), QStringLiteral("Casablanca"));
    openDialog();
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    EXPECT_EQ(message().toStdString(), "Veuillez saisir le nom ou la référence du dépôt / entrepôt.");
    EXPECT_TRUE(dialog->isStatusError());
    // The name is trimmed and compared without regard to case, accented letters included: this one
    // matches "Dépôt Central", and the message quotes it trimmed but in the typed case.
    dialog->field(Dialog::Name)->setText(QStringLiteral("  DÉPÔT central "));
    dialog->field(Dialog::Town)->setText(QStringLiteral("Rabat"));
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    EXPECT_EQ(message().toStdString(), "Un dépôt portant le nom \"DÉPÔT central\" existe déjà.");
    // A refusal leaves the form as typed, starts no creation, stores nothing and does not run the
    // callback.
    EXPECT_EQ(dialog->field(Dialog::Town)->text().toStdString(), "Rabat");
    EXPECT_FALSE(dialog->isCreating());
    EXPECT_EQ(db().stock().getWarehouses().size(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(WarehouseDialogTest, ANameOnlyWarehouseIsStoredUnderATemporaryIdWhileTheErpIsAway)
{
    putWarehouse(1, QStringLiteral("Dépôt Central"), QStringLiteral("Casablanca"));
    openDialog();
    // Differs from the stored name by one accent only. The duplicate check ignores case but not
    // accents, so this name is accepted.
    dialog->field(Dialog::Name)->setText(QStringLiteral("Dépôt Céntral"));
    dialog->activationBox()->setChecked(true);
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isCreating());
    waitFor(&Dialog::createFinished);
    // The temporary id is not known in advance. The activation box made the new warehouse the
    // station's own, so the settings tell which row it is.
    const int row = rowOf(settings->warehouseId());
    ASSERT_GE(row, 0);
    const DolibarrWarehouse created = model()->warehouseAt(row);
    EXPECT_GE(created.id, DolibarrSyncService::kFirstTempId);
    // With the town left blank, the name stands in for it, which is why the display name shows it
    // twice.
    EXPECT_EQ(created.displayName().toStdString(), "Dépôt Céntral (Dépôt Céntral)");
    EXPECT_EQ(Dialog::detailsOf(created).toStdString(), "Ville : Dépôt Céntral · Dépôt créé depuis Kavri POS");
    EXPECT_EQ(message(), QStringLiteral("Dépôt \"Dépôt Céntral (Dépôt Céntral)\" (ID #") + QString::number(created.id)
                             + QStringLiteral(") ajouté avec succès."));
    EXPECT_FALSE(dialog->isStatusError());
    EXPECT_TRUE(model()->isActive(row));
    // A successful creation clears the form and unticks the activation box, ready for the next
    // entry.
    EXPECT_FALSE(dialog->activationBox()->isChecked());
    EXPECT_TRUE(dialog->field(Dialog::Name)->text().isEmpty());
    EXPECT_EQ(queued(QStringLiteral("warehouse")).size(), 1);
    EXPECT_EQ(changes, 1);
    picture(dialog.get(), QStringLiteral("warehouses_created_offline"));
}

TEST_F(WarehouseDialogTest, DeletionRefusesTheLastAndTheActiveWarehouse)
{
    putWarehouse(1, QStringLiteral("Dépôt Central"), QStringLiteral("Casablanca"));
    openDialog();
    DolibarrWarehouse other;
    other.id = 9;
    other.label = QStringLiteral("Ailleurs");
    // The id is not in the list on purpose: with one warehouse left, the refusal depends on the
    // count and not on which warehouse is passed. Passing warehouse 1 would also meet the rule on
    // the active one.
    dialog->deleteWarehouse(other);
    EXPECT_EQ(message().toStdString(), "Impossible de supprimer le seul dépôt restant.");

    putWarehouse(4, QStringLiteral("Réserve Sud"), QStringLiteral("Agadir"));
    // The row was stored behind the dialog's back, so the list has to be read again before
    // warehouse 4 can be found in it.
    dialog->loadWarehouses();
    waitFor(&Dialog::loadFinished);
    // Called directly, so that the rule is tested in the method itself and not only through the
    // actions a row offers.
    dialog->deleteWarehouse(model()->warehouseAt(rowOf(1)));
    EXPECT_EQ(message().toStdString(), "Impossible de supprimer le dépôt actuellement actif sur cette caisse.");

    QString question;
    // Registered before the press, as the confirmation opens during that click. The handler has
    // run by the time press() returns, so the captured text can be read right after.
    whenModal<CustomersTabDeleteDialog>([&question](CustomersTabDeleteDialog* d) {
        question = d->findChild<QLabel*>(QStringLiteral("managementDeleteMessage"))->text();
        d->reject();
    });
    press(4, Action::remove);
    EXPECT_EQ(question.toStdString(), "Voulez-vous supprimer le dépôt \"Réserve Sud (Agadir)\" (#4) localement et sur Kavri ERP ?");
    EXPECT_EQ(db().stock().getWarehouses().size(), 2);

    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->accept(); });
    press(4, Action::remove);
    waitFor(&Dialog::loadFinished);
    EXPECT_EQ(db().stock().getWarehouses().size(), 1);
    EXPECT_EQ(message().toStdString(), "Dépôt \"Réserve Sud (Agadir)\" supprimé et synchronisé.");
    EXPECT_EQ(queued(QStringLiteral("warehouse")).size(), 1);
    // The two refusals and the rejected question count for nothing: only the confirmed deletion is
    // queued and reported.
    EXPECT_EQ(changes, 1);
}

TEST_F(WarehouseDialogTest, EditingKeepsZipAndStatusAndFallsBackOnPlaceThenName)
{
    DolibarrWarehouse w;
    w.id = 4;
    w.label = QStringLiteral("Réserve");
    w.town = QStringLiteral("Agadir");
    w.zip = QStringLiteral("80000");
    w.statut = 0;
    w.phone = QStringLiteral("0528");
    const auto values = [](const QString& place, const QString& town) {
        return WarehouseManagementEditDialog::Values{QStringLiteral("Réserve Sud"), place, town, QString(), QString(), QString()};
    };
    // Zip and status are carried over from w, while the blank phone field wipes the stored number.
    // The town is the town field if filled, else the place, else the name: Tiznit, then Zone A,
    // then Réserve Sud in the three calls.
    const DolibarrWarehouse kept = WarehouseManagementEditDialog::updated(w, values(QStringLiteral("Zone A"), QStringLiteral("Tiznit")));
    EXPECT_EQ(kept.town, std::optional<QString>(QStringLiteral("Tiznit")));
    EXPECT_EQ(kept.zip, std::optional<QString>(QStringLiteral("80000")));
    EXPECT_EQ(kept.statut, 0);
    EXPECT_FALSE(kept.phone.has_value());
    EXPECT_EQ(WarehouseManagementEditDialog::updated(w, values(QStringLiteral("Zone A"), QString())).town, std::optional<QString>(QStringLiteral("Zone A")));
    EXPECT_EQ(WarehouseManagementEditDialog::updated(w, values(QString(), QString())).town, std::optional<QString>(QStringLiteral("Réserve Sud")));

    db().stock().createOrUpdateWarehouse(w);
    putWarehouse(1, QStringLiteral("Dépôt Central"));
    openDialog();
    // The handler types a new name but does not save, so the database must keep the old one and no
    // status may appear.
    whenModal<WarehouseManagementEditDialog>([](WarehouseManagementEditDialog* d) { d->field(0)->setText(QStringLiteral("Autre")); });
    press(4, Action::edit);
    // Warehouse 4 was stored first but is read back at index 1, after warehouse 1.
    EXPECT_EQ(db().stock().getWarehouses().at(1).label.toStdString(), "Réserve");
    EXPECT_FALSE(dialog->statusMessage().has_value());

    whenModal<WarehouseManagementEditDialog>([](WarehouseManagementEditDialog* d) {
        // A name made of spaces is refused and the dialog stays open, which lets the same handler
        // correct it and save again.
        d->field(0)->setText(QStringLiteral("   "));
        d->save();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(CartViews::currentNoticeText(d).toStdString(), "Veuillez saisir le nom du dépôt.");
        d->field(0)->setText(QStringLiteral("Réserve Sud"));
        d->field(2)->clear();
        d->save();
    });
    press(4, Action::edit);
    waitFor(&Dialog::loadFinished);
    const DolibarrWarehouse saved = model()->warehouseAt(rowOf(4));
    EXPECT_EQ(saved.label.toStdString(), "Réserve Sud");
    // The town field was cleared, yet the result is Agadir and not the new name. That is the
    // fallback on the place, which comes before the one on the name.
    EXPECT_EQ(saved.town, std::optional<QString>(QStringLiteral("Agadir")));
    EXPECT_EQ(saved.zip, std::optional<QString>(QStringLiteral("80000")));
    EXPECT_EQ(saved.statut, 0);
    EXPECT_EQ(message().toStdString(), "Dépôt \"Réserve Sud (Agadir)\" mis à jour et synchronisé.");
    EXPECT_EQ(changes, 1);
}

TEST_F(WarehouseDialogTest, ActivatingAndPullingWithoutAnErp)
{
    putWarehouse(1, QStringLiteral("Dépôt Central"), QStringLiteral("Casablanca"));
    putWarehouse(4, QStringLiteral("Réserve Sud"), QStringLiteral("Agadir"));
    openDialog();
    press(4, Action::activate);
    // Activation takes effect within the click, so it is checked without waiting for a signal.
    EXPECT_EQ(settings->warehouseId(), 4);
    EXPECT_EQ(message().toStdString(), "Dépôt actif de la caisse changé vers : Réserve Sud (Agadir) (#4)");
    EXPECT_TRUE(model()->isActive(rowOf(4)));
    EXPECT_FALSE(model()->isActive(rowOf(1)));
    EXPECT_EQ(changes, 1);

    QTest::mouseClick(dialog->syncButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->syncButton()->isEnabled());
    waitFor(&Dialog::syncFinished);
    // With no ERP to ask, the pull falls back on the two local rows. That is not an error, and it
    // does not count as a change, so the counter stays at 1.
    EXPECT_EQ(message().toStdString(), "Liste locale actualisée (2 dépôt(s)).");
    EXPECT_FALSE(dialog->isStatusError());
    EXPECT_TRUE(dialog->syncButton()->isEnabled());
    EXPECT_EQ(changes, 1);
    // The form's fields lie on the card's own colour: below the last field, the card shows through.
    QWidget* fields = dialog->findChild<QWidget*>(QStringLiteral("warehouseFormFields"));
    ASSERT_NE(fields, nullptr);
    // Four pixels above the bottom edge, in the middle, mapped to the dialog because the picture
    // is taken of the whole dialog.
    const QPoint below = fields->mapTo(dialog.get(), QPoint(fields->width() / 2, fields->height() - 4));
    EXPECT_EQ(QColor(dialog->grab().toImage().pixel(below)).name(), AppTheme::cardOf(dialog.get()).name());
    picture(dialog.get(), QStringLiteral("warehouses_two_after_pull"));
}

TEST_F(WarehouseDialogTest, TheStockMovementsTabOpensItForAStockManager)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open();
    bool seen = false;
    whenModal<Dialog>(
        [this](Dialog* d) {
            DolibarrWarehouse main;
            main.id = settings->warehouseId();
            main.label = QStringLiteral("Dépôt Principal");
            // This picks the warehouse that is already the station's own; even so the callback
            // must run, as the reload awaited below shows.
            d->selectActiveWarehouse(main);
            d->reject();
        },
        &seen);
    // Both spies are set before the click, which returns only once the modal dialog has been
    // closed, so nothing emitted meanwhile is missed.
    QSignalSpy reloaded(context.get(), &ManagementContext::loadFinished);
    QSignalSpy busy(context.get(), &ManagementContext::loadingChanged);
    tab->findChild<QPushButton*>(QStringLiteral("stockMovementsWarehouses"))->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(CartViews::currentNoticeText(window.get()).toStdString(), "");
    // Its callback reloads the management data, without the busy state.
    ASSERT_TRUE(reloaded.count() > 0 || reloaded.wait(10000));
    EXPECT_EQ(busy.count(), 0);
}

// The opener learns of a change even when the dialog is closed, or already gone, before the
// list read after the write has answered: that answer only arrives through the event loop.
TEST_F(WarehouseDialogTest, TheCallbackStillRunsWhenTheDialogClosesDuringTheFollowUpLoad)
{
    putWarehouse(1, QStringLiteral("Dépôt Central"), QStringLiteral("Casablanca"));
    putWarehouse(4, QStringLiteral("Réserve"), QStringLiteral("Agadir"));
    putWarehouse(5, QStringLiteral("Vitrine"));
    (void)holders->catalog();
    // Waits for exactly one more callback. A count that jumps by two before it is looked at does
    // not match, and the wait then times out.
    const auto toldOnce = [this](int before) { return QTest::qWaitFor([&] { return changes == before + 1; }, 10000); };
    openDialog();

    whenModal<WarehouseManagementEditDialog>([](WarehouseManagementEditDialog* d) {
        d->field(0)->setText(QStringLiteral("Réserve Sud"));
        d->save();
    });
    press(4, Action::edit);
    // Here the dialog is only closed and its object lives on; the deletion below destroys it
    // outright.
    dialog->reject();
    EXPECT_TRUE(toldOnce(0)) << "edit";
    // The catalogue was read once before the edit, so finding the new label in it shows that it
    // was refreshed and not served from that first reading.
    const auto catalogHas = [this](const QString& label) {
        for (const DolibarrWarehouse& w : holders->catalog().warehouses())
            if (w.label == label)
                return true;
        return false;
    };
    EXPECT_TRUE(catalogHas(QStringLiteral("Réserve Sud")));

    dialog.reset();
    openDialog();
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->accept(); });
    // Taken after the dialog has opened, so that only the deletion can raise the count.
    const int beforeDeletion = changes;
    press(5, Action::remove);
    // Destroys the dialog while its follow-up load is pending. The callback captures the fixture,
    // not the dialog, so it can still run.
    dialog.reset();
    EXPECT_TRUE(toldOnce(beforeDeletion)) << "deletion";
    EXPECT_FALSE(catalogHas(QStringLiteral("Vitrine")));
    KAVRI_WAIT_EQ(int(settings->availableWarehouses().size()), 2, 10000);

    // A creation: the dialog closes as the station takes the new warehouse, just before the reload.
    openDialog();
    dialog->field(Dialog::Name)->setText(QStringLiteral("Boutique Anfa"));
    dialog->activationBox()->setChecked(true);
    Dialog* shown = dialog.get();
    // Temporary ids start at kFirstTempId, so the ids 1 and 4 do not trigger this. The visibility
    // test keeps a second change signal from rejecting again, and using the dialog as context ends
    // the connection with it.
    const QMetaObject::Connection closing = QObject::connect(settings.get(), &SettingsProvider::changed, shown, [this, shown] {
        if (settings->warehouseId() >= DolibarrSyncService::kFirstTempId && shown->isVisible())
            shown->reject();
    });
    const int beforeCreation = changes;
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    EXPECT_TRUE(toldOnce(beforeCreation)) << "creation";
    QObject::disconnect(closing);
    EXPECT_FALSE(dialog->isVisible());
    // The creation is left to finish before TearDown destroys the dialog.
    KAVRI_WAIT_TRUE(!dialog->isCreating(), 10000);
}

// A pull whose ERP answers after the dialog has gone still hands the ERP's list to the settings.
TEST_F(WarehouseDialogTest, APullEndingAfterTheDialogHasGoneStillUpdatesTheSettingsList)
{
    FakeErpServer server;
    const QString url = QStringLiteral("http://erp.lan/acme");
    const QString api = QStringLiteral("/acme/api/index.php");
    // The proxy sends the requests to the fake server, and the resolver answers for a host name
    // that no DNS knows.
    erp->http().setProxy(server.proxy());
    erp->http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
    ErpLinkSettings link;
    link.dolibarrUrl = url;
    link.apiKey = QStringLiteral("k-secret");
    link.allowLanHttp = true;
    erp->setLinkSettings(link);
    erp->setForceOffline(false);
    server.routes[api + QStringLiteral("/status")] = {200, "{}", {}};
    const QByteArray listed = R"([{"id":"6","label":"Entrepôt ERP","statut":"1"},{"id":"8","label":"Dépôt Nord","statut":"1"}])";
    // Both forms of the request are answered and held, so the test does not depend on which one
    // the pull sends.
    for (const QString& path : {QStringLiteral("/warehouses?limit=100&page=0"), QStringLiteral("/warehouses?limit=100")}) {
        server.routes[api + path] = {200, listed, {}};
        server.held << api + path;
    }
    putWarehouse(1, QStringLiteral("Dépôt Central"), QStringLiteral("Casablanca"));
    openDialog();
    ASSERT_EQ(settings->availableWarehouses().size(), 1u);

    QTest::mouseClick(dialog->syncButton(), Qt::LeftButton);
    // The request must have reached the server before the dialog goes; only then does the answer
    // arrive with no dialog left.
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.heldCount() == 1; }, 10000));
    dialog.reset();
    server.releaseHeld();
    KAVRI_WAIT_EQ(changes, 1, 10000);
    const std::vector<DolibarrWarehouse> cached = settings->availableWarehouses();
    // The two ERP warehouses replace the single local one instead of being added to it. Unlike a
    // pull without an ERP, this one counts as a change.
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached.front().label.toStdString(), "Entrepôt ERP");
    // The server is local to this test and dies before TearDown, so the ERP service has to stop
    // and be idle while the server still exists.
    erp->setForceOffline(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return erp->isIdle(); }, 30000));
}
