/*
 * Exercises the management tab that lists customers, from the rows behind it to the dialogs it
 * opens. The first test feeds the list model customers and sales figures held in memory. The rest
 * fill a database with putBook(), open the tab on it and act as the staff would, mostly through
 * tap(), which clicks a card or one of its buttons. A dialog is driven by a handler given to
 * whenModal() before the tap, because the checks after the tap expect the dialog to be finished.
 * Changes reach the list through a reload, which tests wait for before reading rows again.
 */
#include "test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

#include "management_tab_fixture.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/database/sync_queue_store.h"
#include "views/management/customer_statement_dialog.h"
#include "views/management/customers_tab.h"
#include "views/management/customers_tab_delegate.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/customers_tab_edit_dialog.h"
#include "views/management/customers_tab_model.h"
#include "views/management/management_context.h"
#include "views/widgets/customer_dialog.h"

namespace {

using Action = CustomersTabDelegate::Action;

// Builds the customer from column-named keys, as a private person unless told otherwise. A key
// given in the extra map replaces the default, so is_particulier set to 0 makes a company.
Customer person(qint64 id, const QString& name, QVariantMap more = {})
{
    QVariantMap map{{"id", id}, {"name", name}, {"is_particulier", 1}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return Customer::fromMap(map);
}

TEST(CustomersTabModelTest, FilterFiguresAndCardLine)
{
    const QList<Customer> customers{
        person(1, QStringLiteral("Client comptoir")),
        person(41, QStringLiteral("Atlas Pièces"), {{"is_particulier", 0}, {"ice", "001525486000078"}, {"phone", " 0522 44 55 66 "},
                                                     {"town", "Casablanca"}, {"outstanding_balance", 120.0}}),
        person(42, QStringLiteral("Samir Benali"), {{"phone", "0661 22 33 44"}, {"town", "Rabat"}, {"outstanding_balance", 80.0}}),
        person(43, QStringLiteral("Nadia El Fassi"), {{"outstanding_balance", 0.01}})};
    QHash<qint64, QVariantMap> financials;
    financials.insert(41, {{"sales_count", 3}, {"net_ttc", 1500.5}, {"credit_balance", 300.0}});
    financials.insert(42, {{"sales_count", 1}, {"net_ttc", 99.0}}); // no credit_balance: the stored balance counts
    // 43 has no record at all.

    struct Case {
        const char* what;
        QString filter;
        QList<qint64> ids;
    };
    // The filter is looked for as typed inside each field. " benali" matches because a blank
    // stands before it in Samir Benali, while nothing comes before Atlas. "ice 0015" fails
    // although the card prints ICE in front of the number, as the search goes over the stored
    // values and not the card text.
    const QList<Case> cases{
        {"empty keeps the loaded order", QString(), {1, 41, 42, 43}},
        {"any case, in the name", QStringLiteral("ATLAS"), {41}},
        {"by raw ICE", QStringLiteral("0015254"), {41}},
        {"the card's ICE prefix is not searched", QStringLiteral("ice 0015"), {}},
        {"by phone", QStringLiteral("0661"), {42}},
        {"by town", QStringLiteral("rab"), {42}},
        {"a leading blank is kept", QStringLiteral(" benali"), {42}},
        {"a leading blank that nothing has", QStringLiteral(" atlas"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<qint64> ids;
        for (const CustomersTabRow& row : CustomersTabListModel::rowsFor(customers, financials, c.filter))
            ids << row.customer.id;
        EXPECT_EQ(ids, c.ids);
    }

    CustomersTabListModel model;
    model.setRows(CustomersTabListModel::rowsFor(customers, financials, QString()));
    // The computed balance wins when the record has one, 300 over the stored 120; customer 42's
    // record has none, so his stored 80 is used.
    EXPECT_DOUBLE_EQ(model.rowAt(1).creditBalance, 300);
    EXPECT_DOUBLE_EQ(model.rowAt(2).creditBalance, 80);
    EXPECT_EQ(model.rowAt(3).salesCount, 0);
    EXPECT_DOUBLE_EQ(model.rowAt(3).netTtc, 0);
    EXPECT_DOUBLE_EQ(model.rowAt(3).creditBalance, 0.01);
    // 1500.5 + 99 = 1599.5, and 300 + 80 + 0.01 = 380.01; the counter customer adds nothing to
    // either.
    EXPECT_DOUBLE_EQ(model.revenueTotal(), 1599.5);
    EXPECT_DOUBLE_EQ(model.creditTotal(), 380.01);
    // The phone is stored with blanks around it and comes out trimmed. Fields that are empty drop
    // out together with their separator, so row 3 shows its sales count alone.
    EXPECT_EQ(model.index(1).data(CustomersTabListModel::DetailsRole).toString(),
              QStringLiteral("0522 44 55 66  •  ICE 001525486000078  •  Casablanca  •  3 achat(s)"));
    EXPECT_EQ(model.index(3).data(CustomersTabListModel::DetailsRole).toString(), QStringLiteral("0 achat(s)"));
    EXPECT_EQ(model.index(1).data(CustomersTabListModel::TypeBadgeRole).toString(), QStringLiteral("B2B"));
    EXPECT_EQ(model.index(2).data(CustomersTabListModel::TypeBadgeRole).toString(), QStringLiteral("Particulier"));

    // The credit line turns to what is owed only above 0.01.
    EXPECT_EQ(CustomersTabDelegate::creditLine(0.01), QStringLiteral("Crédit : 0,00 DH"));
    EXPECT_EQ(CustomersTabDelegate::creditLine(0.02), QStringLiteral("Dû : 0,02 DH"));
    EXPECT_EQ(CustomersTabDelegate::creditLine(-5), QStringLiteral("Crédit : 0,00 DH"));

    // A reload that changed one balance repaints that card only; the others keep their rows.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The spies were attached after the first setRows(), so they count this reload alone. Going
    // from 300 to 10 alters row 1 and no other, hence one dataChanged and neither a reset nor a
    // removal.
    financials[41].insert("credit_balance", 10.0);
    model.setRows(CustomersTabListModel::rowsFor(customers, financials, QString()));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
}

// Tests fill the database before open() so that the first load already shows the book. rowOf() and
// tap() read the tab's model, so they need an open tab and work on what the filter leaves in view.
class CustomersTabTest : public ManagementTabTest<CustomersTab> {
protected:
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        useOfflineErp();
    }

    void put(const QList<Customer>& customers) { db().people().upsertCustomers(customers); }

    // Any credit makes it a credit sale with the remainder in cash: 1200 with 150 on credit
    // records 1050 in cash.
    void sell(qint64 customerId, const QString& name, const QString& ref, double total, double credit)
    {
        SaleOrder s;
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.totalTtc = total;
        s.totalHt = total / 1.2;
        s.totalVat = total - s.totalHt;
        s.paymentMethod = credit > 0 ? PaymentMethodType::credit : PaymentMethodType::cash;
        s.creditAmount = credit;
        s.cashAmount = total - credit;
        s.customerId = customerId;
        s.customerName = name;
        s.createdAt = QDateTime::currentDateTime();
        s.items = {CartItem(product(7, QStringLiteral("Filtre à huile"), total, 10), 1)};
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    // The counter customer, a company with sales on credit (the sale raises its stored balance),
    // a private person and a customer under a temporary id, as a shop's book holds them.
    void putBook()
    {
        // Customer 41 carries an e-mail, a credit limit, loyalty points and a wholesale mark that
        // the editing test expects to find untouched. The sales come to 1200 + 300 + 89.9 =
        // 1589.9, with 150 on credit.
        put({person(1, QStringLiteral("Client comptoir")),
             person(41, QStringLiteral("Atlas Pièces Auto SARL"),
                    {{"is_particulier", 0}, {"ice", "001525486000078"}, {"phone", "0522 44 55 66"}, {"town", "Casablanca"},
                     {"email", "compta@atlas.ma"}, {"credit_limit", 5000.0}, {"loyalty_points", 12.5},
                     {"is_wholesale", 1}}),
             person(42, QStringLiteral("Samir Benali"), {{"phone", "0661 22 33 44"}, {"town", "Rabat"}}),
             person(900000007, QStringLiteral("Youssef Amrani"), {{"town", "Fès"}})});
        sell(41, QStringLiteral("Atlas Pièces Auto SARL"), QStringLiteral("T-1"), 1200, 150);
        sell(41, QStringLiteral("Atlas Pièces Auto SARL"), QStringLiteral("T-2"), 300, 0);
        sell(42, QStringLiteral("Samir Benali"), QStringLiteral("T-3"), 89.9, 0);
    }

    // Gives -1 for a customer who is not in the list, whether deleted, filtered out or not loaded
    // yet.
    int rowOf(qint64 id) const
    {
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            if (tab->model()->rowAt(row).customer.id == id)
                return row;
        return -1;
    }

    // A tap on the action of the card of `id`, or on the card itself.
    void tap(qint64 id, Action action)
    {
        // A customer who is not listed gives row -1 and so an invalid index, and the ASSERT leaves
        // before any click. That ends tap() but not the test that called it.
        const QModelIndex index = tab->model()->index(rowOf(id));
        ASSERT_TRUE(index.isValid());
        // Scrolling comes before the rectangle is read, since the rectangle is relative to the
        // viewport and moves with it; a card out of view could not be clicked.
        tab->list()->scrollTo(index);
        const QRect rect = tab->list()->visualRect(index);
        auto* delegate = static_cast<CustomersTabDelegate*>(tab->list()->itemDelegate());
        QPoint point(rect.left() + 40, rect.top() + 30);
        // The rectangles come in the same order as the list of actions below. The counter customer
        // is passed as protected and has two of them, so edit and remove must not be asked for id
        // 1: at() would go past the end.
        const QList<QRect> buttons = delegate->actionRects(rect, id == 1);
        const QList<Action> order{Action::statement, Action::preview, Action::edit, Action::remove};
        if (action != Action::card)
            point = buttons.at(order.indexOf(action)).center();
        QTest::mouseClick(tab->list()->viewport(), Qt::LeftButton, {}, point);
    }

    // The count is looked at first because the reload may have ended during the tap itself; wait()
    // only notices a signal that comes after it is called.
    bool waitForReload(QSignalSpy& finished) { return finished.count() > 0 || finished.wait(10000); }
};

TEST_F(CustomersTabTest, ShowsTheBookWithTheSummaryFiguresAndFollowsTheFilter)
{
    putBook();
    open();
    EXPECT_TRUE(tab->isWideLayout());
    ASSERT_EQ(tab->model()->rowCount(), 4);
    const CustomersTabRow atlas = tab->model()->rowAt(rowOf(41));
    EXPECT_EQ(atlas.salesCount, 2);
    EXPECT_DOUBLE_EQ(atlas.netTtc, 1500);
    EXPECT_DOUBLE_EQ(atlas.creditBalance, 150);
    EXPECT_EQ(tab->revenueTotalText(), QStringLiteral("CA Clients : 1 589,90 DH"));
    EXPECT_EQ(tab->creditTotalText(), QStringLiteral("Encours Crédit : 150,00 DH"));
    EXPECT_TRUE(tab->findChild<QLabel*>(QStringLiteral("customersTabCredit"))->property("alert").toBool());
    EXPECT_EQ(tab->countText(), QStringLiteral("4 client(s)"));
    picture(window.get(), QStringLiteral("customers_tab_wide"));

    // Typed in the search field: the totals and the count follow what is shown.
    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("customersTabSearch"));
    QTest::keyClicks(search, QStringLiteral("rabat"));
    EXPECT_EQ(tab->countText(), QStringLiteral("1 client(s)"));
    EXPECT_EQ(tab->revenueTotalText(), QStringLiteral("CA Clients : 89,90 DH"));
    EXPECT_EQ(tab->creditTotalText(), QStringLiteral("Encours Crédit : 0,00 DH"));
    EXPECT_FALSE(tab->findChild<QLabel*>(QStringLiteral("customersTabCredit"))->property("alert").toBool());

    search->setText(QStringLiteral("introuvable"));
    EXPECT_TRUE(tab->isEmptyShown());
    EXPECT_EQ(tab->countText(), QStringLiteral("0 client(s)"));
    EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("customersTabEmpty"))->text(), QStringLiteral("Aucun client trouvé."));

    // The search survives a reload, which brings what was written meanwhile.
    search->setText(QStringLiteral("a"));
    // Karima is written while the tab is open, so the reload has to bring her in; her name also
    // has to match the filter still in place.
    put({person(43, QStringLiteral("Karima Alaoui"))});
    load();
    EXPECT_EQ(tab->filterText(), QStringLiteral("a"));
    EXPECT_NE(rowOf(43), -1);
}

TEST_F(CustomersTabTest, NarrowWindowsPutTheFiguresUnderTheSearch)
{
    putBook();
    open(900, 700);
    EXPECT_FALSE(tab->isWideLayout());
    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("customersTabSearch"));
    auto* credit = tab->findChild<QLabel*>(QStringLiteral("customersTabCredit"));
    // Both tops are mapped to the tab so that they can be compared. The label must begin at or
    // below the search field's lower edge, which means it sits on a row beneath it and not beside
    // it.
    EXPECT_GT(credit->mapTo(tab, QPoint()).y(), search->mapTo(tab, QPoint()).y() + search->height() - 1);
    picture(window.get(), QStringLiteral("customers_tab_narrow"));
    window->resize(480, 760);
    tab->resize(480, 760);
    TestSupport::settleLayouts();
    picture(window.get(), QStringLiteral("customers_tab_phone"));
}

TEST_F(CustomersTabTest, TheCounterAndTheErpDefaultCustomerCannotBeDeleted)
{
    putBook();
    save([](SettingsUpdate& u) { u.dolibarrDefaultClientId = 42; });
    open();
    auto* delegate = static_cast<CustomersTabDelegate*>(tab->list()->itemDelegate());
    EXPECT_EQ(delegate->actionRects(QRect(0, 0, 1200, delegate->rowHeight()), true).size(), 2);
    EXPECT_TRUE(tab->model()->index(rowOf(1)).data(CustomersTabListModel::ProtectedRowRole).toBool());
    EXPECT_FALSE(tab->model()->index(rowOf(42)).data(CustomersTabListModel::ProtectedRowRole).toBool());

    // The ERP default client keeps its buttons, but its deletion is refused before any question.
    bool asked = false;
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog*) {}, &asked);
    tap(42, Action::remove);
    EXPECT_EQ(notice(), QStringLiteral("Impossible de supprimer le client comptoir par défaut."));
    // Pending events are run before the flag is read, so a dialog opened a little later would
    // still be noticed.
    TestSupport::flushPostedEvents();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(db().people().getCustomerById(42).has_value());
    // Both refusals use the same text, so the first notice is removed; otherwise it could pass for
    // the second.
    CartViews::hideNotice(window.get());
    // Called directly because the counter customer's card has no delete button to tap.
    tab->confirmDeleteCustomer(tab->model()->rowAt(rowOf(1)).customer);
    EXPECT_EQ(notice(), QStringLiteral("Impossible de supprimer le client comptoir par défaut."));
    EXPECT_TRUE(db().people().getCustomerById(1).has_value());
}

TEST_F(CustomersTabTest, DeletingAsksFirstAndQueuesOnlyErpCustomers)
{
    putBook();
    open();
    const int queuedBefore = db().syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("customer")).size();

    // "Annuler" keeps the customer.
    QString message;
    whenModal<CustomersTabDeleteDialog>([&](CustomersTabDeleteDialog* d) {
        message = d->findChild<QLabel*>(QStringLiteral("managementDeleteMessage"))->text();
        d->findChild<QPushButton*>(QStringLiteral("managementDeleteCancel"))->click();
    });
    tap(42, Action::remove);
    EXPECT_EQ(message, QStringLiteral("Voulez-vous vraiment supprimer \"Samir Benali\" ? Cette action sera également synchronisée avec Kavri ERP."));
    EXPECT_TRUE(db().people().getCustomerById(42).has_value());

    struct Case {
        qint64 id;
        QString name;
        int queued;
    };
    // The order matters because both cases compare with the same starting count. The temporary id
    // is not an ERP customer, so its deletion adds 0; then customer 42 adds 1. The other way
    // round, the temporary customer would find 1 where 0 is expected.
    for (const Case& c : {Case{900000007, QStringLiteral("Youssef Amrani"), 0}, Case{42, QStringLiteral("Samir Benali"), 1}}) {
        SCOPED_TRACE(c.id);
        QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
        whenModal<CustomersTabDeleteDialog>(
            [](CustomersTabDeleteDialog* d) { d->findChild<QPushButton*>(QStringLiteral("managementDeleteConfirm"))->click(); });
        tap(c.id, Action::remove);
        // The customer has left the database by the time the tap returns, whereas the list is
        // checked for it only after the reload.
        EXPECT_FALSE(db().people().getCustomerById(c.id).has_value());
        EXPECT_EQ(notice(), QStringLiteral("Client \"") + c.name + QStringLiteral("\" supprimé."));
        ASSERT_TRUE(waitForReload(finished));
        EXPECT_EQ(rowOf(c.id), -1);
        EXPECT_EQ(db().syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("customer")).size(), queuedBefore + c.queued);
    }
}

TEST_F(CustomersTabTest, EditingChecksTheNameAndKeepsTheMoneyFieldsAsStored)
{
    putBook();
    open();
    // A credit sale posted after the list was loaded: the edit must not take it back.
    db().writer()->execute(QStringLiteral("UPDATE customers SET outstanding_balance = 390 WHERE id = 41"));

    QStringList errors;
    whenModal<CustomersTabEditDialog>([&](CustomersTabEditDialog* d) {
        d->resize(560, 640);
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("customerEditName"));
        EXPECT_EQ(d->type(), 0);
        EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("customerEditIce"))->isVisible());
        picture(d, QStringLiteral("customers_tab_editor_company"));
        // A name of blanks counts as empty and the save is refused with a message. Typing one
        // character clears the message, which is why the second recorded text is empty.
        name->setText(QStringLiteral("   "));
        d->findChild<QPushButton*>(QStringLiteral("customerEditSave"))->click();
        errors << d->errorText();
        picture(d, QStringLiteral("customers_tab_editor_error"));
        QTest::keyClick(name, Qt::Key_A);
        errors << d->errorText();
        // The name is stored without the blanks around it, and a phone made of blanks alone is
        // stored as no phone at all.
        name->setText(QStringLiteral("  Atlas Pièces  "));
        d->findChild<QLineEdit*>(QStringLiteral("customerEditPhone"))->setText(QStringLiteral("   "));
        // Turning the company into a private person hides the ICE field and also clears the stored
        // ICE on saving.
        d->findChild<QPushButton*>(QStringLiteral("customerEditTypePerson"))->click();
        EXPECT_FALSE(d->findChild<QLineEdit*>(QStringLiteral("customerEditIce"))->isVisible());
        d->findChild<QPushButton*>(QStringLiteral("customerEditSave"))->click();
    });
    tap(41, Action::edit);
    EXPECT_EQ(errors, (QStringList{QStringLiteral("Veuillez saisir le nom ou la raison sociale du client."), QString()}));

    const std::optional<Customer> stored = db().people().getCustomerById(41);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->name, QStringLiteral("Atlas Pièces"));
    EXPECT_EQ(stored->isParticulier, 1);
    EXPECT_FALSE(stored->ice.has_value());
    EXPECT_FALSE(stored->phone.has_value());
    EXPECT_EQ(stored->email, QStringLiteral("compta@atlas.ma"));
    // The list was loaded with 150, the sum on credit in putBook(). Reading 390 here shows that
    // the edit did not write the older figure back.
    EXPECT_DOUBLE_EQ(stored->outstandingBalance, 390);
    EXPECT_DOUBLE_EQ(stored->creditLimit, 5000);
    EXPECT_DOUBLE_EQ(stored->loyaltyPoints, 12.5);
    EXPECT_TRUE(stored->isWholesale);
    bool queued = false;
    for (const QVariantMap& item : db().syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("customer")))
        queued = queued || item.value(QStringLiteral("action")).toString() == QLatin1String("update");
    EXPECT_TRUE(queued);
    EXPECT_EQ(notice(), QStringLiteral("Client mis à jour et synchronisé."));
    // The list's own reload shows it; one already running when the dialog opened may end
    // first, with the name as it was.
    KAVRI_WAIT_TRUE(rowOf(41) >= 0 && tab->model()->rowAt(rowOf(41)).customer.name == QStringLiteral("Atlas Pièces"), 10000);
}

TEST_F(CustomersTabTest, AnEditKeepsWhatTheErpChangedInTheFieldsLeftAsShown)
{
    putBook();
    open();
    // The ERP's pull corrects the company's ICE, town and e-mail after the list was read; the
    // back office then changes only the phone.
    db().writer()->execute(QStringLiteral("UPDATE customers SET ice = '002233445000019', town = 'Mohammedia', email = 'factures@atlas.ma' "
                                          "WHERE id = 41"));
    whenModal<CustomersTabEditDialog>([&](CustomersTabEditDialog* d) {
        // The form shows the ICE as the list read it, not the new one in the database. Saving must
        // therefore write back only what was changed in the form: the phone is taken from it,
        // while ICE, town and e-mail keep the database values.
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("customerEditIce"))->text(), QStringLiteral("001525486000078"));
        d->findChild<QLineEdit*>(QStringLiteral("customerEditPhone"))->setText(QStringLiteral("0522 99 88 77"));
        d->findChild<QPushButton*>(QStringLiteral("customerEditSave"))->click();
    });
    tap(41, Action::edit);
    std::optional<Customer> stored = db().people().getCustomerById(41);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->phone, QStringLiteral("0522 99 88 77"));
    EXPECT_EQ(stored->ice, QStringLiteral("002233445000019"));
    EXPECT_EQ(stored->town, QStringLiteral("Mohammedia"));
    EXPECT_EQ(stored->email, QStringLiteral("factures@atlas.ma"));
    EXPECT_EQ(stored->name, QStringLiteral("Atlas Pièces Auto SARL"));
    EXPECT_EQ(stored->isParticulier, 0);
    // Each update found replaces the one before, so the last in the queue's order is kept. Its
    // payload is JSON text, and it has to carry the merged values and not those the form showed.
    QVariantMap sent;
    for (const QVariantMap& item : db().syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("customer")))
        if (item.value(QStringLiteral("action")).toString() == QLatin1String("update"))
            sent = QJsonDocument::fromJson(item.value(QStringLiteral("payload")).toString().toUtf8()).object().toVariantMap();
    EXPECT_EQ(sent.value(QStringLiteral("ice")).toString(), QStringLiteral("002233445000019"));
    EXPECT_EQ(sent.value(QStringLiteral("town")).toString(), QStringLiteral("Mohammedia"));

    // What the staff did change wins over the ERP's, a field blanked is cleared, and a company
    // turned into a private person loses its ICE, whatever the ERP had put there.
    db().writer()->execute(QStringLiteral("UPDATE customers SET town = 'Casablanca' WHERE id = 42"));
    // Three values are in play for the town: Rabat in the list, Casablanca in the database and
    // Salé typed in. The typed one differs from what was shown, so it is the one stored.
    whenModal<CustomersTabEditDialog>([&](CustomersTabEditDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("customerEditTown"))->setText(QStringLiteral("Salé"));
        d->findChild<QLineEdit*>(QStringLiteral("customerEditPhone"))->setText(QString());
        d->findChild<QPushButton*>(QStringLiteral("customerEditSave"))->click();
    });
    tap(42, Action::edit);
    stored = db().people().getCustomerById(42);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->town, QStringLiteral("Salé"));
    EXPECT_FALSE(stored->phone.has_value());
    // The list must hold customer 41 as last corrected before the next edit starts, so that the
    // ICE written just before the tap is again newer than the form.
    KAVRI_WAIT_TRUE(rowOf(41) >= 0 && tab->model()->rowAt(rowOf(41)).customer.town == QStringLiteral("Mohammedia"), 10000);
    whenModal<CustomersTabEditDialog>([&](CustomersTabEditDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("customerEditTypePerson"))->click();
        d->findChild<QPushButton*>(QStringLiteral("customerEditSave"))->click();
    });
    db().writer()->execute(QStringLiteral("UPDATE customers SET ice = '001525486000078' WHERE id = 41"));
    tap(41, Action::edit);
    stored = db().people().getCustomerById(41);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->isParticulier, 1);
    EXPECT_FALSE(stored->ice.has_value());
}

TEST_F(CustomersTabTest, AFailedSaveKeepsTheEditorOpenWithTheReason)
{
    putBook();
    open();
    // Copied before the deletion, so the editor can be opened on a customer who is no longer
    // stored, whether or not the list has noticed.
    const Customer samir = tab->model()->rowAt(rowOf(42)).customer;
    // Gone from under the list (the ERP gave it its own number meanwhile).
    db().people().deleteCustomer(42);
    QString error;
    bool stillOpen = false;
    whenModal<CustomersTabEditDialog>([&](CustomersTabEditDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("customerEditSave"))->click();
        // The text and the state are read inside the handler, while the editor still exists.
        // isSaving() must be false again, so the failure has not left the form stuck in its saving
        // state.
        error = d->errorText();
        stillOpen = d->isVisible() && !d->isSaving();
    });
    tab->editCustomer(samir);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Enregistrement impossible : ce client n'existe plus"))) << error.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(db().people().getCustomerById(42).has_value());
    EXPECT_NE(notice(), QStringLiteral("Client mis à jour et synchronisé."));
}

TEST_F(CustomersTabTest, StatementAndNewCustomerOpenTheirDialogsAndReload)
{
    putBook();
    open();
    struct Case {
        Action action;
        int view;
    };
    // A tap on the card itself does the same as the statement button: both open view 0, while the
    // preview button opens view 1.
    for (const Case& c : {Case{Action::card, 0}, Case{Action::statement, 0}, Case{Action::preview, 1}}) {
        SCOPED_TRACE(int(c.action));
        // Starting values that no case expects, so a dialog that never opens makes the checks
        // fail.
        int view = -1;
        qint64 shownId = 0;
        whenModal<CustomerStatementDialog>([&](CustomerStatementDialog* d) {
            view = d->view();
            shownId = d->customer().id;
        });
        QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
        tap(41, c.action);
        EXPECT_EQ(view, c.view);
        EXPECT_EQ(shownId, 41);
        EXPECT_TRUE(waitForReload(finished));
    }
    EXPECT_EQ(CustomersTabDelegate::tooltipOf(Action::preview, QStringLiteral("Atlas")), QStringLiteral("Aperçu & Imprimer le Relevé (Atlas)"));

    bool seen = false;
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    whenModal<CustomerDialog>([](CustomerDialog*) {}, &seen);
    tab->findChild<QPushButton*>(QStringLiteral("customersTabNew"))->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(waitForReload(finished));
}

} // namespace
