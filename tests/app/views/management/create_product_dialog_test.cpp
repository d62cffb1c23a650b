/*
 * Fills in the article creation form through its widgets, looked up by object name, and checks
 * what it shows and what reaches the catalogue, stock and option group tables. Settings,
 * warehouses, suppliers and categories are written before a dialog is built, because it loads its
 * lists by itself and announces them with `loaded`. The fields are then typed, a save is started
 * by the button, the Return key or saveProduct(), and the article is read back by its reference.
 * Window, database and settings come from the cart fixture. The platform channel registry is
 * reached through a shared instance, so a handler put there by a test has to be taken out again.
 */
#include "test_support.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "../widgets/cart_panel_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/people_store.h"
#include "core/database/stock_store.h"
#include "core/platform/platform_channels.h"
#include "views/management/category_management_dialog.h"
#include "views/management/create_product_dialog.h"
#include "utils/ean_barcode_helper.h"
#include "views/management/product_form_picture.h"
#include "views/management/product_form_advanced_section.h"
#include "views/management/supplier_form_dialog.h"
#include "views/widgets/toggle_switch.h"

namespace {

// Plays the native file chooser, so that a test decides which file was "picked" without any window
// opening. The registry receives a plain pointer to it, so the object has to live as long as it is
// registered.
class PickedFile : public PlatformChannelHandler {
public:
    explicit PickedFile(PlatformReply answer)
        : _answer(std::move(answer))
    {
    }
    // Method name and arguments are ignored: the reply given at construction comes back however
    // often the channel is asked.
    PlatformReply handle(const QString&, const QVariantMap&) override { return _answer; }

private:
    PlatformReply _answer;
};

// Gives the tests a shown parent window, a dialog that has finished loading, a way to type by
// field name and a look-up of what was stored.
class CreateProductDialogTest : public CartViewTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the window shown on the next line comes from it.
        CartViewTest::SetUp();
        window->show();
    }

    // A dialog over the test window with its lists loaded.
    std::unique_ptr<CreateProductDialog> opened(const QString& barcode = QString())
    {
        // The unique_ptr owns the dialog even though a window is passed to it. A dialog held in a
        // test's local variable is destroyed before TearDown() runs, hence before the fixture lets
        // go of the window.
        auto dialog = std::make_unique<CreateProductDialog>(barcode, window.get());
        // The spy is attached before show(), so that a load finishing during that call is still
        // counted.
        QSignalSpy loaded(dialog.get(), &CreateProductDialog::loaded);
        dialog->show();
        // wait() only notices signals emitted after it is called, so the count is looked at first;
        // otherwise a load already finished would cost ten seconds and then fail. EXPECT is used
        // because ASSERT cannot return from a function that has a result, so after a timeout the
        // caller still receives a dialog, but one without its lists.
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        return dialog;
    }

    // Replaces the whole text at once. setText() emits textChanged but not textEdited and sends no
    // key events, so whatever a test expects right after it, such as new margin figures, has to
    // follow from the text change alone. It works on hidden fields too, which the restaurant test
    // relies on. When the field is missing, ASSERT leaves only this helper and the calling test
    // goes on.
    static void type(QWidget* dialog, const QString& name, const QString& text)
    {
        QLineEdit* field = dialog->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setText(text);
    }

    // Reads the catalogue back from the database and gives the first article whose reference
    // matches exactly, or nothing, which callers check before using it. A duplicate would go
    // unnoticed here, which is why the second-try test counts the rows itself.
    std::optional<Product> storedByRef(const QString& ref)
    {
        for (const Product& p : db().catalog().getProducts())
            if (p.ref == ref)
                return p;
        return std::nullopt;
    }
};

TEST_F(CreateProductDialogTest, OpensWithTheScannedCodeAndTheNextFreeReference)
{
    stored(1, QStringLiteral("Thé"), 10, 5);
    Product numbered = product(2, QStringLiteral("Café"), 12, 5);
    // With 0041 in the catalogue the form has to propose 0042, keeping the prefix and the four
    // digits.
    numbered.ref = QStringLiteral("ART-0041");
    db().catalog().upsertProducts({numbered});

    // The blanks around the code are deliberate: the field must show the thirteen digits alone.
    auto dialog = opened(QStringLiteral("  6111234567890 "));
    EXPECT_EQ(named<QLineEdit>(dialog.get(), QStringLiteral("createProductBarcode"))->text(), QStringLiteral("6111234567890"));
    EXPECT_EQ(named<QLineEdit>(dialog.get(), QStringLiteral("createProductReference"))->text(), QStringLiteral("ART-0042"));
    EXPECT_FALSE(dialog->isLoading());
    // The draft holds price and stock as the text of their fields, which is why the defaults are
    // compared as "0.00" and "10", while the VAT rate is already a number.
    const ProductFormRules::ProductDraft d = dialog->draft();
    EXPECT_EQ(d.salePrice, QStringLiteral("0.00"));
    EXPECT_EQ(d.initialStock, QStringLiteral("10"));
    EXPECT_EQ(d.category, QStringLiteral("Général"));
    EXPECT_DOUBLE_EQ(d.vatRate, 20);
    EXPECT_FALSE(d.isService);
    // This test stores no warehouse of its own, yet the draft has to name one.
    EXPECT_EQ(d.warehouseId, 1);

    // "Générer EAN" replaces the scanned code without asking.
    named<QPushButton>(dialog.get(), QStringLiteral("createProductGenerateEan"))->click();
    const QString generated = named<QLineEdit>(dialog.get(), QStringLiteral("createProductBarcode"))->text();
    EXPECT_TRUE(generated.startsWith(QLatin1String("611")));
    // The scanned code starts with 611 as well, so the prefix alone would also pass if the button
    // did nothing. The check digit tells them apart: the first twelve digits of 6111234567890
    // weigh 27 + 3 × 26 = 105, which calls for a final 5, not 0.
    EXPECT_TRUE(EanBarcodeHelper::isValidEan13(generated));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Code-barres EAN-13 officiel généré : ") + generated);
    // "+ Gérer" opens the category manager.
    bool managerShown = false;
    // Armed before the click, because a modal dialog keeps click() from returning and nothing
    // written after it could reach the manager. The flag proves that one was really shown.
    whenModal<CategoryManagementDialog>([](CategoryManagementDialog*) {}, &managerShown);
    named<QPushButton>(dialog.get(), QStringLiteral("createProductManageCategories"))->click();
    EXPECT_TRUE(managerShown);

    // A reference typed before the lists arrive stays; a blank initial code leaves the field empty.
    auto typed = std::make_unique<CreateProductDialog>(QStringLiteral("   "), window.get());
    QSignalSpy loaded(typed.get(), &CreateProductDialog::loaded);
    type(typed.get(), QStringLiteral("createProductReference"), QStringLiteral("MA-REF"));
    // There is no look at the count here, unlike in opened(): the test depends on the load still
    // being under way, as a `loaded` emitted any earlier is exactly the case it does not want.
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(named<QLineEdit>(typed.get(), QStringLiteral("createProductReference"))->text(), QStringLiteral("MA-REF"));
    // Three blanks are trimmed to nothing, so they count as no code at all.
    EXPECT_TRUE(named<QLineEdit>(typed.get(), QStringLiteral("createProductBarcode"))->text().isEmpty());
}

// The form names one fault at a time, in the order label, reference, price. Each step below
// corrects the fault just reported in order to reach the next one.
TEST_F(CreateProductDialogTest, RefusalsAreSaidAndWriteNothing)
{
    auto dialog = opened();
    // Compared with the count at the end, so articles the fixture may have put in do not matter.
    const int before = db().catalog().getProducts().size();
    // Presses Save and reads the notice straight away, without waiting: a refusal has to be shown
    // before the click returns.
    const auto refusal = [&] {
        named<QPushButton>(dialog.get(), QStringLiteral("createProductSave"))->click();
        return CartViews::currentNoticeText(dialog.get());
    };
    EXPECT_EQ(refusal(), QStringLiteral("Le libellé de l'article est obligatoire"));
    type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("Câble USB-C"));
    // Overwrites the reference the form had proposed; blanks alone count as missing.
    type(dialog.get(), QStringLiteral("createProductReference"), QStringLiteral("  "));
    EXPECT_EQ(refusal(), QStringLiteral("La référence article est obligatoire"));
    type(dialog.get(), QStringLiteral("createProductReference"), QStringLiteral("ART-0100"));
    // Zero, an empty field and a text that is no number must all lead to the same message. The
    // price is passed to the failure output to show which of the three went wrong.
    for (const QString& price : {QStringLiteral("0"), QString(), QStringLiteral("abc")}) {
        type(dialog.get(), QStringLiteral("productFormSalePrice"), price);
        EXPECT_EQ(refusal(), QStringLiteral("Veuillez saisir un prix de vente valide")) << price.toStdString();
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(db().catalog().getProducts().size(), before);
    // A refusal must not cost the user what was already typed.
    EXPECT_EQ(named<QLineEdit>(dialog.get(), QStringLiteral("createProductName"))->text(), QStringLiteral("Câble USB-C"));
}

TEST_F(CreateProductDialogTest, SavesTheArticleWithItsInitialStock)
{
    // The login matters for two later checks: the cost price field, which is not there for a user
    // without the right to see it, and the cashier's name on the stock movement.
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // Label and town are both given because the picker's text is built from them, as checked
    // further down.
    db().stock().upsertWarehouses({DolibarrWarehouse::fromMap({{"id", 3}, {"label", QStringLiteral("Réserve")}, {"town", QStringLiteral("Fès")}})});
    Supplier supplier;
    supplier.id = 12;
    supplier.name = QStringLiteral("Atlas Distribution");
    db().people().upsertSuppliers({supplier});
    db().catalog().insertCategory(PosCategory::fromMap({{"name", QStringLiteral("Boissons")}}));

    auto dialog = opened();
    type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("  Jus d'orange 1L "));
    type(dialog.get(), QStringLiteral("createProductReference"), QStringLiteral("JUS-01"));
    // Typed through a French keyboard: the digits come back at once.
    type(dialog.get(), QStringLiteral("createProductBarcode"), QStringLiteral("&é'(-"));
    // The unshifted top row of a French keyboard gives & é " ' ( - for the digits 1 to 6. The text
    // typed here leaves out the double quote, so the result is 12456, without a 3.
    EXPECT_EQ(named<QLineEdit>(dialog.get(), QStringLiteral("createProductBarcode"))->text(), QStringLiteral("12456"));
    type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("120"));
    type(dialog.get(), QStringLiteral("productFormCostPrice"), QStringLiteral("80"));
    // The price typed includes 20% tax: 120 / 1.2 = 100 before tax. Less the cost of 80 that
    // leaves 20, and the rate is taken on the cost, 20 / 80 = 25%, not on the selling price, which
    // would give 20%.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormMarginPrice")), QStringLiteral("Prix HT : 100,00 DH"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormMarginAmount")), QStringLiteral("Marge Brute : 20,00 DH"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormMarginRate")), QStringLiteral("Taux de marge : 25.0 %"));
    type(dialog.get(), QStringLiteral("productFormCostPrice"), QStringLiteral("130"));
    // 100 - 130 = -30: a loss is shown with its sign, not cut off at zero, and the label also
    // carries a `negative` property.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormMarginAmount")), QStringLiteral("Marge Brute : -30,00 DH"));
    EXPECT_TRUE(named<QLabel>(dialog.get(), QStringLiteral("productFormMarginAmount"))->property("negative").toBool());
    // Put back to 80, the cost expected in the stored article.
    type(dialog.get(), QStringLiteral("productFormCostPrice"), QStringLiteral("80"));

    QComboBox* paths = named<QComboBox>(dialog.get(), QStringLiteral("createProductCategory"));
    const int boissons = paths->findData(QStringLiteral("Boissons||||"));
    // findData() answers -1 for an unknown key and entry 0 is the default category, so only an
    // index above 0 proves that the stored category is on offer.
    ASSERT_GT(boissons, 0);
    EXPECT_EQ(paths->itemText(0), QStringLiteral("Général"));
    paths->setCurrentIndex(boissons);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user. It
    // is emitted by hand so that slots connected to it run as they would after a real choice.
    emit paths->activated(boissons);
    QComboBox* suppliers = named<QComboBox>(dialog.get(), QStringLiteral("createProductSupplier"));
    // One entry comes before the stored supplier, which therefore sits at index 1.
    ASSERT_EQ(suppliers->count(), 2);
    suppliers->setCurrentIndex(1);
    emit suppliers->activated(1);
    // The test has not touched this picker: the warehouse stored above is preselected, and its
    // text is built as number, label and town.
    EXPECT_EQ(named<QComboBox>(dialog.get(), QStringLiteral("createProductWarehouse"))->currentText(), QStringLiteral("#3 Réserve (Fès)"));
    QPushButton* plus = named<QPushButton>(dialog.get(), QStringLiteral("createProductStockPlus"));
    // Two steps up from the default of 10 give the 12 expected in the stock and in the initial
    // movement.
    plus->click();
    plus->click();
    named<ToggleSwitch>(dialog.get(), QStringLiteral("create_switch_track_lots"))->click();
    named<QPushButton>(dialog.get(), QStringLiteral("productFormAdvancedHeader"))->click();
    type(dialog.get(), QStringLiteral("productFormMinStock"), QStringLiteral("5"));
    type(dialog.get(), QStringLiteral("productFormPackQty"), QStringLiteral("12"));
    type(dialog.get(), QStringLiteral("productFormPackPrice"), QStringLiteral("30"));
    // 30 for a pack of 12 makes 30 / 12 = 2.50 a unit.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormPackUnitPrice")), QStringLiteral("Prix unitaire en pack : 2,50 DH / unité"));

    picture(dialog.get(), QStringLiteral("create_product_retail_filled"));
    // A scroll bar limits the value to its maximum, so a number this large simply means the
    // bottom.
    dialog->findChild<QScrollArea*>(QStringLiteral("createProductBody"))->verticalScrollBar()->setValue(100000);
    picture(dialog.get(), QStringLiteral("create_product_retail_filled_bottom"));
    // Called directly, and the result is read on the next line: the dialog has to be accepted by
    // the time the call returns.
    dialog->saveProduct();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The success message is looked for on the window, since the dialog that produced it has
    // closed.
    EXPECT_EQ(CartViews::currentNoticeText(window.get()), QStringLiteral("Article \"Jus d'orange 1L\" ajouté avec succès au catalogue local !"));

    const std::optional<Product> p = storedByRef(QStringLiteral("JUS-01"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, dialog->savedProduct()->id);
    // The label was typed with blanks on both sides and is stored without them, as the notice
    // above already shows it.
    EXPECT_EQ(p->label, QStringLiteral("Jus d'orange 1L"));
    EXPECT_EQ(p->barcode, QStringLiteral("12456"));
    EXPECT_DOUBLE_EQ(p->priceTtc, 120);
    // Only the price with tax was typed; the price before tax is derived from the 20% rate.
    EXPECT_DOUBLE_EQ(p->priceHt, 100);
    EXPECT_DOUBLE_EQ(p->vatRate, 20);
    EXPECT_DOUBLE_EQ(p->costPriceHt, 80);
    EXPECT_DOUBLE_EQ(p->stockReel, 12);
    EXPECT_EQ(p->isService, 0);
    EXPECT_EQ(p->category, QStringLiteral("Boissons"));
    // A category without a second level leaves the subcategory unset, which is not the same as
    // storing an empty text.
    EXPECT_FALSE(p->subcategory);
    EXPECT_EQ(p->supplierId, 12);
    EXPECT_EQ(p->supplierName, QStringLiteral("Atlas Distribution"));
    EXPECT_EQ(p->warehouseId, 3);
    EXPECT_TRUE(p->trackLots);
    // Only lot tracking was switched on, so this one must have stayed off.
    EXPECT_FALSE(p->trackImei);
    EXPECT_DOUBLE_EQ(p->minStockAlert, 5);
    EXPECT_DOUBLE_EQ(p->packQty, 12);
    EXPECT_DOUBLE_EQ(p->packPriceTtc, 30);
    // Without this flag the checks inside the loop would pass unnoticed if no initial movement had
    // been written.
    bool initial = false;
    for (const StockMovementRow& m : db().stock().getStockMovements())
        if (m.productId == p->id && m.movementType == QStringLiteral("initial")) {
            initial = true;
            EXPECT_DOUBLE_EQ(m.quantity, 12);
            EXPECT_EQ(m.reason, QStringLiteral("Stock initial création article"));
            EXPECT_EQ(m.cashierName, QStringLiteral("Amina"));
            EXPECT_EQ(m.warehouseId, 3);
        }
    EXPECT_TRUE(initial);
}

// "+ Nouveau" creates a supplier and the picker shows it selected; the article is saved with it.
TEST_F(CreateProductDialogTest, ASupplierCreatedFromTheFormIsSelected)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    auto dialog = opened();
    bool seen = false;
    whenModal<CreateSupplierDialog>([&](CreateSupplierDialog* d) {
        // The callback runs while the supplier dialog is open. Waiting here for saveFinished holds
        // it until the supplier has been saved, and the spy exists before the click so that a
        // quick save is not missed.
        QSignalSpy done(d, &CreateSupplierDialog::saveFinished);
        d->findChild<QLineEdit*>(QStringLiteral("supplierFormName"))->setText(QStringLiteral("Sidi Ali Distribution"));
        d->findChild<QPushButton*>(QStringLiteral("supplierFormSave"))->click();
        EXPECT_TRUE(done.count() > 0 || done.wait(10000));
    }, &seen);
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("createProductNewSupplier")), Qt::LeftButton);
    ASSERT_TRUE(seen);
    QComboBox* suppliers = named<QComboBox>(dialog.get(), QStringLiteral("createProductSupplier"));
    // Nobody has touched the picker since the supplier was created; the form itself has to add and
    // select it.
    EXPECT_EQ(suppliers->currentText(), QStringLiteral("Sidi Ali Distribution"));
    type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("Eau 1,5L"));
    type(dialog.get(), QStringLiteral("createProductReference"), QStringLiteral("EAU-15"));
    type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("6"));
    // Attached before the click, because the dialog may close during it or only later, through the
    // event loop; the check below accepts both.
    QSignalSpy closed(dialog.get(), &QDialog::finished);
    QTest::mouseClick(named<QPushButton>(dialog.get(), QStringLiteral("createProductSave")), Qt::LeftButton);
    ASSERT_TRUE(closed.count() > 0 || closed.wait(10000));
    const std::optional<Product> stored = storedByRef(QStringLiteral("EAU-15"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->supplierName.value_or(QString()), QStringLiteral("Sidi Ali Distribution"));
}

TEST_F(CreateProductDialogTest, PricesEnteredWithoutTaxAndVatOff)
{
    // Set before the dialog is opened, which then has to ask for the price without tax, as its
    // caption shows.
    save([](SettingsUpdate& u) { u.pricesIncludeTax = false; });
    auto dialog = opened();
    EXPECT_EQ(named<QWidget>(dialog.get(), QStringLiteral("productFormPriceRow"))->findChildren<QLabel*>().first()->text(),
              QStringLiteral("Prix de Vente HT (DH) *"));
    // No cost for a user without the right to see it.
    EXPECT_FALSE(named<QLineEdit>(dialog.get(), QStringLiteral("productFormCostPrice")));
    type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("100"));
    // The card now shows the other side of the price: 100 × 1.2 = 120 with tax.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("productFormMarginPrice")), QStringLiteral("Prix TTC : 120,00 DH"));
    QComboBox* vat = named<QComboBox>(dialog.get(), QStringLiteral("productFormVatRate"));
    // Entry 3 is the 7% rate, so the stored price with tax becomes 100 × 1.07 = 107.
    vat->setCurrentIndex(3);
    emit vat->activated(3);
    type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("Pneu"));
    dialog->saveProduct();
    // The proposed reference was left as it was, so the test asks the draft for it, which still
    // answers after the save.
    std::optional<Product> p = storedByRef(dialog->draft().reference);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->priceHt, 100);
    EXPECT_DOUBLE_EQ(p->priceTtc, 107);
    EXPECT_DOUBLE_EQ(p->vatRate, 7);

    // A default rate the list does not offer gives way to the entry shown, which is what is saved.
    save([](SettingsUpdate& u) { u.defaultVatRate = 5.5; });
    auto odd = opened();
    EXPECT_EQ(named<QComboBox>(odd.get(), QStringLiteral("productFormVatRate"))->currentText(), QStringLiteral("0% (Exonéré)"));
    EXPECT_DOUBLE_EQ(odd->draft().vatRate, 0);

    // The changed settings add up within this test: prices are still entered without tax and the
    // default rate is still 5.5.
    save([](SettingsUpdate& u) { u.isVatDisabled = true; });
    auto off = opened();
    // With VAT off the rate picker is not created, whereas the margin card exists but is hidden.
    // isVisibleTo() answers for the card itself, whether or not the dialog is on screen.
    EXPECT_FALSE(named<QComboBox>(off.get(), QStringLiteral("productFormVatRate")));
    EXPECT_FALSE(named<QWidget>(off.get(), QStringLiteral("productFormMarginCard"))->isVisibleTo(off.get()));
    type(off.get(), QStringLiteral("createProductName"), QStringLiteral("Jante"));
    type(off.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("80"));
    off->saveProduct();
    p = storedByRef(off->draft().reference);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->priceHt, 80);
    // Equal to the price before tax. Had the leftover default of 5.5% been applied, it would be 80
    // × 1.055 = 84.40.
    EXPECT_DOUBLE_EQ(p->priceTtc, 80);
    EXPECT_DOUBLE_EQ(p->vatRate, 0);
}

TEST_F(CreateProductDialogTest, EnterSavesAndEscapeCancels)
{
    bool seen = false;
    QString reference;
    // open() returns only when its dialog closes, so everything to be done in that dialog is
    // arranged beforehand in this callback.
    whenModal<CreateProductDialog>([&](CreateProductDialog* d) {
        QSignalSpy loaded(d, &CreateProductDialog::loaded);
        // The callback may come before or after the lists are in. Waiting without asking first
        // would run into the timeout when `loaded` has already been emitted.
        if (d->isLoading())
            loaded.wait(10000);
        // Read after the load, which brings the proposed number, and kept outside because the
        // dialog is gone when the database is checked.
        reference = d->draft().reference;
        type(d, QStringLiteral("createProductName"), QStringLiteral("Stylo"));
        type(d, QStringLiteral("productFormSalePrice"), QStringLiteral("5"));
        QLineEdit* price = named<QLineEdit>(d, QStringLiteral("productFormSalePrice"));
        price->setFocus();
        // Return is sent to a text field, not to the dialog, so it must work as Save from where
        // the user is typing.
        QTest::keyClick(price, Qt::Key_Return);
    }, &seen);
    // True means an article was saved; the cancelled dialog below answers false.
    EXPECT_TRUE(CreateProductDialog::open(window.get(), QStringLiteral("3000000000017")));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(reference.startsWith(QLatin1String("ART-")));
    const std::optional<Product> p = storedByRef(reference);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->barcode, QStringLiteral("3000000000017"));
    const int count = db().catalog().getProducts().size();

    // This time there is no wait for the lists: Escape has to cancel even if they are still
    // loading, and the typed values must be dropped.
    whenModal<CreateProductDialog>([&](CreateProductDialog* d) {
        type(d, QStringLiteral("createProductName"), QStringLiteral("Gomme"));
        type(d, QStringLiteral("productFormSalePrice"), QStringLiteral("2"));
        QTest::keyClick(d, Qt::Key_Escape);
    }, &seen);
    EXPECT_FALSE(CreateProductDialog::open(window.get()));
    EXPECT_TRUE(seen);
    EXPECT_EQ(db().catalog().getProducts().size(), count);
}

TEST_F(CreateProductDialogTest, RestaurantArticlesStartWithoutStock)
{
    // The mode is switched before the form is opened; it decides that a new article starts as a
    // service and that the kitchen fields are there.
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::restaurant).success);
    auto dialog = opened();
    EXPECT_TRUE(dialog->draft().isService);
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("createProductStockCaption")), QStringLiteral("Plat / Boisson préparée (Sans stock)"));
    EXPECT_FALSE(named<QWidget>(dialog.get(), QStringLiteral("createProductInitialStock"))->isVisibleTo(dialog.get()));
    QComboBox* station = named<QComboBox>(dialog.get(), QStringLiteral("createProductKitchenStation"));
    ASSERT_TRUE(station);
    // The entries are chosen by position; the stored values at the end show that they are "grill"
    // and "main".
    station->setCurrentIndex(3);
    named<QComboBox>(dialog.get(), QStringLiteral("createProductDefaultCourse"))->setCurrentIndex(3);
    type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("Brochettes mixtes"));
    type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("85"));
    // Typed into a hidden field on purpose, like the alert level of 9 below. For an article
    // without stock both must be ignored, so 0 is stored for each instead of 40 and 9.
    type(dialog.get(), QStringLiteral("createProductInitialStock"), QStringLiteral("40"));
    named<QPushButton>(dialog.get(), QStringLiteral("productFormAdvancedHeader"))->click();
    EXPECT_FALSE(named<QWidget>(dialog.get(), QStringLiteral("productFormMinStock"))->isVisibleTo(dialog.get()));
    type(dialog.get(), QStringLiteral("productFormMinStock"), QStringLiteral("9"));
    dialog->saveProduct();
    const std::optional<Product> p = storedByRef(dialog->draft().reference);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->isService, 1);
    EXPECT_DOUBLE_EQ(p->stockReel, 0);
    EXPECT_DOUBLE_EQ(p->minStockAlert, 0);
    EXPECT_EQ(p->kitchenStation, QStringLiteral("grill"));
    EXPECT_EQ(p->defaultCourse, QStringLiteral("main"));
    // No movement of any type may exist for the article, not even an initial one with quantity 0.
    for (const StockMovementRow& m : db().stock().getStockMovements())
        EXPECT_NE(m.productId, p->id);

    // No group enabled: no option group is written.
    for (const ModifierGroup& g : db().hospitality().getModifierGroups())
        EXPECT_FALSE(g.product_ids.contains(p->id)) << g.name.toStdString();

    // Switched to a stocked article, the stepper comes back.
    auto stocked = opened();
    // Restaurant mode only chooses the starting position: one click turns the article into a
    // stocked one.
    named<ToggleSwitch>(stocked.get(), QStringLiteral("createProductStockSwitch"))->click();
    EXPECT_FALSE(stocked->draft().isService);
    EXPECT_EQ(labelText(stocked.get(), QStringLiteral("createProductStockCaption")), QStringLiteral("Produit physique / Bouteille (Stock suivi)"));
    EXPECT_TRUE(named<QWidget>(stocked.get(), QStringLiteral("createProductInitialStock"))->isVisibleTo(stocked.get()));
}

TEST_F(CreateProductDialogTest, EnabledOptionGroupsTakeTheNewArticle)
{
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::fastFood).success);
    ModifierGroup sauces;
    sauces.id = QStringLiteral("grp-sauces");
    sauces.name = QStringLiteral("Sauces");
    // Given out of order on purpose, as the list is expected back in ascending order.
    sauces.product_ids = {900, 3};
    db().hospitality().saveModifierGroup(sauces);
    ModifierGroup drinks;
    drinks.id = QStringLiteral("grp-boissons");
    drinks.name = QStringLiteral("Boisson du menu");
    // This group is tied to a category and lists no articles. Its chip is not pressed, so saving
    // the new article must leave its list empty.
    drinks.category_filter = QStringLiteral("Menus");
    db().hospitality().saveModifierGroup(drinks);

    auto dialog = opened();
    // The chip's object name ends with the group's id.
    QPushButton* chip = named<QPushButton>(dialog.get(), QStringLiteral("productFormOptionGroup_grp-sauces"));
    ASSERT_TRUE(chip);
    chip->click();
    EXPECT_TRUE(dialog->enabledOptionGroups().contains(QStringLiteral("grp-sauces")));
    type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("Tacos poulet"));
    type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("45"));
    dialog->saveProduct();
    ASSERT_TRUE(dialog->savedProduct());
    const qint64 id = dialog->savedProduct()->id;
    for (const ModifierGroup& g : db().hospitality().getModifierGroups()) {
        if (g.id == sauces.id) {
            // The new id is known only after the save, so the expected list is sorted here as
            // well; comparing two QLists depends on the order.
            QList<qint64> expected{3, 900, id};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(g.product_ids, expected);
        }
        if (g.id == drinks.id) {
            EXPECT_TRUE(g.product_ids.isEmpty());
        }
    }
}

// The option groups refused once the article was stored: the second try creates no second
// article and writes onto the stored one what was corrected meanwhile.
TEST_F(CreateProductDialogTest, ASecondTryAfterTheOptionGroupsFailedKeepsTheCorrections)
{
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::fastFood).success);
    ModifierGroup sauces;
    sauces.id = QStringLiteral("grp-sauces");
    sauces.name = QStringLiteral("Sauces");
    sauces.product_ids = {3};
    db().hospitality().saveModifierGroup(sauces);
    // Makes the database refuse the group write while the article's own write goes through.
    // Updates and inserts are both blocked, so the refusal does not depend on which one the store
    // uses. The triggers come after the group has been saved, which they would otherwise block
    // too.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_groups BEFORE UPDATE ON product_modifier_groups "
                                          "BEGIN SELECT RAISE(ABORT, 'groupes refusés'); END"));
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_group_inserts BEFORE INSERT ON product_modifier_groups "
                                          "BEGIN SELECT RAISE(ABORT, 'groupes refusés'); END"));

    auto dialog = opened();
    named<QPushButton>(dialog.get(), QStringLiteral("productFormOptionGroup_grp-sauces"))->click();
    type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("Tacos poulet"));
    type(dialog.get(), QStringLiteral("createProductReference"), QStringLiteral("TAC-01"));
    type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("45"));
    dialog->saveProduct();
    // The article is already stored and remembered although the groups failed, and the dialog
    // stays open for another try.
    ASSERT_TRUE(dialog->savedProduct());
    EXPECT_TRUE(dialog->isVisible());

    db().writer()->execute(QStringLiteral("DROP TRIGGER refuse_groups"));
    db().writer()->execute(QStringLiteral("DROP TRIGGER refuse_group_inserts"));
    // The correction made between the two tries: 45 becomes 48.
    type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("48"));
    dialog->saveProduct();
    // Both numbers are needed: a second insert would give a count of 2, and a retry that skipped
    // the stored article would leave its price at 45.
    int named_ = 0;
    for (const Product& p : db().catalog().getProducts())
        if (p.ref == QStringLiteral("TAC-01")) {
            ++named_;
            EXPECT_NEAR(p.priceTtc, 48.0, 1e-9);
        }
    EXPECT_EQ(named_, 1);
}

TEST_F(CreateProductDialogTest, PictureActions)
{
    QTemporaryDir sources;
    const QString big = sources.filePath(QStringLiteral("photo.jpg"));
    // Twice as wide as high, so that a distorted or cropped copy would show in the size checked
    // below.
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(big, "JPG"));
    const QString channel = QString::fromLatin1(PlatformChannelNames::fileSelector);
    PickedFile picker(PlatformReply::ok(big));
    // Registered before the photo button is pressed, which asks this channel for a file.
    PlatformChannels::instance().registerHost(channel, &picker);

    auto dialog = opened();
    QPushButton* remove = named<QPushButton>(dialog.get(), QStringLiteral("productFormPhotoRemove"));
    EXPECT_FALSE(remove->isVisibleTo(dialog.get()));
    named<QPushButton>(dialog.get(), QStringLiteral("productFormPhotoFile"))->click();
    const std::optional<QString> path = dialog->draft().imagePath;
    ASSERT_TRUE(path);
    // Copied into the images folder, fitted to the grid's picture box.
    EXPECT_EQ(QFileInfo(*path).absolutePath(), QDir(ProductFormPicture::productImagesFolder()).absolutePath());
    // Fitted with its proportions kept: 1000 × 500 scaled by 0.384 gives 384 × 192.
    EXPECT_EQ(QImage(*path).size(), QSize(384, 192));
    EXPECT_TRUE(remove->isVisibleTo(dialog.get()));

    // A web address emptied and confirmed leaves the picture as it was.
    whenModal<PosDialogShell>([](PosDialogShell* d) {
        named<QLineEdit>(d, QStringLiteral("productFormImageUrlField"))->clear();
        named<QPushButton>(d, QStringLiteral("productFormImageUrlOk"))->click();
    });
    named<QPushButton>(dialog.get(), QStringLiteral("productFormPhotoWeb"))->click();
    EXPECT_EQ(dialog->draft().imagePath, path);
    whenModal<PosDialogShell>([](PosDialogShell* d) {
        // The field opens with the current picture already in it, here the path of the copied
        // file. That is why the step before had to clear it.
        EXPECT_FALSE(named<QLineEdit>(d, QStringLiteral("productFormImageUrlField"))->text().isEmpty());
        named<QLineEdit>(d, QStringLiteral("productFormImageUrlField"))->setText(QStringLiteral(" http://127.0.0.1:9/jus.jpg "));
        named<QPushButton>(d, QStringLiteral("productFormImageUrlOk"))->click();
    });
    named<QPushButton>(dialog.get(), QStringLiteral("productFormPhotoWeb"))->click();
    // The address is kept as typed, minus the blanks around it.
    EXPECT_EQ(dialog->draft().imagePath, QStringLiteral("http://127.0.0.1:9/jus.jpg"));
    remove->click();
    // Removing leaves the draft without any path, not with an empty one.
    EXPECT_FALSE(dialog->draft().imagePath);

    // A file that is no picture is refused with the reason.
    const QString text = sources.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pas une image");
    file.close();
    PickedFile wrong(PlatformReply::ok(text));
    // Registering under the same channel name replaces the first picker.
    PlatformChannels::instance().registerHost(channel, &wrong);
    named<QPushButton>(dialog.get(), QStringLiteral("productFormPhotoFile"))->click();
    EXPECT_TRUE(CartViews::currentNoticeText(dialog.get()).startsWith(QStringLiteral("Erreur lors du choix de l'image : ")));
    EXPECT_FALSE(dialog->draft().imagePath);
    // Both pickers are local variables, so the registry must not keep a pointer to them after the
    // test ends.
    PlatformChannels::instance().registerHost(channel, nullptr);
    // The temporary folder removes itself with its contents, but the copy lies in the images
    // folder and has to be deleted here.
    QFile::remove(*path);
}

// Brings the form into five states for picture(): the retail form at the top and bottom, then the
// restaurant form in a narrow window at the top, middle and bottom. No stored values are checked.
TEST_F(CreateProductDialogTest, PicturesOfTheForm)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    {
        // The inner block destroys this dialog before the mode and the window size change for the
        // second one.
        auto dialog = opened();
        type(dialog.get(), QStringLiteral("createProductName"), QStringLiteral("Coque Antichoc iPhone 15"));
        type(dialog.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("149,90"));
        type(dialog.get(), QStringLiteral("productFormCostPrice"), QStringLiteral("60"));
        picture(dialog.get(), QStringLiteral("create_product_retail_wide"));
        dialog->findChild<QScrollArea*>(QStringLiteral("createProductBody"))->verticalScrollBar()->setValue(100000);
        picture(dialog.get(), QStringLiteral("create_product_retail_wide_bottom"));
    }
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::restaurant).success);
    // Narrowed before the second dialog is created, so it opens at that width.
    window->resize(400, 760);
    auto small = opened();
    type(small.get(), QStringLiteral("createProductName"), QStringLiteral("Tajine poulet citron"));
    type(small.get(), QStringLiteral("productFormSalePrice"), QStringLiteral("75"));
    picture(small.get(), QStringLiteral("create_product_hospitality_small"));
    QScrollBar* bar = small->findChild<QScrollArea*>(QStringLiteral("createProductBody"))->verticalScrollBar();
    // Half of the maximum is the middle of the scroll range, whatever the length of the form.
    bar->setValue(bar->maximum() / 2);
    picture(small.get(), QStringLiteral("create_product_hospitality_small_middle"));
    small->findChild<QScrollArea*>(QStringLiteral("createProductBody"))->verticalScrollBar()->setValue(100000);
    picture(small.get(), QStringLiteral("create_product_hospitality_small_bottom"));
}

} // namespace
