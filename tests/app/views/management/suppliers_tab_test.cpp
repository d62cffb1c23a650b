/*
 * Tests the suppliers tab: the filter and card text on plain data first, then the whole tab on a
 * local database with an offline ERP. Creating, editing and deleting open modal dialogs, and the
 * call that opens one returns after it closes. So whenModal() gets its handler before the click,
 * and the handler has to work the dialog to its end and copy out what is checked later. Stored
 * changes reach the list through a reload, which the tests wait for. The last two tests use
 * triggers to make the database refuse writes and check what the user is told.
 */
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/sync_queue_store.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/management_context.h"
#include "views/management/supplier_form_dialog.h"
#include "views/management/suppliers_tab.h"
#include "views/management/suppliers_tab_delegate.h"
#include "views/management/suppliers_tab_edit_dialog.h"
#include "views/management/suppliers_tab_model.h"

namespace {

using Action = SuppliersTabDelegate::Action;

// Goes through fromMap(), so extra fields use the map's key names, such as code_fournisseur.
// insert() replaces an existing key, so the extra map could also override id or name.
Supplier supplier(qint64 id, const QString& name, QVariantMap more = {})
{
    QVariantMap map{{"id", id}, {"name", name}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return Supplier::fromMap(map);
}

TEST(SuppliersTabModelTest, FilterAndCardLine)
{
    // The third supplier has just an id and a name, which gives the card its fallback line and
    // lets the id be searched without another field matching.
    const QList<Supplier> suppliers{
        supplier(3, QStringLiteral("Atlas Distribution"), {{"code_fournisseur", "FRN-001"}, {"ice", "001525486000078"}, {"town", "Casablanca"},
                                                           {"phone", "0522 40 50 60"}, {"email", "ventes@atlas-distrib.ma"}, {"address", "12 rue Allal"}}),
        supplier(5, QStringLiteral("Sud Pièces"), {{"town", "Agadir"}, {"phone", "0528 11 22 33"}}),
        supplier(900000012, QStringLiteral("Bureau Plus")),
    };
    struct Case {
        const char* what;
        QString filter;
        QList<qint64> ids;
    };
    // Name, code, ICE, town and phone are searched, as substrings and without regard to case;
    // e-mail, address and id are not. The filter is not trimmed: "atlas " still matches because a
    // blank follows Atlas in the name, while "plus " fails because Plus ends its name.
    const QList<Case> cases{
        {"empty lets all through", QString(), {3, 5, 900000012}},
        {"any case", QStringLiteral("SUD"), {5}},
        {"by code", QStringLiteral("frn-0"), {3}},
        {"by ICE", QStringLiteral("15254"), {3}},
        {"by town", QStringLiteral("agad"), {5}},
        {"digits find the phone too", QStringLiteral("0528"), {5}},
        {"not the e-mail", QStringLiteral("ventes@"), {}},
        {"not the address", QStringLiteral("allal"), {}},
        {"not the id", QStringLiteral("900000012"), {}},
        {"a trailing blank must match", QStringLiteral("atlas "), {3}},
        {"a trailing blank that nothing has", QStringLiteral("plus "), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<qint64> ids;
        for (const Supplier& s : SuppliersTabListModel::filtered(suppliers, c.filter))
            ids << s.id;
        EXPECT_EQ(ids, c.ids);
    }
    // The parts come in a fixed order, and the line leaves out the code and the address.
    EXPECT_EQ(SuppliersTabListModel::detailsOf(suppliers.at(0)),
              QStringLiteral("ICE : 001525486000078  •  Casablanca  •  Tél : 0522 40 50 60  •  ventes@atlas-distrib.ma"));
    EXPECT_EQ(SuppliersTabListModel::detailsOf(suppliers.at(2)), QStringLiteral("Fournisseur référencé"));
    Supplier blanks = supplier(8, QStringLiteral("Blancs"));
    // Set after building, so the blank strings are present values when the model sees them. They
    // must look like absent ones: no empty phone part on the card and an empty code role.
    blanks.phone = QStringLiteral("   ");
    blanks.code_fournisseur = QStringLiteral("  ");
    EXPECT_EQ(SuppliersTabListModel::detailsOf(blanks), QStringLiteral("Fournisseur référencé"));
    SuppliersTabListModel model;
    model.setSuppliers({blanks});
    EXPECT_EQ(model.index(0).data(SuppliersTabListModel::CodeRole).toString(), QString());
}

class SuppliersTabTest : public ManagementTabTest<SuppliersTab> {
protected:
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        // Without an ERP a save is finished locally: a new supplier gets a temporary id, and
        // changes stay in the queue, where the tests count them.
        useOfflineErp();
    }

    void putSuppliers()
    {
        // Id 900000012 lies in the range of temporary ids, from 900000000 up, so it stands for a
        // supplier the ERP does not know yet. The deletion test depends on this difference from id
        // 5.
        db().people().upsertSuppliers(
            {supplier(3, QStringLiteral("Atlas Distribution"), {{"code_fournisseur", "FRN-001"}, {"ice", "001525486000078"}, {"town", "Casablanca"},
                                                                {"phone", "0522 40 50 60"}, {"email", "ventes@atlas-distrib.ma"}, {"address", "12 rue Allal"}}),
             supplier(5, QStringLiteral("Sud Pièces et Accessoires Automobiles du Souss Massa"), {{"town", "Agadir"}, {"phone", "0528 11 22 33"}}),
             supplier(900000012, QStringLiteral("Bureau Plus"))});
        db().catalog().upsertProducts({product(70, QStringLiteral("Filtre à huile"), 45, 10)});
        // The link is written straight into the row, so the product has to be stored first. The
        // deletion test relies on it to see that a product keeps its supplier's id and name.
        db().writer()->execute(QStringLiteral("UPDATE products SET supplier_id = 5, supplier_name = ? WHERE id = 70"),
                               {QStringLiteral("Sud Pièces et Accessoires Automobiles du Souss Massa")});
    }

    // Rows are looked up by id, so the tests do not depend on the list's order. -1 means that the
    // model does not hold the supplier now: deleted, filtered out or not loaded yet.
    int rowOf(qint64 id) const
    {
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            if (tab->model()->supplierAt(row).id == id)
                return row;
        return -1;
    }

    // Clicks a button on a supplier's card. The buttons belong to the delegate and are no widgets,
    // so their place is computed from the row's rectangle and the click goes to the list's
    // viewport. actionRects() gives edit first, then remove. Call whenModal() beforehand, because
    // the dialog runs inside this call.
    void tap(qint64 id, Action action)
    {
        const QModelIndex index = tab->model()->index(rowOf(id));
        // An unknown id gives row -1 and so an invalid index. ASSERT then leaves tap() but not the
        // calling test.
        ASSERT_TRUE(index.isValid());
        const QRect rect = tab->list()->visualRect(index);
        const QList<QRect> buttons = static_cast<SuppliersTabDelegate*>(tab->list()->itemDelegate())->actionRects(rect);
        QTest::mouseClick(tab->list()->viewport(), Qt::LeftButton, {}, buttons.at(action == Action::edit ? 0 : 1).center());
    }

    QList<QVariantMap> queued() { return db().syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("supplier")); }
    // The spy must be created before the action that starts the reload. A reload that has already
    // ended is caught by the count, which wait() alone would miss.
    bool waitForReload(QSignalSpy& finished) { return finished.count() > 0 || finished.wait(10000); }
};

TEST_F(SuppliersTabTest, WithoutSuppliersTheTabInvitesToCreateTheFirst)
{
    open(1100, 700);
    EXPECT_EQ(tab->countText(), QStringLiteral("0 fournisseur(s)"));
    EXPECT_TRUE(tab->isEmptyShown());
    EXPECT_TRUE(tab->findChild<QPushButton*>(QStringLiteral("suppliersTabCreateFirst"))->isVisible());
    picture(window.get(), QStringLiteral("suppliers_tab_empty"));

    // The first supplier, from the empty view's button: blanks are refused under the name, then
    // the name is stored trimmed under a temporary id (no ERP), letters in the ICE as typed.
    QString refusal;
    // -1 cannot be a count, so the check for 0 below also fails if the dialog never opened.
    int createdBefore = -1;
    whenModal<CreateSupplierDialog>([&](CreateSupplierDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("supplierFormName"))->setText(QStringLiteral("   "));
        // This save is refused at once, so the error and the supplier count can be read without
        // waiting. The second save ends later and is waited for through saveFinished.
        d->findChild<QPushButton*>(QStringLiteral("supplierFormSave"))->click();
        refusal = d->nameErrorText();
        createdBefore = int(db().people().getSuppliers().size());
        picture(d, QStringLiteral("supplier_form_refused"));
        d->findChild<QLineEdit*>(QStringLiteral("supplierFormName"))->setText(QStringLiteral("  Maroc Bureau Équipement  "));
        d->findChild<QLineEdit*>(QStringLiteral("supplierFormIce"))->setText(QStringLiteral("ICE-abc"));
        d->findChild<QLineEdit*>(QStringLiteral("supplierFormPhone"))->setText(QStringLiteral("   "));
        QSignalSpy done(d, &CreateSupplierDialog::saveFinished);
        d->findChild<QPushButton*>(QStringLiteral("supplierFormSave"))->click();
        EXPECT_TRUE(done.count() > 0 || done.wait(10000));
    });
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    tab->findChild<QPushButton*>(QStringLiteral("suppliersTabCreateFirst"))->click();
    EXPECT_EQ(refusal, QStringLiteral("Le nom est obligatoire"));
    EXPECT_EQ(createdBefore, 0);
    const QList<Supplier> stored = db().people().getSuppliers();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().name, QStringLiteral("Maroc Bureau Équipement"));
    EXPECT_GE(stored.first().id, 900000000);
    EXPECT_EQ(stored.first().ice, QStringLiteral("ICE-abc"));
    EXPECT_FALSE(stored.first().phone.has_value());
    EXPECT_EQ(notice(), QStringLiteral("Fournisseur \"Maroc Bureau Équipement\" créé avec succès !"));
    ASSERT_TRUE(waitForReload(finished));
    EXPECT_EQ(tab->countText(), QStringLiteral("1 fournisseur(s)"));
    EXPECT_FALSE(tab->isEmptyShown());
}

TEST_F(SuppliersTabTest, ListsTheSuppliersAndFollowsTheFilter)
{
    putSuppliers();
    open();
    ASSERT_EQ(tab->model()->rowCount(), 3);
    EXPECT_EQ(tab->countText(), QStringLiteral("3 fournisseur(s)"));
    EXPECT_EQ(tab->model()->index(rowOf(900000012)).data(SuppliersTabListModel::IdRole).toLongLong(), 900000012);
    picture(window.get(), QStringLiteral("suppliers_tab_wide"));
    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("suppliersTabSearch"));
    QTest::keyClicks(search, QStringLiteral("0528"));
    EXPECT_EQ(tab->countText(), QStringLiteral("1 fournisseur(s)"));
    search->setText(QStringLiteral("ventes@"));
    EXPECT_TRUE(tab->isEmptyShown());
    EXPECT_EQ(tab->countText(), QStringLiteral("0 fournisseur(s)"));
    search->clear();
    window->resize(480, 760);
    tab->resize(480, 760);
    TestSupport::settleLayouts();
    picture(window.get(), QStringLiteral("suppliers_tab_narrow"));
}

TEST_F(SuppliersTabTest, EditingRefusesABlankNameAndStoresClearedFieldsAsNone)
{
    putSuppliers();
    open();
    QStringList errors;
    whenModal<SuppliersTabEditDialog>([&](SuppliersTabEditDialog* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("supplierEditName"));
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("supplierEditCode"))->text(), QStringLiteral("FRN-001"));
        name->setText(QStringLiteral("  "));
        d->findChild<QPushButton*>(QStringLiteral("supplierEditSave"))->click();
        errors << d->errorText();
        picture(d, QStringLiteral("suppliers_tab_editor_error"));
        // One typed character is enough to take the error away, so the list of errors ends up as
        // the message followed by an empty string.
        QTest::keyClick(name, Qt::Key_B);
        errors << d->errorText();
        name->setText(QStringLiteral(" Atlas Distribution Maroc "));
        // Five optional fields are blanked and the ICE is not touched, so the checks below can
        // tell a cleared field from a kept one.
        for (const char* cleared : {"supplierEditCode", "supplierEditPhone", "supplierEditEmail", "supplierEditAddress", "supplierEditTown"})
            d->findChild<QLineEdit*>(QString::fromLatin1(cleared))->setText(QStringLiteral("  "));
        d->findChild<QPushButton*>(QStringLiteral("supplierEditSave"))->click();
    });
    tap(3, Action::edit);
    EXPECT_EQ(errors, (QStringList{QStringLiteral("Veuillez saisir le nom du fournisseur."), QString()}));
    std::optional<Supplier> stored;
    for (const Supplier& s : db().people().getSuppliers())
        if (s.id == 3)
            stored = s;
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->name, QStringLiteral("Atlas Distribution Maroc"));
    EXPECT_EQ(stored->ice, QStringLiteral("001525486000078"));
    for (const std::optional<QString>* none : {&stored->code_fournisseur, &stored->phone, &stored->email, &stored->address, &stored->town})
        EXPECT_FALSE(none->has_value());
    ASSERT_FALSE(queued().isEmpty());
    EXPECT_EQ(queued().last().value(QStringLiteral("action")).toString(), QStringLiteral("update"));
    EXPECT_EQ(notice(), QStringLiteral("Fournisseur mis à jour et synchronisé."));
    // The list's own reload shows it; one already running when the dialog opened may end
    // first, with the name as it was.
    KAVRI_WAIT_TRUE(rowOf(3) >= 0 && tab->model()->supplierAt(rowOf(3)).name == QStringLiteral("Atlas Distribution Maroc"), 10000);

    // "Annuler" writes nothing.
    const int before = int(queued().size());
    whenModal<SuppliersTabEditDialog>([](SuppliersTabEditDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("supplierEditName"))->setText(QStringLiteral("Autre"));
        d->findChild<QPushButton*>(QStringLiteral("supplierEditCancel"))->click();
    });
    tap(3, Action::edit);
    EXPECT_EQ(int(queued().size()), before);
}

TEST_F(SuppliersTabTest, DeletingAsksFirstAndLeavesTheProductsAsTheyAre)
{
    putSuppliers();
    open();
    struct Case {
        qint64 id;
        QString name;
        // How many items the deletion adds to the sync queue: none for the temporary id, one for
        // id 5, which the ERP has to be told about.
        int queued;
    };
    for (const Case& c : {Case{900000012, QStringLiteral("Bureau Plus"), 0},
                          Case{5, QStringLiteral("Sud Pièces et Accessoires Automobiles du Souss Massa"), 1}}) {
        SCOPED_TRACE(c.id);
        const int before = int(queued().size());
        QString title;
        QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
        // The confirmation is the same dialog type the customers tab uses, so its title is checked
        // to be the one for suppliers.
        whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
            title = d->options().title;
            d->findChild<QPushButton*>(QStringLiteral("managementDeleteConfirm"))->click();
        });
        tap(c.id, Action::remove);
        EXPECT_EQ(title, QStringLiteral("Supprimer le fournisseur ?"));
        EXPECT_EQ(notice(), QStringLiteral("Fournisseur \"") + c.name + QStringLiteral("\" supprimé."));
        ASSERT_TRUE(waitForReload(finished));
        EXPECT_EQ(rowOf(c.id), -1);
        EXPECT_EQ(int(queued().size()), before + c.queued);
    }
    const QList<QVariantMap> kept = db().writer()->query(QStringLiteral("SELECT supplier_id, supplier_name FROM products WHERE id = 70"));
    ASSERT_EQ(kept.size(), 1);
    // Still 5 and still the old name, though that supplier is gone: deleting one does not rewrite
    // the products that point to it.
    EXPECT_EQ(kept.first().value("supplier_id").toLongLong(), 5);
    EXPECT_EQ(kept.first().value("supplier_name").toString(), QStringLiteral("Sud Pièces et Accessoires Automobiles du Souss Massa"));
}

} // namespace

// An edit or a deletion the file cannot write (a full disk) is told in French; the database's
// own words go to the log only, and the supplier stays as it was.
TEST_F(SuppliersTabTest, AWriteTheFileRefusesIsToldInFrench)
{
    putSuppliers();
    open();
    // The triggers come after the suppliers are stored and the tab is open, so they hit the writes
    // under test and not the preparation. RAISE(ABORT) makes SQLite fail the statement with the
    // given text and undo its changes, which stands in for a full disk.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER full_disk_edit BEFORE UPDATE ON suppliers "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    db().writer()->execute(QStringLiteral("CREATE TRIGGER full_disk_delete BEFORE DELETE ON suppliers "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    QString error;
    whenModal<SuppliersTabEditDialog>([&error](SuppliersTabEditDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("supplierEditName"))->setText(QStringLiteral("Atlas Maroc"));
        d->findChild<QPushButton*>(QStringLiteral("supplierEditSave"))->click();
        // Read before Cancel, while the dialog still exists. A refused save leaves the dialog
        // open, so without Cancel tap() would not return.
        error = d->errorText();
        d->findChild<QPushButton*>(QStringLiteral("supplierEditCancel"))->click();
    });
    tap(3, Action::edit);
    EXPECT_EQ(error.toStdString(), "Enregistrement impossible : la base de données n'a pas pu enregistrer le fournisseur. Réessayez.");

    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->findChild<QPushButton*>(QStringLiteral("managementDeleteConfirm"))->click(); });
    tap(3, Action::remove);
    EXPECT_EQ(notice().toStdString(), "Suppression impossible : la base de données n'a pas pu supprimer le fournisseur. Réessayez.");
    EXPECT_EQ(db().people().getSuppliers().size(), 3);
    // A change that was not stored must not be queued either, or the ERP would be sent something
    // this database does not have.
    EXPECT_TRUE(queued().isEmpty());
}

// A new supplier the file cannot take is told in French on the form, which keeps its values.
TEST_F(SuppliersTabTest, ACreationTheFileRefusesIsToldInFrench)
{
    open();
    db().writer()->execute(QStringLiteral("CREATE TRIGGER full_disk_create BEFORE INSERT ON suppliers "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    QString said;
    QString kept;
    whenModal<CreateSupplierDialog>([&](CreateSupplierDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("supplierFormName"))->setText(QStringLiteral("Maroc Bureau"));
        QSignalSpy done(d, &CreateSupplierDialog::saveFinished);
        d->findChild<QPushButton*>(QStringLiteral("supplierFormSave"))->click();
        // saveFinished is expected after a failed save too, so the notice is read once the attempt
        // is over.
        EXPECT_TRUE(done.count() > 0 || done.wait(10000));
        // The notice sits on the form, so it is read before reject(). That call is needed because
        // a failed save does not close the form, and the click that opened it would not return.
        said = CartViews::currentNoticeText(d);
        kept = d->findChild<QLineEdit*>(QStringLiteral("supplierFormName"))->text();
        d->reject();
    });
    tab->findChild<QPushButton*>(QStringLiteral("suppliersTabNew"))->click();
    EXPECT_EQ(said.toStdString(), "Erreur création fournisseur : la base de données n'a pas pu enregistrer le fournisseur. Réessayez.");
    EXPECT_EQ(kept, QStringLiteral("Maroc Bureau"));
    EXPECT_TRUE(db().people().getSuppliers().isEmpty());
}
