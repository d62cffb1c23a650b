/*
 * Tests the number and warehouse rules behind the stock dialogs as plain functions, then drives
 * the real entry dialog through its widgets against a test database. A typical dialog test seeds
 * articles, opens the dialog, types or clicks, presses the validate button and reads back the
 * stored stock, the journal row and the queued payloads. Seeding comes before opening, because the
 * tests use the dialog's lists as soon as openDialog returns. Refusals are checked from both
 * sides: by the notice the user sees, and by a journal and a stock that have not moved.
 */
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "stock_dialog_fixture.h"
#include "core/database/people_store.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_dialog_rules.h"
#include "views/management/stock_entry_dialog.h"
#include "views/management/supplier_form_dialog.h"

namespace {

// A step starts from the text as typed, with a comma or a point as decimal mark, and the sum never
// falls below 1: "1" minus 1 stays "1", and "-7" plus 1 gives "1", not "-6". Text that is no
// number counts as 0, so "abc" plus 5 gives "5".
TEST(StockDialogRulesTest, StepperAndFigures)
{
    struct Case {
        QString text;
        double step;
        QString result;
    };
    // The sum is rounded for display, yet real decimals survive: 1.999999 plus 1 is 2.999999 and
    // shows as "3", while 2.25 plus 1 stays "3.25".
    for (const Case& c : {Case{"1", -1, "1"}, Case{"1", 1, "2"}, Case{"0,5", 1, "1.5"}, Case{"10", 25, "35"}, Case{"abc", 5, "5"},
                          Case{"2.25", 1, "3.25"}, Case{"1.999999", 1, "3"}, Case{"-7", 1, "1"}})
        EXPECT_EQ(StockDialogRules::stepQuantity(c.text, c.step), c.result) << c.text.toStdString() << " " << c.step;
    // Whole figures are cut toward zero, not rounded: 2.9 gives 2 and -2.5 gives -2. A stock of
    // -0.4 has to read "0", without the minus sign a negative zero could leave.
    EXPECT_EQ(StockDialogRules::wholeStock(2.9), QStringLiteral("2"));
    EXPECT_EQ(StockDialogRules::wholeStock(-2.5), QStringLiteral("-2"));
    EXPECT_EQ(StockDialogRules::wholeStock(-0.4), QStringLiteral("0"));
    // Notices keep a decimal even for whole quantities, so 10 reads "10.0".
    EXPECT_EQ(StockDialogRules::noticeQuantity(10), QStringLiteral("10.0"));
    EXPECT_EQ(StockDialogRules::noticeQuantity(2.5), QStringLiteral("2.5"));
}

// Order of preference: the current choice if it is listed, then the settings' warehouse if that is
// listed, then the first one listed. An empty list gives nothing to check against, so a current
// choice is kept as it is; with no choice either and a setting of 0, the result is 1.
TEST(StockDialogRulesTest, WarehouseSettling)
{
    const auto house = [](qint64 id) {
        DolibarrWarehouse w;
        w.id = id;
        w.label = QStringLiteral("D%1").arg(id);
        return w;
    };
    const QList<DolibarrWarehouse> listed{house(1), house(2)};
    struct Case {
        const char* what;
        std::optional<qint64> current;
        QList<DolibarrWarehouse> list;
        qint64 settings;
        qint64 result;
    };
    // The list holds 1 and 2. A choice of 4 with a setting of 2 settles on 2; the same choice with
    // a setting of 7 settles on 1, since neither 4 nor 7 is listed.
    for (const Case& c : {Case{"a listed choice stays", 2, listed, 1, 2}, Case{"an unlisted one gives the settings'", 4, listed, 2, 2},
                          Case{"else the first listed", 4, listed, 7, 1}, Case{"an empty list keeps the choice", 4, {}, 7, 4},
                          Case{"nothing chosen, nothing listed", std::nullopt, {}, 0, 1}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StockDialogRules::settledWarehouse(c.current, c.list, c.settings), c.result);
    }
}

class StockEntryDialogTest : public StockScreenTest {
protected:
    // Call it before the dialog opens. The three articles differ on purpose: one has a barcode and
    // a cost, one a cost without a barcode, and one is a service without stock or cost. Two
    // warehouses and two suppliers let a test tell a made choice from a default.
    void putShop()
    {
        putWarehouse(1, QStringLiteral("Magasin"), QStringLiteral("Rabat"));
        putWarehouse(2, QStringLiteral("Dépôt central"), QStringLiteral("Rabat"));
        // The supplier ids 7 and 9 match no article or warehouse id, so an id taken from the wrong
        // place would show in the payload.
        db().people().upsertSuppliers({Supplier::fromMap({{"id", 7}, {"name", QStringLiteral("Grossiste Atlas")}}),
                                       Supplier::fromMap({{"id", 9}, {"name", QStringLiteral("Quincaillerie du Nord")}})});
        putArticles({article(1, QStringLiteral("Vis M6 inox"), QStringLiteral("VM6"), 4, {{"cost_price_ht", 3.0}, {"barcode", "6111000000017"}}),
                     article(2, QStringLiteral("Perceuse 18V"), QStringLiteral("PRC18"), 2, {{"cost_price_ht", 120.0}}),
                     article(3, QStringLiteral("Affûtage lames"), QStringLiteral("SAV"), 0, {{"is_service", 1}})});
    }

    // Acts as a user's pick. Qt sends activated only when the user chooses, not on
    // setCurrentIndex, so the signal is emitted by hand; without it, whatever the dialog ties to
    // that signal would not run.
    static void choose(QComboBox* list, const QString& text)
    {
        const int index = list->findText(text);
        // The assertion leaves this helper only, not the calling test: a missing text is reported
        // as a failure and the test goes on with the old choice.
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

// One full receipt, followed to each place where it must arrive: the article's total stock and
// cost, the stock of the chosen warehouse, the journal and the queue.
TEST_F(StockEntryDialogTest, AReceiptWithCostAndSupplierRaisesTheStockAndQueuesIt)
{
    putShop();
    // The signed-in user gives the journal row its name, "Amina" below. A test that does not sign
    // in finds "Admin" there.
    login(QStringLiteral("admin"));
    auto dialog = openDialog<StockEntryDialog>();
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog->reasonField()->text(), QStringLiteral("Réception / Arrivage fournisseur"));
    // Warehouse 1 is preselected although "Dépôt central", id 2, sorts first, so this default is
    // not simply the first entry of the list.
    EXPECT_EQ(dialog->selectedWarehouseId(), std::optional<qint64>(1));

    // Services come after every stocked article.
    dialog->searchField()->toggleList();
    // By name "Affûtage lames" would lead the list; its last place shows that being a service
    // outranks the alphabet.
    QStringList order;
    for (const Product& p : dialog->searchField()->suggestions())
        order << p.ref;
    EXPECT_EQ(order, (QStringList{QStringLiteral("PRC18"), QStringLiteral("VM6"), QStringLiteral("SAV")}));

    // Digits followed by Enter, as a scanner sends them: Enter alone has to turn the barcode into
    // a selected article, which then fills the cost field from its stored 3.0.
    QTest::keyClicks(dialog->searchField()->lineEdit(), QStringLiteral("6111000000017"));
    QTest::keyClick(dialog->searchField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(dialog->selectedProduct());
    EXPECT_EQ(dialog->selectedProduct()->id, 1);
    EXPECT_EQ(dialog->unitCostField()->text(), QStringLiteral("3.00"));
    EXPECT_EQ(dialog->cardText(), QStringLiteral("Vis M6 inox\nRéf: VM6 • Code-barres: 6111000000017\nStock actuel : 4 unité(s) • Prix Vente : 12,50 DH"));

    dialog->quantityField()->setText(QStringLiteral("2,5"));
    // The preview is rich text with a colour in the middle, so the test checks the text before the
    // colour and the figure at the end. 4 + 2.5 makes 6.5, which is displayed as the whole number
    // 6.
    EXPECT_TRUE(dialog->previewText().contains(QStringLiteral("Nouveau Stock Réel : </span><b style='color:")));
    EXPECT_TRUE(dialog->previewText().endsWith(QStringLiteral(">6</b>")));
    dialog->unitCostField()->setText(QStringLiteral("89,90"));
    choose(dialog->supplierList(), QStringLiteral("Grossiste Atlas"));
    choose(dialog->findChild<QComboBox*>(QStringLiteral("stockEntryWarehouse")), QStringLiteral("#2 Dépôt central (Rabat)"));
    dialog->reasonField()->setText(QStringLiteral("  BL-2024-001 "));
    picture(dialog.get(), QStringLiteral("stock_entry_dialog_filled"));

    // The outcome is read straight after the click, without waiting, so the save has to be
    // complete when click() returns.
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(notice(), QStringLiteral("+2.5 unités ajoutées au stock de \"Vis M6 inox\""));
    // The stored total keeps the fraction that the preview cut off: 4 + 2.5 = 6.5.
    EXPECT_DOUBLE_EQ(storedStock(1), 6.5);
    EXPECT_DOUBLE_EQ(db().catalog().getProductById(1)->costPriceHt, 89.9);
    EXPECT_DOUBLE_EQ(db().stock().getProductStockInWarehouse(1, 2), 2.5); // the depot holds what it received, not the shop's stock too
    const QList<StockMovementRow> rows = journal();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().movementType, QStringLiteral("reception"));
    // Typed with blanks on both sides and stored without them.
    EXPECT_EQ(rows.first().reason, QStringLiteral("BL-2024-001"));
    EXPECT_EQ(rows.first().cashierName, QStringLiteral("Amina"));
    EXPECT_EQ(rows.first().warehouseId, 2);
    EXPECT_DOUBLE_EQ(rows.first().quantity, 2.5);
    EXPECT_DOUBLE_EQ(rows.first().unitCostHt, 89.9);
    const QList<QVariantMap> movements = queued(QStringLiteral("stock_movement"));
    ASSERT_EQ(movements.size(), 1);
    // The supplier travels in the payload by id and by name, and the price there is the cost typed
    // in the dialog, not the 3.00 it opened with.
    const QVariantMap payload = payloadOf(movements.first());
    EXPECT_EQ(payload.value(QStringLiteral("supplier_id")).toLongLong(), 7);
    EXPECT_EQ(payload.value(QStringLiteral("supplier_name")).toString(), QStringLiteral("Grossiste Atlas"));
    EXPECT_EQ(payload.value(QStringLiteral("warehouse_id")).toLongLong(), 2);
    EXPECT_DOUBLE_EQ(payload.value(QStringLiteral("price")).toDouble(), 89.9);
    EXPECT_EQ(queued(QStringLiteral("product")).size(), 1); // the cost changed
}

// The quantity field opens with a valid 10, so the first refusal can only come from the missing
// article. Once one is picked, each bad quantity has to be refused in turn.
TEST_F(StockEntryDialogTest, RefusesWhatCannotBeReceivedInFrench)
{
    putShop();
    auto dialog = openDialog<StockEntryDialog>();
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Veuillez sélectionner un article"));
    dialog->searchField()->pickProduct(db().catalog().getProductById(2).value());
    // "nan" matters because Qt's number parsing accepts it, and every ordered comparison with NaN
    // is false: a check written only as "quantity <= 0" would let it pass.
    for (const char* typed : {"", "0", "-3", "abc", "nan"}) {
        dialog->quantityField()->setText(QString::fromLatin1(typed));
        dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
        EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Veuillez saisir une quantité positive valide")) << typed;
        EXPECT_TRUE(dialog->isVisible());
    }
    picture(dialog.get(), QStringLiteral("stock_entry_dialog_refused"));
    // None of the refused clicks may have written anything, so the stock is still the seeded 2.
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_DOUBLE_EQ(storedStock(2), 2);
}

// A new cost the dialog cannot read is not dropped behind a success notice: the article would
// keep its old cost, and its margins with it, while the staff believe it changed.
TEST_F(StockEntryDialogTest, ACostThatCannotBeReadIsRefusedNotDropped)
{
    putShop();
    auto dialog = openDialog<StockEntryDialog>(db().catalog().getProductById(2));
    dialog->quantityField()->setText(QStringLiteral("5"));
    // A space between thousands, a unit, a second point, a minus sign and NaN. The text must be
    // read whole or refused: reading up to the first odd character would turn "1 250,00" into a
    // cost of 1.
    for (const char* typed : {"1 250,00", "125 DH", "12.5.0", "-5", "nan"}) {
        dialog->unitCostField()->setText(QString::fromUtf8(typed));
        dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
        EXPECT_EQ(CartViews::currentNoticeText(dialog.get()),
                  QStringLiteral("Coût d'achat illisible : saisissez un nombre positif (ex : 120.00), ou videz le champ pour garder le coût actuel"))
            << typed;
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_DOUBLE_EQ(storedStock(2), 2);

    // Blanks around the number and a decimal comma are accepted, so " 125,5 " is stored as 125.5.
    // The quantity of 5 typed before the loop has outlived the refusals, hence 2 + 5 = 7.
    dialog->unitCostField()->setText(QStringLiteral(" 125,5 "));
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(db().catalog().getProductById(2)->costPriceHt, 125.5);
    EXPECT_DOUBLE_EQ(storedStock(2), 7);
}

// A scanner sends the code and then Enter: into the quantity field it would receive millions.
TEST_F(StockEntryDialogTest, ABarcodeScannedIntoTheQuantityIsRefused)
{
    putShop();
    auto dialog = openDialog<StockEntryDialog>(db().catalog().getProductById(2));
    // Selecting the text first makes the digits replace the preset 10 instead of joining it.
    dialog->quantityField()->selectAll();
    QTest::keyClicks(dialog->quantityField(), QStringLiteral("6111000000017"));
    // Enter in this field submits the entry just as the button does, so the limit has to be part
    // of the validation itself.
    QTest::keyClick(dialog->quantityField(), Qt::Key_Return);
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Quantité trop élevée (999999 au maximum)"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_DOUBLE_EQ(storedStock(2), 2);

    // The limit is inclusive and applies to the quantity received, not to the resulting stock:
    // 999999 passes and 2 + 999999 gives 1000001.
    dialog->quantityField()->setText(QStringLiteral("999999"));
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(storedStock(2), 1000001);
}

// A new article rewrites the cost field but leaves the quantity alone. From the preset 10, the
// chip gives 35 and the minus button 34, and 34 is still there after the switch to the service,
// whose missing cost shows as an empty field and not as "0.00".
TEST_F(StockEntryDialogTest, AnotherProductBringsItsCostAndKeepsTheQuantity)
{
    putShop();
    auto dialog = openDialog<StockEntryDialog>();
    dialog->searchField()->pickProduct(db().catalog().getProductById(2).value());
    EXPECT_EQ(dialog->unitCostField()->text(), QStringLiteral("120.00"));
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryChip25"))->click();
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("35"));
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryMinus"))->click();
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("34"));
    dialog->searchField()->pickProduct(db().catalog().getProductById(3).value());
    EXPECT_EQ(dialog->unitCostField()->text(), QString());
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("34"));

    // Receiving a service turns it into a stocked article; an empty cost leaves the cost alone.
    dialog->quantityField()->setText(QStringLiteral("3"));
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const Product stored = db().catalog().getProductById(3).value();
    EXPECT_EQ(stored.isService, 0);
    EXPECT_DOUBLE_EQ(stored.stockReel, 3);
    // Nobody signs in during this test, so the row carries the fallback name.
    EXPECT_EQ(journal().first().cashierName, QStringLiteral("Admin"));
}

// The field shows 3.456 rounded to "3.46". If the shown text were saved as it stands, merely
// receiving goods would change the cost to 3.46 and queue a product update, so an unedited field
// has to count as no new cost.
TEST_F(StockEntryDialogTest, AnUntouchedCostKeepsTheCostAsStored)
{
    putArticles({article(1, QStringLiteral("Vis M6 inox"), QStringLiteral("VM6"), 4, {{"cost_price_ht", 3.456}})});
    auto dialog = openDialog<StockEntryDialog>(db().catalog().getProductById(1));
    EXPECT_EQ(dialog->unitCostField()->text(), QStringLiteral("3.46"));
    dialog->quantityField()->setText(QStringLiteral("5"));
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(db().catalog().getProductById(1)->costPriceHt, 3.456);
    EXPECT_TRUE(queued(QStringLiteral("product")).isEmpty());
    EXPECT_DOUBLE_EQ(storedStock(1), 9);
}

// The rule of settledWarehouse, seen through the dialog. The product names warehouse 4, which is
// not listed, so the settings' 2 is taken; when the settings name the unlisted 7, the first of the
// list is taken.
TEST_F(StockEntryDialogTest, OpenedForAProductTheWarehouseSettlesOnTheList)
{
    putShop();
    ASSERT_TRUE(settings->setWarehouse(2, QStringLiteral("Dépôt central")).success);
    // Only this copy is altered and it is never stored, so finding supplier 55 in the payload
    // shows that the dialog works from the product it was given.
    Product far = db().catalog().getProductById(2).value();
    far.warehouseId = 4;
    far.supplierId = 55;
    far.supplierName = QStringLiteral("Fournisseur disparu");
    {
        auto dialog = openDialog<StockEntryDialog>(far);
        EXPECT_EQ(dialog->selectedWarehouseId(), std::optional<qint64>(2));
        EXPECT_EQ(dialog->searchField()->lineEdit()->text(), QStringLiteral("Perceuse 18V (PRC18)"));
        // A supplier the list lacks shows the hint, and still goes with the entry.
        EXPECT_EQ(dialog->supplierList()->currentIndex(), -1);
        picture(dialog.get(), QStringLiteral("stock_entry_dialog_for_product"));
        dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        const QVariantMap payload = payloadOf(queued(QStringLiteral("stock_movement")).first());
        EXPECT_EQ(payload.value(QStringLiteral("supplier_id")).toLongLong(), 55);
        EXPECT_EQ(journal().first().warehouseId, 2);
    }
    // The first dialog's scope has ended, so the new setting is met by a freshly opened dialog.
    ASSERT_TRUE(settings->setWarehouse(7, QStringLiteral("Ailleurs")).success);
    auto dialog = openDialog<StockEntryDialog>(far);
    EXPECT_EQ(dialog->selectedWarehouseId(), std::optional<qint64>(2)); // "Dépôt central" sorts before "Magasin"
}

// With an empty list and a setting of 0, the entry still needs a usable warehouse: the journal
// must show 1, not the 0 of the settings.
TEST_F(StockEntryDialogTest, WithoutAnyWarehouseTheEntryGoesToWarehouseOne)
{
    putArticles({article(1, QStringLiteral("Vis M6 inox"), QStringLiteral("VM6"), 4)});
    ASSERT_TRUE(settings->setWarehouse(0, QString()).success);
    auto dialog = openDialog<StockEntryDialog>(db().catalog().getProductById(1), QSize(460, 760));
    EXPECT_EQ(dialog->warehouses().size(), 0);
    EXPECT_LE(dialog->width(), 460);
    // Narrow: the cost stands under the quantity.
    EXPECT_GT(dialog->unitCostField()->mapTo(dialog.get(), QPoint()).y(), dialog->quantityField()->mapTo(dialog.get(), QPoint()).y() + 40);
    picture(dialog.get(), QStringLiteral("stock_entry_dialog_narrow"));
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryValidate"))->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(journal().first().warehouseId, 1);
    // The preset quantity was left as it is: 4 + 10 = 14.
    EXPECT_DOUBLE_EQ(storedStock(1), 14);
}

TEST_F(StockEntryDialogTest, ASupplierCreatedOnTheSpotIsSelected)
{
    putShop();
    auto dialog = openDialog<StockEntryDialog>();
    // The callback is handed over before the click, since the checks right after the click expect
    // the supplier form to be filled in, saved and closed already.
    whenModal<CreateSupplierDialog>([&](CreateSupplierDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("supplierFormName"))->setText(QStringLiteral("Outillage Souss"));
        // The spy exists before Save is pressed, so a save that ends at once is still counted. The
        // count is looked at first because wait() only notices signals that come after it starts.
        QSignalSpy done(d, &CreateSupplierDialog::saveFinished);
        d->findChild<QPushButton*>(QStringLiteral("supplierFormSave"))->click();
        EXPECT_TRUE(done.count() > 0 || done.wait(10000));
    });
    dialog->findChild<QPushButton*>(QStringLiteral("stockEntryNewSupplier"))->click();
    EXPECT_EQ(dialog->selectedSupplierName(), std::optional<QString>(QStringLiteral("Outillage Souss")));
    EXPECT_EQ(dialog->supplierList()->currentText(), QStringLiteral("Outillage Souss"));
    // The two seeded suppliers plus the new one, so the open dialog has refreshed its list by
    // itself.
    EXPECT_EQ(dialog->suppliers().size(), 3);
}

} // namespace
