/*
 * Drives the product edit form against a test database and checks what it shows, what it stores
 * and what it refuses. The fixture stores an article, opens the form on it and waits for its
 * loaded signal; tests then type into widgets found by object name, save, and read the row, sync
 * queue and audit journal back. Pure rules for prices, quantities and kitchen codes are checked in
 * tables without a form. Modal dialogs get their handler before the action that opens them, since
 * control returns to the test once they are closed. The last test goes through the articles tab
 * instead.
 */
#include "test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "core/database/audit_store.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/stock_store.h"
#include "core/database/sync_queue_store.h"
#include "views/management/articles_stock_tab.h"
#include "views/management/edit_product_dialog.h"
#include "views/management/product_edit_confirm_dialog.h"
#include "views/management/product_edit_rules.h"
#include "views/management/product_edit_sold_out_card.h"
#include "views/management/product_form_advanced_section.h"
#include "views/management/variant_matrix_editor_dialog.h"
#include "views/widgets/toggle_switch.h"

namespace {

// Shared fixture: it adds to the cart view fixture a fully filled article, a way to open the form
// and wait for its data, and readers for the stored row, the queue and the journal. The readers
// query the database at each call, so a test can call them before and after a save and compare.
class EditProductDialogTest : public CartViewTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the window shown next, and the database used by the
        // helpers, are not created here.
        CartViewTest::SetUp();
        window->show();
    }

    // A stocked article with every value the form shows set.
    Product fullArticle()
    {
        // Price 120 with tax, stock 7.8. Together with the 100 before tax and the cost of 80 set
        // below, this gives the margin of 20 that the opening test expects.
        Product p = product(41, QStringLiteral("Huile d'olive 1L"), 120, 7.8);
        p.ref = QStringLiteral("HUI-01");
        p.barcode = QStringLiteral("6111234567890");
        p.priceHt = 100;
        p.costPriceHt = 80;
        p.category = QStringLiteral("Épicerie");
        p.subcategory = QStringLiteral("Huiles");
        p.colorHex = QStringLiteral("#FF8800");
        // A fractional threshold, so that the form has to show decimals ("2.50") where a whole
        // quantity such as the pack's 12 shows none.
        p.minStockAlert = 2.5;
        p.priceWholesale = 95;
        p.packQty = 12;
        p.packPriceTtc = 1300;
        p.packBarcode = QStringLiteral("6120000000012");
        p.warehouseId = 9; // not in the warehouse list
        p.trackLots = true;
        db().catalog().upsertProducts({p});
        // Hands back the row as read from the database, not the local object, so the form is
        // opened on what the store kept. The dereference relies on the upsert having worked.
        return *db().catalog().getProductById(p.id);
    }

    // Shows the form without blocking, so the test goes on while it is open and can change the
    // database behind it. The caller owns the dialog; it is also a child of the window, and
    // deleting it first simply detaches it from that parent.
    std::unique_ptr<EditProductDialog> opened(const Product& p)
    {
        auto dialog = std::make_unique<EditProductDialog>(p, window.get());
        // The spy has to exist before show(), otherwise a signal emitted during show() would be
        // missed and the wait below would run to its timeout.
        QSignalSpy loaded(dialog.get(), &EditProductDialog::loaded);
        dialog->show();
        // Covers both cases: the signal already came during show(), or it still has to come
        // through the event loop within ten seconds. Waiting without the count check would miss
        // the first case.
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        return dialog;
    }

    // Finds a line edit by object name. A missing field is reported with its name, but null is
    // still returned, so a caller that dereferences it at once will crash after the report.
    static QLineEdit* field(QWidget* dialog, const QString& name)
    {
        auto* f = dialog->findChild<QLineEdit*>(name);
        EXPECT_TRUE(f) << name.toStdString();
        return f;
    }

    // Selects an entry as a user would. Qt emits activated() for user choices and not for
    // setCurrentIndex(), so it is emitted by hand; without it, code listening to that signal would
    // not see the choice.
    static void pick(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Reads the row afresh. The row must exist: value() on an empty result throws, so tests of a
    // deleted article call getProductById() themselves.
    Product storedNow(qint64 id) { return db().catalog().getProductById(id).value(); }

    // Counts the queued entries that are both for a product and an update; other entity types and
    // actions in the queue do not disturb the number.
    int productUpdatesQueued()
    {
        int n = 0;
        for (const QVariantMap& item : db().syncQueue().getPendingSyncItems(true))
            if (item.value(QStringLiteral("entity_type")).toString() == u"product" && item.value(QStringLiteral("action")).toString() == u"update")
                ++n;
        return n;
    }

    QList<AuditLogEntry> soldOutEntries() { return db().audit().getAuditLogs(QStringLiteral("item_86")); }
};

TEST_F(EditProductDialogTest, OpensOnTheStoredArticleWithItsValues)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // The single warehouse has id 3 while the article carries 9, which sets up the unknown
    // warehouse case checked further down.
    db().stock().upsertWarehouses({DolibarrWarehouse::fromMap({{"id", 3}, {"label", QStringLiteral("Réserve")}, {"town", QStringLiteral("Fès")}})});
    // Same category as the article's "Épicerie" but with a small first letter, so the two
    // spellings compete for one path.
    db().catalog().insertCategory(PosCategory::fromMap({{"name", QStringLiteral("épicerie")}}));
    const Product p = fullArticle();
    auto dialog = opened(p);

    EXPECT_EQ(field(dialog.get(), QStringLiteral("editProductName"))->text(), QStringLiteral("Huile d'olive 1L"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("editProductReference"))->text(), QStringLiteral("HUI-01"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("editProductBarcode"))->text(), QStringLiteral("6111234567890"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("productFormSalePrice"))->text(), QStringLiteral("120.00"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("productFormCostPrice"))->text(), QStringLiteral("80.00"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("productFormMinStock"))->text(), QStringLiteral("2.50"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("productFormWholesale"))->text(), QStringLiteral("95.00"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("productFormPackQty"))->text(), QStringLiteral("12"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("productFormPackPrice"))->text(), QStringLiteral("1300.00"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("productFormPackBarcode"))->text(), QStringLiteral("6120000000012"));
    // The advanced section is found already open because the article has values that belong there,
    // such as its pack.
    EXPECT_TRUE(named<ProductFormAdvancedSection>(dialog.get(), QStringLiteral("productFormAdvanced"))->isOpen());
    // The caption drops the fraction: a stock of 7.8 is shown as 7, not rounded up to 8.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("editProductStockCaption")), QStringLiteral("Produit physique (Stock actuel : 7)"));
    EXPECT_TRUE(named<ToggleSwitch>(dialog.get(), QStringLiteral("edit_switch_track_lots"))->isChecked());
    EXPECT_TRUE(named<QPushButton>(dialog.get(), QStringLiteral("edit_btn_add_lot"))->isVisibleTo(dialog.get()));
    // The article has no variants yet, so the button is hidden. This is the starting point for the
    // switch clicked near the end of the test.
    EXPECT_FALSE(named<QPushButton>(dialog.get(), QStringLiteral("edit_btn_manage_variants"))->isVisibleTo(dialog.get()));
    EXPECT_EQ(named<QComboBox>(dialog.get(), QStringLiteral("productFormVatRate"))->currentText(), QStringLiteral("20% (Taux Normal)"));
    // 100 before tax minus a cost of 80 gives 20,00. The label uses a decimal comma, while the
    // input fields use a point.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormMarginAmount")), QStringLiteral("Marge Brute : 20,00 DH"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("editProductSoldOutSubtitle")),
              QStringLiteral("Activez pour bloquer temporairement la vente sans modifier le stock."));

    // The article's own spelling of its path wins over the tree's, and stays selected.
    EXPECT_EQ(dialog->selectedPathKey(), QStringLiteral("Épicerie||Huiles||"));
    EXPECT_EQ(dialog->categoryPaths().first().key(), QStringLiteral("Épicerie||Huiles||"));
    // A warehouse the list lacks: the first one is shown, the article's own id is kept.
    EXPECT_EQ(named<QComboBox>(dialog.get(), QStringLiteral("editProductWarehouse"))->currentText(), QStringLiteral("#3 Réserve (Fès)"));
    EXPECT_EQ(dialog->draft().warehouseId, 9);

    // Variants turned on: its button is offered before any save and opens the variant editor.
    named<ToggleSwitch>(dialog.get(), QStringLiteral("edit_switch_has_variants"))->click();
    QPushButton* variants = named<QPushButton>(dialog.get(), QStringLiteral("edit_btn_manage_variants"));
    ASSERT_TRUE(variants->isVisibleTo(dialog.get()));
    bool editorShown = false;
    // The handler is registered before the click because the click opens a modal editor. The flag
    // is what proves that the editor appeared.
    whenModal<VariantMatrixEditorDialog>([](VariantMatrixEditorDialog*) {}, &editorShown);
    variants->click();
    EXPECT_TRUE(editorShown);

    // The notice is hidden first so that it does not cover part of the pictures.
    CartViews::hideNotice(dialog.get());
    picture(dialog.get(), QStringLiteral("edit_product_wide_top"));
    auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("editProductBody"));
    body->ensureWidgetVisible(named<QWidget>(dialog.get(), QStringLiteral("editProductSoldOutCard")), 0, 200);
    picture(dialog.get(), QStringLiteral("edit_product_wide_middle"));
    // Larger than any real scroll range here: the scroll bar limits the value to its maximum, so
    // this means the very bottom whatever the height of the content.
    body->verticalScrollBar()->setValue(100000);
    picture(dialog.get(), QStringLiteral("edit_product_wide_bottom"));
}

TEST_F(EditProductDialogTest, NarrowWindowFoldsTheRows)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    Product p = fullArticle();
    // Stored as sold out before opening, so the card must start with its blocked text instead of
    // the invitation to activate it seen in the previous test.
    p.is86 = true;
    db().catalog().upsertProducts({p});
    // The window is resized before the form is built, because the form is expected to fit the
    // width of its parent when it opens.
    window->resize(420, 760);
    auto dialog = opened(storedNow(p.id));
    EXPECT_LE(dialog->width(), 420);
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("editProductSoldOutSubtitle")),
              QStringLiteral("Article bloqué sur la caisse jusqu'à réactivation manuelle."));
    picture(dialog.get(), QStringLiteral("edit_product_narrow_top"));
    dialog->findChild<QScrollArea*>(QStringLiteral("editProductBody"))->verticalScrollBar()->setValue(100000);
    picture(dialog.get(), QStringLiteral("edit_product_narrow_bottom"));
}

TEST_F(EditProductDialogTest, OpeningValuesFollowTheSettings)
{
    // {stored ttc, stored ht, rate, VAT off, prices with tax} -> the price shown.
    struct Case {
        double ttc, ht, rate;
        bool vatOff, withTax;
        const char* shown;
    };
    // With tax shown, the stored 120 is used as it is. Without tax, the stored 100 is used, and
    // when that is 0 it is worked out: 120 / 1.20 = 100 and 12 / 1.20 = 10. With VAT off, the
    // price with tax wins even though prices are set to be without tax: 50, not 45.
    const Case cases[] = {{120, 100, 20, false, true, "120.00"}, {120, 100, 20, false, false, "100.00"},
                          {120, 0, 20, false, false, "100.00"},  {12, 0, 20, false, false, "10.00"},
                          {50, 45, 10, true, false, "50.00"}};
    for (const Case& c : cases) {
        Product p;
        p.priceTtc = c.ttc;
        p.priceHt = c.ht;
        p.vatRate = c.rate;
        EXPECT_EQ(ProductEditRules::draftOf(p, c.vatOff, c.withTax).salePrice, QString::fromLatin1(c.shown)) << c.ttc << " " << c.ht;
    }
    EXPECT_EQ(ProductEditRules::quantityText(5), QStringLiteral("5"));
    // A value that differs from a whole number by floating-point noise counts as whole, so the
    // text is "5" and not "5.00".
    EXPECT_EQ(ProductEditRules::quantityText(4.9999999), QStringLiteral("5"));
    EXPECT_EQ(ProductEditRules::quantityText(2.5), QStringLiteral("2.50"));

    // A product with nothing advanced set keeps the section closed. The sold-out flag alone, or a
    // pack quantity alone, is enough to open it.
    Product plain;
    EXPECT_FALSE(ProductEditRules::advancedStartsOpen(plain));
    plain.is86 = true;
    EXPECT_TRUE(ProductEditRules::advancedStartsOpen(plain));
    Product pack;
    pack.packQty = 6;
    EXPECT_TRUE(ProductEditRules::advancedStartsOpen(pack));

    // A blank category opens on "Général"; "Tous" is never a path, the form falls back on "Général".
    Product blank;
    blank.category = QStringLiteral("  ");
    EXPECT_EQ(ProductEditRules::ownPath(blank).key(), QStringLiteral("Général||||"));
    Product all = stored(7, QStringLiteral("Sac"), 2, 10);
    // In capitals, to show that the reserved name is recognised whatever its case.
    all.category = QStringLiteral("TOUS");
    db().catalog().upsertProducts({all});
    auto dialog = opened(all);
    EXPECT_EQ(dialog->selectedPathKey(), QStringLiteral("Général||||"));
    // The fallback concerns the selected path; the draft still carries the article's own category
    // text, so opening the form does not by itself change it.
    EXPECT_EQ(dialog->draft().category, QStringLiteral("TOUS"));
}

TEST_F(EditProductDialogTest, KitchenCodesAreNormalised)
{
    // Each pair is a stored text and the code expected from it, with nullptr meaning no code.
    // Spaces around the text and its case are ignored, as in " ALL ", and French names, English
    // names and snake_case forms lead to the same code. "none" is a code of its own, different
    // from no code at all.
    const std::pair<const char*, const char*> stations[] = {
        {"", nullptr},          {"auto", nullptr},         {" ALL ", nullptr},          {"Boissons", "bar"},
        {"drinks", "bar"},      {"Chaud", "hotKitchen"},   {"Cuisine", "hotKitchen"},   {"hot_kitchen", "hotKitchen"},
        {"Rotisserie", "grill"}, {"four", "pizza"},         {"garde-manger", "coldKitchen"}, {"cold_kitchen", "coldKitchen"},
        {"Pastry", "dessert"},  {"desserts", "dessert"},   {"Aucune", "none"},          {"none", "none"},
        {"salade", nullptr},    {"sushi", nullptr}};
    for (const auto& [text, code] : stations) {
        // The input is decoded as UTF-8 because these tables hold accented text; the expected
        // codes are plain ASCII, for which Latin-1 is enough.
        const std::optional<QString> got = ProductEditRules::normalizeStationCode(QString::fromUtf8(text));
        EXPECT_EQ(got, code ? std::optional<QString>(QString::fromLatin1(code)) : std::nullopt) << text;
    }
    EXPECT_EQ(ProductEditRules::normalizeStationCode(std::nullopt), std::nullopt);
    // Courses are matched more strictly than stations: "entree" is known but the accented "Entrée"
    // is not, and "desserts" gives no code here although the station table accepts it.
    const std::pair<const char*, const char*> courses[] = {
        {"", nullptr},       {"auto", nullptr},     {"Boissons", "drinks"}, {"entree", "starter"}, {"Entrée", nullptr},
        {"STARTER", "starter"}, {"plat", "main"},    {"Accompagnement", "side"}, {"dessert", "dessert"}, {"desserts", nullptr}};
    for (const auto& [text, code] : courses) {
        const std::optional<QString> got = ProductEditRules::normalizeCourseCode(QString::fromUtf8(text));
        EXPECT_EQ(got, code ? std::optional<QString>(QString::fromLatin1(code)) : std::nullopt) << text;
    }

    // On the form: "Chaud" opens on "Cuisine Chaude" and is stored as its code; "sushi" is stored as none.
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::restaurant).success);
    Product p = stored(8, QStringLiteral("Tajine"), 70, 0);
    p.kitchenStation = QStringLiteral("Chaud");
    p.defaultCourse = QStringLiteral("sushi");
    db().catalog().upsertProducts({p});
    auto dialog = opened(storedNow(p.id));
    EXPECT_EQ(named<QComboBox>(dialog.get(), QStringLiteral("editProductKitchenStation"))->currentText(), QStringLiteral("Cuisine Chaude"));
    EXPECT_EQ(named<QComboBox>(dialog.get(), QStringLiteral("editProductDefaultCourse"))->currentText(), QStringLiteral("Automatique"));
    // The result is read right after this call, so the save has to be finished when it returns.
    dialog->saveProduct();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(storedNow(p.id).kitchenStation, QStringLiteral("hotKitchen"));
    // The unknown course is cleared by the save even though nobody touched its box, which showed
    // the automatic choice.
    EXPECT_EQ(storedNow(p.id).defaultCourse, std::nullopt);
}

TEST_F(EditProductDialogTest, APriceVatAndCodeChangeIsStoredOverTheCurrentRow)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    erp->setDatabase(&db());
    // Forced offline, so the change has to be left in the local sync queue, where it is counted at
    // the end of the test.
    erp->setForceOffline(true);
    const Product p = fullArticle();
    auto dialog = opened(p);
    // A sale at the till meanwhile: the save keeps the stock as it is now.
    db().writer()->execute(QStringLiteral("UPDATE products SET stock_reel = 5 WHERE id = ?"), {p.id});

    field(dialog.get(), QStringLiteral("editProductName"))->setText(QStringLiteral("  Huile d'olive extra 1L "));
    field(dialog.get(), QStringLiteral("editProductReference"))->setText(QString());
    // Typed through a French keyboard: the digits come back at once.
    field(dialog.get(), QStringLiteral("editProductBarcode"))->setText(QStringLiteral("&é'(-"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("editProductBarcode"))->text(), QStringLiteral("12456"));
    field(dialog.get(), QStringLiteral("productFormSalePrice"))->setText(QStringLiteral("10,00"));
    QComboBox* vat = named<QComboBox>(dialog.get(), QStringLiteral("productFormVatRate"));
    // The rate is looked up by its numeric data and not by its label, so the wording of the list
    // may change without breaking this step.
    pick(vat, vat->findData(7.0));
    field(dialog.get(), QStringLiteral("productFormCostPrice"))->setText(QString());
    // 10 / 1.07 = 9.3458 before tax, minus the stored cost of 80, gives -70.65. The emptied cost
    // field therefore falls back on the stored cost in the margin too, not on zero.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormMarginAmount")), QStringLiteral("Marge Brute : -70,65 DH"));
    dialog->saveProduct();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);

    const Product s = storedNow(p.id);
    EXPECT_EQ(s.label, QStringLiteral("Huile d'olive extra 1L"));
    // An emptied reference is stored as empty, whereas an emptied cost keeps its old value.
    EXPECT_EQ(s.ref, QString());
    EXPECT_EQ(s.barcode, QStringLiteral("12456"));
    EXPECT_DOUBLE_EQ(s.priceTtc, 10);
    // The price before tax is kept to four decimals: 10 / 1.07 = 9.345794 becomes 9.3458.
    EXPECT_DOUBLE_EQ(s.priceHt, 9.3458);
    EXPECT_DOUBLE_EQ(s.vatRate, 7);
    EXPECT_DOUBLE_EQ(s.costPriceHt, 80); // emptied: the stored cost stays
    // Neither the 7.8 the form was opened with nor the 7 it displayed: the save starts from the
    // row as it is at that moment.
    EXPECT_DOUBLE_EQ(s.stockReel, 5);
    EXPECT_EQ(s.colorHex, QStringLiteral("#FF8800"));
    // The id missing from the warehouse list survives a save, although the box displays another
    // warehouse.
    EXPECT_EQ(s.warehouseId, 9);
    EXPECT_EQ(s.subcategory, QStringLiteral("Huiles"));
    EXPECT_DOUBLE_EQ(s.minStockAlert, 2.5);
    EXPECT_EQ(s.packBarcode, QStringLiteral("6120000000012"));
    EXPECT_TRUE(s.trackLots);
    EXPECT_EQ(productUpdatesQueued(), 1);
    EXPECT_TRUE(soldOutEntries().isEmpty());
    // Lets the work started by the save end before the fixture and its database are torn down.
    erp->waitForIdle();
}

TEST_F(EditProductDialogTest, PricesAreBuiltAsTheSettingsSay)
{
    Product received;
    received.id = 5;
    received.priceTtc = 120;
    received.priceHt = 100;
    received.vatRate = 20;
    received.costPriceHt = 30;
    // {typed price, rate, VAT off, prices with tax} -> {ttc, ht, rate}.
    struct Case {
        const char* typed;
        double rate;
        bool vatOff, withTax;
        double ttc, ht, storedRate;
    };
    // Text that is not a number, or an empty field, leaves the stored 120 and 100, while "0" is a
    // real price and is stored. Without tax, 99.99 x 1.20 = 119.988 is rounded to 119.99. With VAT
    // off, both prices take the typed value and the stored rate becomes 0, whatever rate the draft
    // holds.
    const Case cases[] = {
        {"120.00", 20, false, true, 120, 100, 20},  {"10,00", 7, false, true, 10, 9.3458, 7},
        {"99.99", 20, false, false, 119.99, 99.99, 20}, {"abc", 20, false, true, 120, 100, 20},
        {"", 20, false, false, 120, 100, 20},       {"0", 20, false, true, 0, 0, 20},
        {"15.5", 20, true, false, 15.5, 15.5, 0},    {"8", 0, false, true, 8, 8, 0},
    };
    for (const Case& c : cases) {
        // The draft starts from the received product and then has its price and rate replaced, as
        // if a user had edited those two fields.
        ProductFormRules::ProductDraft d = ProductEditRules::draftOf(received, c.vatOff, c.withTax);
        d.salePrice = QString::fromLatin1(c.typed);
        d.vatRate = c.rate;
        const Product p = ProductEditRules::buildEdited(d, received, received, false, c.vatOff, c.withTax);
        EXPECT_DOUBLE_EQ(p.priceTtc, c.ttc) << c.typed;
        EXPECT_DOUBLE_EQ(p.priceHt, c.ht) << c.typed;
        EXPECT_DOUBLE_EQ(p.vatRate, c.storedRate) << c.typed;
    }
    ProductFormRules::ProductDraft d = ProductEditRules::draftOf(received, false, true);
    // A cost that cannot be read keeps the stored 30, in the same way as an unreadable sale price.
    d.costPrice = QStringLiteral("n/a");
    EXPECT_DOUBLE_EQ(ProductEditRules::buildEdited(d, received, received, false, false, true).costPriceHt, 30);

    // Stored more finely than the form shows: left untouched, the prices stay as stored.
    Product fine = received;
    // 8.325 and 3.456 have three decimals but the form shows two, so reading the shown text back
    // would alter them: the cost would become 3.46. Both tax settings are tried because each one
    // shows a different price field.
    fine.priceHt = 8.325;
    fine.priceTtc = 9.99;
    fine.costPriceHt = 3.456;
    for (const bool withTax : {true, false}) {
        const Product untouched = ProductEditRules::buildEdited(ProductEditRules::draftOf(fine, false, withTax), fine, fine, false, false, withTax);
        EXPECT_DOUBLE_EQ(untouched.priceHt, 8.325) << withTax;
        EXPECT_DOUBLE_EQ(untouched.priceTtc, 9.99) << withTax;
        EXPECT_DOUBLE_EQ(untouched.costPriceHt, 3.456) << withTax;
    }
}

TEST_F(EditProductDialogTest, AScannersEnterInTheBarcodeFieldMovesOnWithoutSaving)
{
    const Product p = fullArticle();
    // The whole row is taken as a map, so the comparison at the end covers every field the map
    // holds and not just the barcode.
    const QVariantMap before = storedNow(p.id).toMap();
    auto dialog = opened(storedNow(p.id));
    QLineEdit* code = field(dialog.get(), QStringLiteral("editProductBarcode"));
    code->setFocus();
    code->setText(QStringLiteral("6111234567890"));
    // A scanner ends its code with Enter, which in a Qt dialog normally presses the default
    // button. The field has to absorb the key, or scanning a code would save and close the form.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(storedNow(p.id).toMap(), before);
}

TEST_F(EditProductDialogTest, CancelWritesNothing)
{
    const Product p = fullArticle();
    const QVariantMap before = storedNow(p.id).toMap();
    bool seen = false;
    // The static open() blocks until the form closes, so the edits and the Escape key are prepared
    // here and run while it is on screen.
    whenModal<EditProductDialog>([&](EditProductDialog* d) {
        field(d, QStringLiteral("editProductName"))->setText(QStringLiteral("Autre nom"));
        // The sold-out switch is changed as well, so cancelling is also shown to leave the journal
        // empty.
        named<ToggleSwitch>(d, QStringLiteral("edit_switch_is_86"))->click();
        QTest::keyClick(d, Qt::Key_Escape);
    }, &seen);
    EXPECT_FALSE(EditProductDialog::open(window.get(), p));
    EXPECT_TRUE(seen);
    // Same check through the Cancel button, after a price change this time: both ways out make
    // open() return false.
    whenModal<EditProductDialog>([&](EditProductDialog* d) {
        field(d, QStringLiteral("productFormSalePrice"))->setText(QStringLiteral("1"));
        named<QPushButton>(d, QStringLiteral("editProductCancel"))->click();
    }, &seen);
    EXPECT_FALSE(EditProductDialog::open(window.get(), p));
    EXPECT_TRUE(seen);
    EXPECT_EQ(storedNow(p.id).toMap(), before);
    EXPECT_EQ(productUpdatesQueued(), 0);
    EXPECT_TRUE(soldOutEntries().isEmpty());
}

TEST_F(EditProductDialogTest, ARefusedSaveKeepsTheForm)
{
    const Product p = fullArticle();
    const QVariantMap before = storedNow(p.id).toMap();
    auto dialog = opened(p);
    // Clicks Save, checks that the form is still visible and no longer marked as saving, and
    // returns the notice shown. A form left in the saving state could not be tried again, as the
    // next steps do.
    const auto refusal = [&] {
        named<QPushButton>(dialog.get(), QStringLiteral("editProductSave"))->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isSaving());
        return CartViews::currentNoticeText(dialog.get());
    };
    // Spaces alone count as no name, since the name is trimmed before it is stored.
    field(dialog.get(), QStringLiteral("editProductName"))->setText(QStringLiteral("   "));
    EXPECT_EQ(refusal(), QStringLiteral("Le libellé de l'article est obligatoire"));
    field(dialog.get(), QStringLiteral("editProductName"))->setText(QStringLiteral("Huile 2L"));

    // A write the database refuses is said, and the form keeps what was typed.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_edit BEFORE UPDATE ON products BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_EQ(refusal(), QStringLiteral("Erreur lors de l'enregistrement : disque plein"));
    // Removed before the next step, because it would also abort the direct UPDATE that plays the
    // other station.
    db().writer()->execute(QStringLiteral("DROP TRIGGER refuse_edit"));
    EXPECT_EQ(field(dialog.get(), QStringLiteral("editProductName"))->text(), QStringLiteral("Huile 2L"));
    // The failed write left no trace: the row equals the copy taken before the form was opened.
    EXPECT_EQ(storedNow(p.id).toMap(), before);

    // Another station renamed the article meanwhile: nothing is overwritten.
    db().writer()->execute(QStringLiteral("UPDATE products SET label = 'Huile (poste 2)' WHERE id = ?"), {p.id});
    EXPECT_EQ(refusal(), ProductEditRules::changedElsewhereMessage());
    EXPECT_EQ(storedNow(p.id).label, QStringLiteral("Huile (poste 2)"));

    // And then deleted it: the save does not bring it back.
    db().catalog().deleteProduct(p.id);
    // Saving must not insert a missing row. An upsert from the form's copy would silently recreate
    // the article deleted elsewhere.
    EXPECT_EQ(refusal(), ProductEditRules::deletedElsewhereMessage());
    EXPECT_FALSE(db().catalog().getProductById(p.id));
}

TEST_F(EditProductDialogTest, OnlyAChanged86FlagIsJournalled)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    const Product p = fullArticle();
    auto dialog = opened(p);
    ProductEditSoldOutCard* card = named<ProductEditSoldOutCard>(dialog.get(), QStringLiteral("editProductSoldOutCard"));
    // Clicks the card itself, near its left edge at mid-height and away from the switch, to show
    // that the whole card works as a toggle.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, card->height() / 2));
    EXPECT_TRUE(dialog->isSoldOut());
    // Second toggle, through the switch: the flag is back to its stored value. The save that
    // follows has no change of flag to record, so the journal stays empty.
    named<ToggleSwitch>(dialog.get(), QStringLiteral("edit_switch_is_86"))->click();
    EXPECT_FALSE(dialog->isSoldOut());
    dialog->saveProduct();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(soldOutEntries().isEmpty());

    // A new form on the fresh row, where the flag really changes from off to on and exactly one
    // entry must appear.
    auto again = opened(storedNow(p.id));
    named<ToggleSwitch>(again.get(), QStringLiteral("edit_switch_is_86"))->click();
    again->findChild<QScrollArea*>(QStringLiteral("editProductBody"))
        ->ensureWidgetVisible(named<QWidget>(again.get(), QStringLiteral("editProductSoldOutCard")), 0, 200);
    picture(again.get(), QStringLiteral("edit_product_86_on"));
    again->saveProduct();
    ASSERT_EQ(again->result(), QDialog::Accepted);
    EXPECT_TRUE(storedNow(p.id).is86);
    const QList<AuditLogEntry> entries = soldOutEntries();
    ASSERT_EQ(entries.size(), 1);
    // The entry names the article and carries the user logged in at the start, so the login above
    // is needed for the checks that follow.
    EXPECT_EQ(entries.first().details, QStringLiteral("Article \"Huile d'olive 1L\" marqué en rupture temporaire (86)"));
    EXPECT_EQ(entries.first().user_name, QStringLiteral("Amina"));
    EXPECT_EQ(entries.first().user_role, QStringLiteral("admin"));
    EXPECT_EQ(entries.first().entity_type, QStringLiteral("product"));
    EXPECT_EQ(entries.first().entity_id, QString::number(p.id));
}

TEST_F(EditProductDialogTest, DeletingAsksFirst)
{
    const Product p = fullArticle();
    auto dialog = opened(p);
    bool seen = false;
    QString question;
    whenModal<ProductEditConfirmDialog>([&](ProductEditConfirmDialog* d) {
        question = labelText(d, QStringLiteral("productEditConfirmMessage"));
        // Escape answers no: the form stays open and the article stays in the catalogue.
        QTest::keyClick(d, Qt::Key_Escape);
    }, &seen);
    named<QPushButton>(dialog.get(), QStringLiteral("editProductDelete"))->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(question, QStringLiteral("Voulez-vous vraiment supprimer \"Huile d'olive 1L\" (HUI-01) ?\nCette action est irréversible en base locale."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(db().catalog().getProductById(p.id));

    whenModal<ProductEditConfirmDialog>([&](ProductEditConfirmDialog* d) {
        named<QPushButton>(d, QStringLiteral("productEditConfirmAccept"))->click();
    }, &seen);
    named<QPushButton>(dialog.get(), QStringLiteral("editProductDelete"))->click();
    ASSERT_TRUE(seen);
    // A confirmed deletion closes the form with the same result as a save, so a caller sees that
    // the catalogue has changed.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(db().catalog().getProductById(p.id));
    EXPECT_EQ(notice(), QStringLiteral("Article \"Huile d'olive 1L\" supprimé du catalogue local"));
}

TEST_F(EditProductDialogTest, OptionGroupsOfThisArticleAloneAreRemovedAfterAQuestion)
{
    // The option group buttons are used below, so the mode is set before the form is built.
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::fastFood).success);
    Product p = stored(30, QStringLiteral("Tacos"), 45, 0);
    p.vatRate = 5.5;
    db().catalog().upsertProducts({p});
    ModifierGroup own;
    own.id = QStringLiteral("grp-own");
    own.name = QStringLiteral("Viandes");
    // Linked to article 30 alone, so taking it off here would leave the group without any article.
    // That is the case in which the form asks.
    own.product_ids = {30};
    db().hospitality().saveModifierGroup(own);
    ModifierGroup shared;
    shared.id = QStringLiteral("grp-shared");
    shared.name = QStringLiteral("Sauces");
    // Also linked to article 31, so the group outlives its removal from this one.
    shared.product_ids = {30, 31};
    db().hospitality().saveModifierGroup(shared);

    auto dialog = opened(storedNow(30));
    // The stored rate is offered even at 5.5.
    EXPECT_EQ(named<QComboBox>(dialog.get(), QStringLiteral("productFormVatRate"))->currentText(), QStringLiteral("5.5% (Taux transitoire)"));
    // Both groups start enabled because both list article 30.
    EXPECT_EQ(dialog->enabledOptionGroups(), (QSet<QString>{own.id, shared.id}));
    bool asked = false;
    QString title;
    whenModal<ProductEditConfirmDialog>([&](ProductEditConfirmDialog* d) {
        title = d->options().title;
        named<QPushButton>(d, QStringLiteral("productEditConfirmAccept"))->click();
    }, &asked);
    named<QPushButton>(dialog.get(), QStringLiteral("productFormOptionGroup_grp-own"))->click();
    ASSERT_TRUE(asked);
    EXPECT_EQ(title, QStringLiteral("Retirer \"Viandes\" ?"));
    // The accepted question marks the group in the form's own list; the database is read after the
    // save to see the effect.
    EXPECT_TRUE(dialog->optionGroupsToDelete().contains(own.id));
    // Qt destroys objects passed to deleteLater() from the event loop. The pending deletions are
    // run by hand so that the lookup below does not find the old button.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(named<QPushButton>(dialog.get(), QStringLiteral("productFormOptionGroup_grp-own")));
    // A group shared with another article goes without a question.
    asked = false;
    // The handler does nothing but set the flag, so a question asked by mistake would be noticed.
    whenModal<ProductEditConfirmDialog>([](ProductEditConfirmDialog*) {}, &asked);
    named<QPushButton>(dialog.get(), QStringLiteral("productFormOptionGroup_grp-shared"))->click();
    // Gives a dialog opened through the event loop the chance to appear before its absence is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
    dialog->saveProduct();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(storedNow(30).vatRate, 5.5);
    bool ownLeft = false;
    for (const ModifierGroup& g : db().hospitality().getModifierGroups()) {
        ownLeft |= g.id == own.id;
        if (g.id == shared.id) {
            // Just article 30 was taken out: {30, 31} becomes {31} and the group itself stays.
            EXPECT_EQ(g.product_ids, QList<qint64>{31});
        }
    }
    EXPECT_FALSE(ownLeft);
}

TEST_F(EditProductDialogTest, OptionGroupsChangedElsewhereWhileTheFormIsOpenKeepThoseChanges)
{
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::fastFood).success);
    db().catalog().upsertProducts({stored(30, QStringLiteral("Tacos"), 45, 0)});
    ModifierGroup own;
    own.id = QStringLiteral("grp-own");
    own.name = QStringLiteral("Viandes");
    own.product_ids = {30};
    db().hospitality().saveModifierGroup(own);
    ModifierGroup shared;
    shared.id = QStringLiteral("grp-shared");
    shared.name = QStringLiteral("Sauces");
    shared.product_ids = {30, 31};
    db().hospitality().saveModifierGroup(shared);

    auto dialog = opened(storedNow(30));
    // Accepts the question for "Viandes", which at this moment still belongs to article 30 alone.
    whenModal<ProductEditConfirmDialog>([](ProductEditConfirmDialog* d) { named<QPushButton>(d, QStringLiteral("productEditConfirmAccept"))->click(); });
    named<QPushButton>(dialog.get(), QStringLiteral("productFormOptionGroup_grp-own"))->click();
    ASSERT_TRUE(dialog->optionGroupsToDelete().contains(own.id));
    named<QPushButton>(dialog.get(), QStringLiteral("productFormOptionGroup_grp-shared"))->click();
    // Meanwhile another station puts article 33 in "Viandes" and article 32 in a renamed "Sauces".
    own.product_ids = {30, 33};
    db().hospitality().saveModifierGroup(own);
    shared.product_ids = {30, 31, 32};
    shared.name = QStringLiteral("Sauces maison");
    db().hospitality().saveModifierGroup(shared);

    dialog->saveProduct();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // Indexed by id, so the checks do not depend on the order in which the groups are returned.
    QHash<QString, ModifierGroup> now;
    for (const ModifierGroup& g : db().hospitality().getModifierGroups())
        now.insert(g.id, g);
    ASSERT_TRUE(now.contains(own.id));
    // The save works on the group as it is now: 30 is taken out of {30, 33} and, as 33 remains,
    // the group is kept.
    EXPECT_EQ(now[own.id].product_ids, QList<qint64>{33});
    ASSERT_TRUE(now.contains(shared.id));
    // Article 32, added meanwhile, and the new name below both survive; writing back the copy read
    // when the form opened would have lost them.
    EXPECT_EQ(now[shared.id].product_ids, (QList<qint64>{31, 32}));
    EXPECT_EQ(now[shared.id].name, QStringLiteral("Sauces maison"));
}

using ArticlesEditWiringTest = ManagementTabTest<ArticlesStockTab>;

// The tab opens the form on the row as stored and reloads after a save only.
TEST_F(ArticlesEditWiringTest, SavingFromTheTabReloadsTheList)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // This copy keeps the label "Savon" and is passed to the tab later, standing for a list line
    // that has become out of date.
    const Product listed = stored(12, QStringLiteral("Savon"), 8, 20);
    open();
    db().writer()->execute(QStringLiteral("UPDATE products SET label = 'Savon noir' WHERE id = 12"));
    bool seen = false;
    QString shownName;
    whenModal<EditProductDialog>([&](EditProductDialog* d) {
        shownName = d->findChild<QLineEdit*>(QStringLiteral("editProductName"))->text();
        d->findChild<QLineEdit*>(QStringLiteral("productFormSalePrice"))->setText(QStringLiteral("9"));
        d->saveProduct();
    }, &seen);
    // Created after the tab has been opened and before the edit, so that it watches for the reload
    // caused by the save.
    QSignalSpy reloaded(context.get(), &ManagementContext::loadFinished);
    tab->editProduct(listed);
    ASSERT_TRUE(seen);
    // The name comes from the row renamed by SQL, not from the copy passed in, so the tab read the
    // article again before opening the form.
    EXPECT_EQ(shownName, QStringLiteral("Savon noir"));
    ASSERT_TRUE(reloaded.count() > 0 || reloaded.wait(10000));
    EXPECT_DOUBLE_EQ(db().catalog().getProductById(12)->priceTtc, 9);

    // Gone meanwhile: no form, the list is read again.
    db().catalog().deleteProduct(12);
    // Forgets the reload caused by the save, otherwise the last check would pass without a second
    // one.
    reloaded.clear();
    whenModal<EditProductDialog>([](EditProductDialog*) {}, &seen);
    // The old copy is passed again although its row is gone, so the tab has to notice it by itself
    // and show a notice instead of the form.
    tab->editProduct(listed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen);
    EXPECT_EQ(notice(), QStringLiteral("Cet article n'existe plus dans le catalogue local : la liste est rechargée."));
    ASSERT_TRUE(reloaded.count() > 0 || reloaded.wait(10000));
}

} // namespace
