/*
 * Puts back office dialogs on a 1366 x 768 window and checks that a tapped field and the footer
 * buttons remain usable once the virtual keyboard is up. Each test describes its dialogs as a list
 * of cases and hands it to checkAll, which shares one keyboard among them. For each case, check
 * opens the dialog, prepares it, finds the field by object name and leaves the tap and the
 * geometry to DialogKeys. Dialogs that read lists are opened through a wait, so that the layout is
 * measured with its data in place.
 */
#include "test_support.h"

#include <functional>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include "../screen_gaps/dialog_keys_check.h"
#include "../screen_gaps/keyboard_tap.h"
#include "stock_dialog_fixture.h"
#include "views/management/add_product_lot_dialog.h"
#include "views/management/cake_order_dialog.h"
#include "views/management/category_management_dialog.h"
#include "views/management/combo_menu_editor.h"
#include "views/management/create_product_dialog.h"
#include "views/management/customers_tab_edit_dialog.h"
#include "views/management/edit_product_dialog.h"
#include "views/management/pricing_rule_editor.h"
#include "views/management/purchase_order_dialog.h"
#include "views/management/stock_audit_dialog.h"
#include "views/management/stock_entry_dialog.h"
#include "views/management/stock_exit_dialog.h"
#include "views/management/supplier_form_dialog.h"
#include "views/management/suppliers_tab_edit_dialog.h"
#include "views/management/warehouse_management_edit_dialog.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

// The back office's forms on a till's 1366 x 768 window, their own keyboard brought up by a
// tap on a field near the bottom of the form: the keys, the field and the footer must all stay
// on the dialog, and the dialog on the window.
class FormsKeyboard768Test : public StockScreenTest {
protected:
    using Opener = std::function<std::unique_ptr<PosDialogShell>()>;
    // One dialog to try. The dialog is built by `open` only when its turn comes, so a list of
    // cases costs nothing until check runs it. `prepare` is optional: left out, it is an empty
    // std::function, which check tests before calling because calling an empty one throws.
    struct Case {
        QString name;
        Opener open;
        QString field; // the last field of that name is tapped
        QStringList footer;
        std::function<void(PosDialogShell*)> prepare = {};
    };

    // The base set-up comes first, since the window and the database used below belong to it. The
    // two articles also matter to the tests that call products().first(), which needs a list that
    // is not empty.
    void SetUp() override
    {
        StockScreenTest::SetUp();
        putWarehouse(1, QStringLiteral("Magasin"));
        putArticles({article(1, QStringLiteral("Ampoule LED 9W"), QStringLiteral("LED9"), 12),
                     article(2, QStringLiteral("Rallonge 5m"), QStringLiteral("RAL5"), 4)});
        window->resize(1366, 768);
        window->show();
    }

    // `dialog` shown, once `signal` (its lists read) has come when given.
    template <typename D, typename Signal = std::nullptr_t>
    static std::unique_ptr<PosDialogShell> shown(std::unique_ptr<D> dialog, Signal signal = nullptr)
    {
        // Decided at compile time: without a signal the spy branch is discarded, as a QSignalSpy
        // cannot be built on a nullptr.
        if constexpr (std::is_same_v<Signal, std::nullptr_t>) {
            dialog->show();
        } else {
            // The spy has to exist before show(), or a signal emitted while the dialog is being
            // shown would be missed.
            QSignalSpy loaded(dialog.get(), signal);
            dialog->show();
            // The count is read first because wait() only reports a signal that arrives after it
            // starts; one already received would otherwise cost ten seconds and then fail. EXPECT
            // is used since ASSERT returns void, which a function returning a pointer cannot do.
            EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000)) << "lists never read";
        }
        TestSupport::settleLayouts();
        return dialog;
    }

    // Scrolls the field into the body's view as a cashier would, taps it, and checks the
    // dialog once its keyboard is up.
    void check(ProvidedKeyboard& kb, const Case& c)
    {
        // Several cases run inside one test, so a failure needs the case name to be traceable.
        SCOPED_TRACE(c.name.toStdString());
        // Owned by this call: the dialog is destroyed when check returns, before the next case
        // opens its own on the same window.
        std::unique_ptr<PosDialogShell> dialog = c.open();
        // ASSERT leaves check only. The loop in checkAll still goes on to the following cases.
        ASSERT_TRUE(dialog && dialog->isVisible());
        if (c.prepare)
            c.prepare(dialog.get());
        // Settled again after `prepare`, which may have unfolded a section or added rows and so
        // moved the field.
        TestSupport::settleLayouts();
        // The search goes through the whole widget tree and also returns hidden fields, hence the
        // visibility check below. A name can occur more than once, as with the steps of a combo,
        // and the last match is taken.
        const QList<QLineEdit*> named = dialog->findChildren<QLineEdit*>(c.field);
        ASSERT_FALSE(named.isEmpty()) << c.field.toStdString();
        QLineEdit* field = named.last();
        ASSERT_TRUE(field->isVisible()) << c.field.toStdString();
        // The tap is passed as a function, so that the helper runs it at the moment it needs. The
        // last function adds a limit of this test's own: on a window 768 high, the dialog may be
        // at most 736.
        DialogKeys::expectUsableWithItsKeys(window.get(), dialog.get(), kb.keyboard, [field] { return DialogKeys::scrollToAndTap(field); }, c.footer,
                                            QStringLiteral("forms_keyboard_768_") + c.name,
                                            [&] { EXPECT_LE(dialog->height(), window->height() - 32); });
    }

    void checkAll(const QList<Case>& cases)
    {
        // One keyboard serves the whole list, so a case also runs with a keyboard that earlier
        // dialogs have already used.
        ProvidedKeyboard kb(window.get());
        for (const Case& c : cases)
            check(kb, c);
    }

    // Kept void because ASSERT_TRUE returns from it. A missing button is reported here, then check
    // carries on with the dialog unprepared.
    static void click(PosDialogShell* dialog, const QString& button)
    {
        auto* b = dialog->findChild<QPushButton*>(button);
        ASSERT_TRUE(b) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QList<Product> products() { return db().catalog().getProducts(); }
};

// The pack price cases press the advanced header before looking for their field, while the initial
// stock case taps its field without doing so. The create dialog is therefore tried in two states,
// with the same footer.
TEST_F(FormsKeyboard768Test, ArticleFormsKeepTheirPackFieldsAndAnswersAboveTheKeys)
{
    const Product edited = products().first();
    const auto advanced = [](PosDialogShell* d) { click(d, QStringLiteral("productFormAdvancedHeader")); };
    // The openers capture locals by reference. That holds because checkAll runs them all before it
    // returns.
    checkAll({
        {QStringLiteral("create_product"),
         [&] { return shown(std::make_unique<CreateProductDialog>(QString(), window.get()), &CreateProductDialog::loaded); },
         QStringLiteral("productFormPackPrice"), {QStringLiteral("createProductCancel"), QStringLiteral("createProductSave")}, advanced},
        {QStringLiteral("create_product_stock"),
         [&] { return shown(std::make_unique<CreateProductDialog>(QString(), window.get()), &CreateProductDialog::loaded); },
         QStringLiteral("createProductInitialStock"), {QStringLiteral("createProductCancel"), QStringLiteral("createProductSave")}},
        {QStringLiteral("edit_product"),
         [&] { return shown(std::make_unique<EditProductDialog>(edited, window.get()), &EditProductDialog::loaded); },
         QStringLiteral("productFormPackPrice"),
         {QStringLiteral("editProductDelete"), QStringLiteral("editProductCancel"), QStringLiteral("editProductSave")}, advanced},
    });
}

TEST_F(FormsKeyboard768Test, StockDialogsKeepTheirLastFieldAndAnswersAboveTheKeys)
{
    const Product first = products().first();
    checkAll({
        {QStringLiteral("stock_entry"),
         [&] { return shown(std::make_unique<StockEntryDialog>(first, window.get()), &StockDialogBase::listsLoaded); },
         QStringLiteral("stockEntryReason"), {QStringLiteral("stockEntryCancel"), QStringLiteral("stockEntryValidate")}},
        {QStringLiteral("stock_exit"),
         [&] { return shown(std::make_unique<StockExitDialog>(first, window.get()), &StockDialogBase::listsLoaded); },
         QStringLiteral("stockExitComment"), {QStringLiteral("stockExitCancel"), QStringLiteral("stockExitValidate")}},
        {QStringLiteral("product_lot"),
         [&] {
             // This dialog is awaited by polling isLoading() instead of a signal. It must be shown
             // and loaded before it goes to shown(), which then only settles the layouts, as
             // showing a visible widget again changes nothing.
             auto d = std::make_unique<AddProductLotDialog>(window.get(), first, std::nullopt, std::nullopt);
             d->show();
             EXPECT_TRUE(QTest::qWaitFor([&] { return !d->isLoading(); }, 10000));
             return shown(std::move(d));
         },
         QStringLiteral("lot_cost_field"), {QStringLiteral("lotDialogCancel"), QStringLiteral("btn_save_product_lot")}},
        {QStringLiteral("stock_audit"), [&] { return shown(std::make_unique<StockAuditDialog>(window.get()), &StockAuditDialog::loaded); },
         QStringLiteral("stockAuditFilter"), {QStringLiteral("stockAuditApply")}},
    });
}

TEST_F(FormsKeyboard768Test, PeopleAndPlaceFormsKeepTheirLastFieldAndAnswersAboveTheKeys)
{
    const Customer customer = Customer::fromMap({{"id", 42}, {"name", "Samir Benali"}, {"phone", "0661 22 33 44"}});
    Supplier supplier;
    supplier.id = 3;
    supplier.name = QStringLiteral("Atlas Distribution");
    DolibarrWarehouse warehouse;
    warehouse.id = 1;
    warehouse.label = QStringLiteral("Magasin");
    // No signal is awaited for these dialogs: they are shown and settled at once. The customer
    // case first presses the company type, then looks for customerEditIce.
    checkAll({
        {QStringLiteral("customer_company"),
         [&] { return shown(std::make_unique<CustomersTabEditDialog>(customer, [](const Customer&) {}, window.get())); },
         QStringLiteral("customerEditIce"), {QStringLiteral("customerEditCancel"), QStringLiteral("customerEditSave")},
         [](PosDialogShell* d) { click(d, QStringLiteral("customerEditTypeCompany")); }},
        {QStringLiteral("supplier_edit"),
         [&] { return shown(std::make_unique<SuppliersTabEditDialog>(supplier, [](const Supplier&) {}, window.get())); },
         QStringLiteral("supplierEditAddress"), {QStringLiteral("supplierEditCancel"), QStringLiteral("supplierEditSave")}},
        {QStringLiteral("supplier_new"), [&] { return shown(std::make_unique<CreateSupplierDialog>(window.get())); },
         QStringLiteral("supplierFormAddress"), {QStringLiteral("supplierFormCancel"), QStringLiteral("supplierFormSave")}},
        {QStringLiteral("warehouse_edit"), [&] { return shown(std::make_unique<WarehouseManagementEditDialog>(warehouse, window.get())); },
         QStringLiteral("warehouseEditDescription"), {QStringLiteral("warehouseEditCancel"), QStringLiteral("warehouseEditSave")}},
    });
}

TEST_F(FormsKeyboard768Test, MenuAndOrderEditorsKeepTheirLastFieldAndAnswersAboveTheKeys)
{
    const QStringList categories{QStringLiteral("Boissons"), QStringLiteral("Plats")};
    const Customer customer = Customer::fromMap({{"id", 42}, {"name", "Samir Benali"}, {"phone", "0661 22 33 44"}});
    // Both editors receive std::nullopt where an existing rule or menu would go, and products() is
    // read again by each opener.
    checkAll({
        {QStringLiteral("pricing_rule"), [&] { return shown(std::make_unique<PricingRuleEditor>(std::nullopt, products(), categories, window.get())); },
         QStringLiteral("pricing_rule_end"), {QStringLiteral("pricingRuleEditorCancel"), QStringLiteral("pricingRuleEditorSave")}},
        {QStringLiteral("combo_menu"), [&] { return shown(std::make_unique<ComboMenuEditor>(std::nullopt, products(), categories, window.get())); },
         QStringLiteral("combo_step_name"), {QStringLiteral("comboEditorCancel"), QStringLiteral("comboEditorSave")},
         [](PosDialogShell* d) {
             // Two steps give two fields named combo_step_name, and check taps the last one found.
             // The cast holds because this case's opener builds a ComboMenuEditor.
             static_cast<ComboMenuEditor*>(d)->addStep(QStringLiteral("Boisson"));
             static_cast<ComboMenuEditor*>(d)->addStep(QStringLiteral("Dessert"));
         }},
        {QStringLiteral("cake_order"),
         [&] { return shown(std::make_unique<CakeOrderDialog>(QList<Customer>{customer}, QStringLiteral("DH"), db(), window.get())); },
         QStringLiteral("cake_notes_field"), {QStringLiteral("bakeryDialogCancel"), QStringLiteral("cake_confirm_create_btn")}},
    });
}

TEST_F(FormsKeyboard768Test, CatalogueAndPurchasingManagersKeepTheirFormAboveTheKeys)
{
    checkAll({
        {QStringLiteral("category_form"),
         [&] {
             // The categories are reloaded before the dialog is built, so that it does not start
             // from a list read earlier.
             holders->catalog().reloadCategories();
             return shown(std::make_unique<CategoryManagementDialog>(window.get()));
         },
         QStringLiteral("categoryManagementOrder"), {QStringLiteral("categoryManagementSave"), QStringLiteral("categoryManagementCancel")},
         [](PosDialogShell* d) { click(d, QStringLiteral("categoryManagementCreate")); }},
        {QStringLiteral("purchase_order"),
         [&] {
             // An empty ExportPdf stands in for the export, which this case does not call on.
             return shown(std::make_unique<PurchaseOrderDialog>(PurchaseOrderDialog::ExportPdf{}, window.get()), &PurchaseOrderDialog::loadFinished);
         },
         QStringLiteral("purchaseOrderSearch"), {QStringLiteral("purchaseOrderSaveDraft"), QStringLiteral("purchaseOrderSend")},
         [](PosDialogShell* d) { click(d, QStringLiteral("purchaseOrderNewButton")); }},
        // Typed, the search lists its matches under it: one more block over the lines.
        {QStringLiteral("purchase_order_matches"),
         [&] {
             return shown(std::make_unique<PurchaseOrderDialog>(PurchaseOrderDialog::ExportPdf{}, window.get()), &PurchaseOrderDialog::loadFinished);
         },
         QStringLiteral("purchaseOrderSearch"), {QStringLiteral("purchaseOrderSaveDraft"), QStringLiteral("purchaseOrderSend")},
         [](PosDialogShell* d) {
             // The new order is started first, then the search is filled. "R" begins both the
             // label "Rallonge 5m" and the code "RAL5" put in by SetUp, so there is an article to
             // match.
             click(d, QStringLiteral("purchaseOrderNewButton"));
             d->findChild<QLineEdit*>(QStringLiteral("purchaseOrderSearch"))->setText(QStringLiteral("R"));
         }},
    });
}

} // namespace
