/*
 * Checks how a product lot is entered, first through the rule functions alone and then through the
 * dialog that applies them to a real store. The rule tests pass plain values and compare the
 * returned lot or refusal text. The dialog tests seed articles, open the dialog, wait until its
 * loading ends, type and click as a user would, then read the lots back from the store. Opening
 * comes before any field lookup, because the lookups search inside the current dialog. Successful
 * saves are awaited through the dialog's answer, while refusals are read from its notice.
 */
#include "test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <variant>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "views/management/add_product_lot_dialog.h"
#include "views/management/add_product_lot_rules.h"

namespace {

using AddProductLotRules::Entry;

// The default number is LOT-, the day, and a suffix of milliseconds % 90 + 10, which stays between
// 10 and 99 and so has two digits. Adding 365 days to 15 January 2024 gives 14 January 2025, one
// day short of the anniversary, because 2024 has a 29 February. The pick range expected for a day
// in 2026 runs from 1 January two years earlier to 1 January ten years later.
TEST(AddProductLotRulesTest, DefaultsAndQuickDates)
{
    const QDateTime at(QDate(2024, 1, 15), QTime(9, 30));
    const QString number = AddProductLotRules::defaultLotNumber(at);
    EXPECT_TRUE(number.startsWith(QStringLiteral("LOT-20240115-")));
    const int suffix = number.section(u'-', 2).toInt();
    EXPECT_EQ(suffix, int(at.toMSecsSinceEpoch() % 90 + 10));
    EXPECT_EQ(AddProductLotRules::expiryInDays(QDate(2024, 1, 15), 365).date(), QDate(2025, 1, 14));
    EXPECT_EQ(AddProductLotRules::expiryInDays(QDate(2024, 1, 15), 5), QDateTime(QDate(2024, 1, 20), QTime(0, 0)));
    EXPECT_EQ(AddProductLotRules::earliestPick(QDate(2026, 6, 1)), QDate(2024, 1, 1));
    EXPECT_EQ(AddProductLotRules::latestPick(QDate(2026, 6, 1)), QDate(2036, 1, 1));
}

// Table test of lotToSave, which returns either a refusal text or the lot to store. A bad quantity
// is refused, whereas a bad cost is accepted and becomes 0, so the two fields must not share one
// validation.
TEST(AddProductLotRulesTest, ChecksNumbersAndWarehouse)
{
    const QDateTime now = QDateTime::currentDateTime();
    // A valid entry that the cases start from. The spaces around L-1 are deliberate: the accepted
    // cases expect the number back trimmed.
    Entry base;
    base.productId = 4;
    base.lotNumber = QStringLiteral("  L-1  ");
    base.quantity = QStringLiteral("10");
    base.cost = QStringLiteral("2.00");
    base.expiry = now;
    base.settingsWarehouseId = 3;
    // An empty refusal marks a case that must be accepted; qty, cost and warehouse are compared
    // just for those, so refused rows leave them at 0.
    struct Case {
        const char* what;
        std::function<void(Entry&)> change;
        QString refusal;
        double qty = 0;
        double cost = 0;
        qint64 warehouse = 0;
    };
    // The last rows fix the order in which the warehouse is chosen: that of the edited lot (5),
    // then the article's (7), then the one from the settings (3), and 1 when the settings hold 0.
    // The row with " 2,5 " shows that spaces are dropped and a comma is read as the decimal mark,
    // giving 2.5.
    const QList<Case> cases {
        { "no product", [](Entry& e) { e.productId.reset(); }, QStringLiteral("Veuillez sélectionner un produit.") },
        { "blank number", [](Entry& e) { e.lotNumber = QStringLiteral("   "); }, QStringLiteral("Le numéro de lot est obligatoire.") },
        { "negative qty", [](Entry& e) { e.quantity = QStringLiteral("-2"); }, QStringLiteral("Veuillez saisir une quantité valide.") },
        { "qty not a number", [](Entry& e) { e.quantity = QStringLiteral("dix"); }, QStringLiteral("Veuillez saisir une quantité valide.") },
        { "zero qty, settings warehouse", [](Entry& e) { e.quantity = QStringLiteral("0"); }, QString(), 0, 2, 3 },
        { "comma qty, negative cost", [](Entry& e) { e.quantity = QStringLiteral(" 2,5 "); e.cost = QStringLiteral("-5"); }, QString(), 2.5, 0, 3 },
        { "cost not a number", [](Entry& e) { e.cost = QStringLiteral("abc"); }, QString(), 10, 0, 3 },
        { "product's own warehouse", [](Entry& e) { Product p; p.id = 4; p.warehouseId = 7; e.product = p; }, QString(), 10, 2, 7 },
        { "no warehouse at all", [](Entry& e) { e.settingsWarehouseId = 0; }, QString(), 10, 2, 1 },
        { "edited lot keeps its warehouse",
          [](Entry& e) {
              // Three warehouses compete here: 5 on the stored lot, 7 on the article and 3 from
              // the settings. Expecting 5 proves that editing does not move a lot.
              ProductLot lot;
              lot.id = 9;
              lot.warehouse_id = 5;
              e.existing = lot;
              Product p;
              p.warehouseId = 7;
              e.product = p;
          },
          QString(), 10, 2, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case, so that a change made by one row cannot leak into the next.
        Entry entry = base;
        c.change(entry);
        const auto result = AddProductLotRules::lotToSave(entry, now);
        // The variant's alternative is asserted before std::get, which would throw on the wrong
        // one. A refused case stops here since it holds no lot to compare.
        if (!c.refusal.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<QString>(result));
            EXPECT_EQ(std::get<QString>(result), c.refusal);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ProductLot>(result));
        const ProductLot lot = std::get<ProductLot>(result);
        EXPECT_EQ(lot.lot_number, QStringLiteral("L-1"));
        EXPECT_DOUBLE_EQ(lot.qty_remaining, c.qty);
        EXPECT_DOUBLE_EQ(lot.cost_ht, c.cost);
        EXPECT_EQ(lot.warehouse_id, c.warehouse);
    }
}

// The base fixture is used with a plain QWidget because the dialog needs just a window to stand
// on, not a management tab.
class AddProductLotDialogTest : public ManagementTabTest<QWidget> {
protected:
    std::unique_ptr<AddProductLotDialog> dialog;

    void SetUp() override
    {
        ManagementTabTest<QWidget>::SetUp();
        // Runs after the base set-up, so that the dropdown counts depend on seedProducts alone; a
        // test that skips seeding gets an empty catalogue.
        db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    }

    void TearDown() override
    {
        // The fixture owns the dialog, which was built on window, so it is destroyed before the
        // base tear-down starts.
        dialog.reset();
        ManagementTabTest<QWidget>::TearDown();
    }

    // The two articles differ in cost, and the second has its own warehouse 4, so a test can tell
    // which article a saved cost or warehouse came from. 120.4 also shows the padding to two
    // decimals, as "120.40".
    void seedProducts()
    {
        Product a = product(1, QStringLiteral("Farine T55 25kg"), 180, 10);
        a.costPriceHt = 120.4;
        Product b = product(2, QStringLiteral("Levure fraîche"), 12, 30);
        b.costPriceHt = 6.75;
        b.warehouseId = 4;
        db().catalog().upsertProducts({ a, b });
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. The wait keeps the
    // event loop running until the dialog has loaded; reading fields earlier could see them before
    // they are filled. Calling it again replaces the previous dialog, and field() then searches
    // the new one.
    void openDialog(const std::optional<Product>& initial, const std::optional<ProductLot>& lot = std::nullopt,
                    const std::optional<QList<Product>>& products = std::nullopt)
    {
        window->show();
        dialog = std::make_unique<AddProductLotDialog>(window.get(), initial, lot, products);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->isLoading(); }, 10000));
        TestSupport::settleLayouts();
    }

    QLineEdit* field(const char* name) const { return named<QLineEdit>(dialog.get(), QString::fromUtf8(name)); }
    QComboBox* products() const { return named<QComboBox>(dialog.get(), QStringLiteral("lot_product_dropdown")); }

    // For saves that must succeed: a refusal leaves the answer empty, so this would run into its
    // 10 second limit. Refusal tests click the button themselves.
    void saveAndWait()
    {
        QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("btn_save_product_lot")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->answer().has_value(); }, 10000));
    }

    // A window of 36500 days, about a hundred years, takes in every expiry date these tests store.
    QList<ProductLot> lots() { return db().catalog().getExpiringLots(36500); }
};

} // namespace

TEST_F(AddProductLotDialogTest, FromTheProductFormItListsTheCatalogueAndSavesANewLot)
{
    seedProducts();
    Product levure = *db().catalog().getProductById(2);
    // Passes no article list, so the two entries expected below are those the dialog found in the
    // catalogue itself.
    openDialog(levure);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("add_product_lot_dialog"));
    EXPECT_EQ(dialog->options().title, QStringLiteral("Ajouter un Lot / DLC"));
    EXPECT_EQ(products()->count(), 2);
    EXPECT_EQ(products()->currentText(), QStringLiteral("Levure fraîche (R2)"));
    EXPECT_EQ(field("lot_cost_field")->text(), QStringLiteral("6.75"));
    EXPECT_EQ(field("lot_qty_field")->text(), QStringLiteral("10"));
    EXPECT_TRUE(field("lot_number_field")->text().startsWith(QStringLiteral("LOT-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + u'-'));
    EXPECT_EQ(dialog->expiryDate(), QDateTime(QDate::currentDate().addDays(30), QTime(0, 0)));
    EXPECT_EQ(named<QPushButton>(dialog.get(), QStringLiteral("lot_expiry_date_btn"))->text(),
              QStringLiteral("Expiration : ") + QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    picture(dialog.get(), QStringLiteral("lots_dialog_new_from_product"));

    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("lotQuickExpiry365")), Qt::LeftButton);
    EXPECT_EQ(dialog->expiryDate(), QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(365 * 24 * 3600));
    // The padded number must come back as "lev-01", trimmed but with its case kept, and "2,5" as
    // 2.5. The cost is left untouched, so the saved 6.75 is the article's own.
    field("lot_number_field")->setText(QStringLiteral("  lev-01 "));
    field("lot_qty_field")->setText(QStringLiteral("2,5"));
    saveAndWait();
    EXPECT_EQ(dialog->answer(), std::optional<bool>(true));
    const QList<ProductLot> saved = lots();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().product_id, 2);
    EXPECT_EQ(saved.first().warehouse_id, 4); // the article's own warehouse
    EXPECT_EQ(saved.first().lot_number, QStringLiteral("lev-01"));
    EXPECT_DOUBLE_EQ(saved.first().qty_remaining, 2.5);
    EXPECT_DOUBLE_EQ(saved.first().cost_ht, 6.75);
    EXPECT_EQ(saved.first().expiry_date.date(), QDate::currentDate().addDays(365));
    EXPECT_EQ(notice(), QStringLiteral("Lot lev-01 enregistré avec succès !"));

    // The same number in another case replaces that lot, quantities not added.
    dialog.reset();
    openDialog(levure);
    field("lot_number_field")->setText(QStringLiteral("LEV-01"));
    field("lot_qty_field")->setText(QStringLiteral("4"));
    saveAndWait();
    const QList<ProductLot> again = lots();
    // Adding the quantities would give 2.5 + 4 = 6.5. A single lot holding 4, under the newly
    // typed spelling, shows that the stored one was overwritten.
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first().lot_number, QStringLiteral("LEV-01"));
    EXPECT_DOUBLE_EQ(again.first().qty_remaining, 4);
}

TEST_F(AddProductLotDialogTest, RefusalsKeepTheDialogOpen)
{
    seedProducts();
    openDialog(std::nullopt);
    // Without an initial product: the first of the catalogue and its cost.
    EXPECT_EQ(dialog->selectedProductId(), std::optional<qint64>(1));
    EXPECT_EQ(field("lot_cost_field")->text(), QStringLiteral("120.40"));
    // Picking another article takes its cost, whatever was typed.
    field("lot_cost_field")->setText(QStringLiteral("99"));
    // A key press makes the combo box emit activated as a user's choice does, so the typed 99
    // gives way to the second article's 6.75.
    QTest::keyClick(products(), Qt::Key_Down);
    EXPECT_EQ(dialog->selectedProductId(), std::optional<qint64>(2));
    EXPECT_EQ(field("lot_cost_field")->text(), QStringLiteral("6.75"));

    field("lot_number_field")->setText(QStringLiteral("   "));
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("btn_save_product_lot")), Qt::LeftButton);
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Le numéro de lot est obligatoire."));
    // The number is made valid again first, so that the quantity is the one thing left to refuse.
    field("lot_number_field")->setText(QStringLiteral("L-2"));
    field("lot_qty_field")->setText(QStringLiteral("-2"));
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("btn_save_product_lot")), Qt::LeftButton);
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Veuillez saisir une quantité valide."));
    picture(dialog.get(), QStringLiteral("lots_dialog_refused_quantity"));
    // A refusal must leave the dialog visible, give no answer and store nothing, so the user can
    // correct the entry.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->answer().has_value());
    EXPECT_TRUE(lots().isEmpty());
}

// Nothing is seeded. The dialog still opens, with no entry to select, and saving is refused for
// want of an article.
TEST_F(AddProductLotDialogTest, AnEmptyCatalogueStopsAtTheProductCheck)
{
    openDialog(std::nullopt);
    EXPECT_EQ(products()->count(), 0);
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("btn_save_product_lot")), Qt::LeftButton);
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Veuillez sélectionner un produit."));
}

TEST_F(AddProductLotDialogTest, EditingKeepsWarehouseAndCreationAndMovesToAnotherArticle)
{
    seedProducts();
    ProductLot lot;
    lot.product_id = 1;
    lot.warehouse_id = 9;
    lot.lot_number = QStringLiteral("FAR-7");
    lot.expiry_date = QDateTime(QDate::currentDate().addDays(12), QTime(0, 0));
    lot.qty_remaining = 3.456;
    lot.cost_ht = 110;
    lot.created_at = QDateTime(QDate(2025, 11, 3), QTime(8, 0));
    // The returned id is put back into the lot so that the dialog edits this row; the check on
    // saved.first().id relies on it.
    lot.id = db().catalog().upsertProductLot(lot);
    const QList<Product> list = db().catalog().getProducts();
    openDialog(list.first(), lot, list);
    EXPECT_EQ(dialog->options().title, QStringLiteral("Modifier le Lot / DLC"));
    EXPECT_EQ(field("lot_qty_field")->text(), QStringLiteral("3.46"));
    EXPECT_EQ(field("lot_cost_field")->text(), QStringLiteral("110.00"));
    EXPECT_EQ(dialog->expiryDate(), lot.expiry_date);

    products()->setCurrentIndex(products()->findData(qint64(2)));
    // setCurrentIndex does not emit activated, which Qt reserves for user choices, so the test
    // emits it by hand. Unlike a new lot, an edited one keeps its cost of 110 instead of taking
    // the second article's 6.75.
    emit products()->activated(products()->currentIndex());
    EXPECT_EQ(field("lot_cost_field")->text(), QStringLiteral("110.00"));
    saveAndWait();
    const QList<ProductLot> saved = lots();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().id, lot.id);
    EXPECT_EQ(saved.first().product_id, 2);
    // 9 is neither the first article's warehouse nor the 4 of the article moved to. The quantity
    // shown as "3.46" must also be saved as the stored 3.456, since nobody retyped it.
    EXPECT_EQ(saved.first().warehouse_id, 9);
    EXPECT_EQ(saved.first().created_at, lot.created_at);
    EXPECT_DOUBLE_EQ(saved.first().qty_remaining, 3.456);
}

// 1.255 and 7.125 have a third decimal that the two-decimal fields cannot show. Changing just the
// expiry must save them unrounded; saving the displayed text would lose precision at each edit.
TEST_F(AddProductLotDialogTest, EditingKeepsTheStoredFiguresUnlessRetyped)
{
    seedProducts();
    ProductLot lot;
    lot.product_id = 1;
    lot.warehouse_id = 1;
    lot.lot_number = QStringLiteral("FAR-8");
    lot.expiry_date = QDateTime(QDate::currentDate().addDays(12), QTime(0, 0));
    lot.qty_remaining = 1.255;
    lot.cost_ht = 7.125;
    lot.created_at = QDateTime(QDate(2025, 11, 3), QTime(8, 0));
    lot.id = db().catalog().upsertProductLot(lot);
    openDialog(std::nullopt, lot, db().catalog().getProducts());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("lotQuickExpiry90")), Qt::LeftButton);
    saveAndWait();
    QList<ProductLot> saved = lots();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_DOUBLE_EQ(saved.first().qty_remaining, 1.255);
    EXPECT_DOUBLE_EQ(saved.first().cost_ht, 7.125);

    // Reopens on the lot as read back. Now both fields are retyped, so 1.3 and 7.1 must replace
    // the stored figures.
    openDialog(std::nullopt, saved.first(), db().catalog().getProducts());
    field("lot_qty_field")->setText(QStringLiteral("1.3"));
    field("lot_cost_field")->setText(QStringLiteral("7.10"));
    saveAndWait();
    saved = lots();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_DOUBLE_EQ(saved.first().qty_remaining, 1.3);
    EXPECT_DOUBLE_EQ(saved.first().cost_ht, 7.1);
}

// The modal form has three outcomes: Cancel gives false, Escape gives no value, and a save gives
// true, as the first dialog test checks. Callers must keep false and no value apart.
TEST_F(AddProductLotDialogTest, AnswersOfTheModalForm)
{
    seedProducts();
    window->show();
    // Registered before ask(), which does not return until the dialog is closed; an action placed
    // after the call would come too late.
    whenModal<AddProductLotDialog>([](AddProductLotDialog* d) {
        ASSERT_TRUE(QTest::qWaitFor([d] { return !d->isLoading(); }, 10000));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("lotDialogCancel")), Qt::LeftButton);
    });
    EXPECT_EQ(AddProductLotDialog::ask(window.get(), std::nullopt), std::optional<bool>(false));
    whenModal<AddProductLotDialog>([](AddProductLotDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(AddProductLotDialog::ask(window.get(), std::nullopt), std::nullopt);
    EXPECT_TRUE(lots().isEmpty());
}
