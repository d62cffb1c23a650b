/*
 * Opens back-office dialogs over a 1366 x 768 window and checks that they stay usable with their
 * on-screen keys up. Each test provides a keyboard on the window, shows a dialog, and hands
 * expectUsableWithItsKeys a callable that taps a field and returns it, the object names of the
 * answer buttons, and a name for the case. Some cases tap a named field, others an inline editor
 * in the last row of a list, reached through tapLastRow. Dialogs that report a load are waited for
 * before the tap. The garage notes test also types on the keys and checks where the letters land.
 */
#include "test_support.h"

#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

#include "../screen_gaps/dialog_keys_check.h"
#include "../screen_gaps/keyboard_tap.h"
#include "stock_dialog_fixture.h"
#include "core/services/product_image_online_service.h"
#include "models/product_recipe.h"
#include "views/management/barcode_label_dialog.h"
#include "views/management/consigne_create_dialog.h"
#include "views/management/consigne_refund_dialog.h"
#include "views/management/online_image_search_dialog.h"
#include "views/management/options_manager_option_editor.h"
#include "views/management/production_batch_dialog.h"
#include "views/management/quick_article_modifier_group_dialog.h"
#include "views/management/repair_order_editor_dialog.h"
#include "views/management/returns_tab_follow_up_dialog.h"
#include "views/management/stock_audit_delegate.h"
#include "views/management/stock_audit_dialog.h"
#include "views/management/stock_audit_model.h"
#include "views/management/unsold_waste_delegate.h"
#include "views/management/unsold_waste_dialog.h"
#include "views/management/unsold_waste_model.h"
#include "views/management/variant_matrix_editor_delegate.h"
#include "views/management/variant_matrix_editor_dialog.h"
#include "views/management/variant_matrix_editor_model.h"
#include "views/widgets/virtual_keyboard_key.h"

namespace {

using DialogKeys::expectUsableWithItsKeys;
using DialogKeys::tapNamed;

// The back office's dialogs with their own keys on a till's 1366 x 768 window, each opened over
// a shop whose lists run longer than the dialog: the field a cashier types in last, or a row's
// editor low in a list, tapped.
class DialogsKeyboard768Test : public StockScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the warehouse, the articles and the window below
        // build on it.
        StockScreenTest::SetUp();
        putWarehouse(1, QStringLiteral("Magasin"));
        QList<Product> articles;
        // Numbers are padded to two digits, so sorting by name keeps them in order: Article 02
        // comes before Article 10.
        for (int i = 1; i <= 14; ++i)
            articles << article(i, QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("REF%1").arg(i), 3 + i,
                                {{"cost_price_ht", 1.5}});
        putArticles(articles);
        // Sized before any dialog opens over it, so each one fits itself to the till's screen from
        // the start.
        window->resize(1366, 768);
        window->show();
    }

    // Read back from the database, so the dialogs are handed the articles as stored.
    QList<Product> products() { return db().catalog().getProducts(); }

    // Taps, in `list` scrolled to its end, the point `inRow` gives in the last row's rectangle,
    // brought into the view of the page around the list first.
    static void tapLastRow(QListView* list, const std::function<QPoint(const QRect&)>& inRow)
    {
        // The list must have a row: with none, the index would be invalid and its rectangle empty.
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        list->scrollTo(last, QAbstractItemView::PositionAtBottom);
        // visualRect answers for the current scroll position, so the scroll has to settle before
        // the point is taken.
        TestSupport::settleLayouts();
        const QPoint at = inRow(list->visualRect(last));
        // A list that is not inside a scrolling page needs no second scroll.
        if (QScrollArea* page = TestSupport::scrollAround(list)) {
            // ensureVisible expects coordinates of the page's content, not of the list's viewport.
            const QPoint onPage = list->viewport()->mapTo(page->widget(), at);
            // Keeps 40 pixels clear above and below the point, and none at the sides.
            page->ensureVisible(onPage.x(), onPage.y(), 0, 40);
            TestSupport::settleLayouts();
        }
        // The point is relative to the list's viewport, which moves along with the page, so it is
        // still right after the page has scrolled.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(DialogsKeyboard768Test, BakeryDialogsKeepTheirNotesAndLastRowAboveTheKeys)
{
    // Declared before the dialogs, so it outlives them and is still there while they close.
    ProvidedKeyboard kb(window.get());
    ProductionBatchDialog::Input input;
    // The batch dialog takes the products both as a list and by id; filling the second from the
    // first keeps the two in agreement.
    input.products = products();
    for (const Product& p : input.products)
        input.productsById.insert(p.id, p);
    // A recipe shows its consumption preview: the body's tallest form.
    ProductRecipe recipe;
    recipe.product_id = 1;
    recipe.yield_qty = 10;
    recipe.yield_unit = QStringLiteral("pcs");
    // Products 2, 3 and 4 go into product 1, so the product made is not among its own ingredients.
    for (qint64 ingredient : {2, 3, 4}) {
        RecipeIngredient line;
        line.ingredient_product_id = ingredient;
        line.qty_required = 2;
        line.unit = QStringLiteral("pcs");
        recipe.ingredients << line;
    }
    // Filed under the product it makes, the same 1 as in its product_id.
    input.recipesByProductId.insert(1, recipe);
    input.operatorName = QStringLiteral("Caissier");
    {
        // Each dialog lives in its own block and is destroyed before the next one opens over the
        // same window.
        ProductionBatchDialog batch(input, db(), window.get());
        batch.show();
        expectUsableWithItsKeys(window.get(), &batch, kb.keyboard, [&] { return tapNamed(&batch, QStringLiteral("bakery_batch_notes_field")); },
                                {QStringLiteral("bakeryDialogCancel"), QStringLiteral("bakery_batch_confirm_btn")},
                                QStringLiteral("dialogs_keyboard_768_bakery_batch"));
    }
    // Shared by both checks of the unsold dialog, since its answers are the same whichever field
    // is tapped.
    const QStringList unsoldFooter{QStringLiteral("bakeryDialogCancel"), QStringLiteral("bakery_unsold_confirm_btn")};
    {
        UnsoldWasteDialog unsold(products(), QStringLiteral("Caissier"), 1, db(), window.get());
        unsold.show();
        expectUsableWithItsKeys(window.get(), &unsold, kb.keyboard, [&] { return tapNamed(&unsold, QStringLiteral("bakery_unsold_notes_field")); },
                                unsoldFooter, QStringLiteral("dialogs_keyboard_768_bakery_unsold_notes"));
    }
    {
        // A fresh dialog, so the notes tapped in the one above leave no open keys or scroll
        // position behind.
        UnsoldWasteDialog unsold(products(), QStringLiteral("Caissier"), 1, db(), window.get());
        unsold.show();
        expectUsableWithItsKeys(
            window.get(), &unsold, kb.keyboard,
            [&] {
                // The row's controls are placed by the delegate, so the tap asks it for their
                // rectangles and aims at the middle of the second one.
                tapLastRow(unsold.list(), [&](const QRect& row) { return unsold.delegate()->controlRects(row).at(1).center(); });
                // The editor opened by the tap is the row's index widget. The cast gives null when
                // nothing was opened, or something other than a line edit.
                return qobject_cast<QLineEdit*>(unsold.list()->indexWidget(unsold.list()->model()->index(unsold.model()->rowCount() - 1, 0)));
            },
            unsoldFooter, QStringLiteral("dialogs_keyboard_768_bakery_unsold_last_row"));
    }
}

TEST_F(DialogsKeyboard768Test, StockCountEditorOfALowRowStaysAboveTheKeys)
{
    ProvidedKeyboard kb(window.get());
    StockAuditDialog audit(window.get());
    // Attached before show(), so a load that ends early is still counted.
    QSignalSpy loaded(&audit, &StockAuditDialog::loaded);
    audit.show();
    // wait() sees only signals still to come, so the count is looked at first. The rows must be
    // there before the last one can be tapped.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    expectUsableWithItsKeys(
        window.get(), &audit, kb.keyboard,
        [&] {
            // The columns depend on the reading direction, so the count cell is looked up with the
            // dialog's own.
            tapLastRow(audit.list(), [&](const QRect& row) { return StockAuditDelegate::columnsFor(row, audit.layoutDirection()).count.center(); });
            // Read after the tap, since the tap is what opens the field.
            return audit.inlineField();
        },
        {QStringLiteral("stockAuditApply")}, QStringLiteral("dialogs_keyboard_768_stock_audit_last_row"));
}

TEST_F(DialogsKeyboard768Test, LabelAndOptionEditorsKeepTheirFieldAndAnswersAboveTheKeys)
{
    ProvidedKeyboard kb(window.get());
    {
        BarcodeLabelDialog labels(products().first(), products(), window.get());
        labels.show();
        expectUsableWithItsKeys(window.get(), &labels, kb.keyboard, [&] { return tapNamed(&labels, QStringLiteral("barcodeLabelSearch")); },
                                {QStringLiteral("barcodeLabelPrint")}, QStringLiteral("dialogs_keyboard_768_barcode_label"));
    }
    {
        // With nullopt in place of an option, the editor has only the group's id to start from.
        OptionsManagerOptionEditor option(QStringLiteral("g_1"), std::nullopt, window.get());
        option.show();
        expectUsableWithItsKeys(window.get(), &option, kb.keyboard, [&] { return tapNamed(&option, QStringLiteral("optionEditorPrice")); },
                                {QStringLiteral("optionEditorCancel"), QStringLiteral("optionEditorSave")},
                                QStringLiteral("dialogs_keyboard_768_option_editor"));
    }
    {
        ModifierGroup group;
        group.id = QStringLiteral("g_1");
        group.name = QStringLiteral("Suppléments");
        group.max_selections = 3;
        // Six options, more than the three that may be chosen, each tied to the group by its id;
        // they also make the form longer.
        for (int i = 1; i <= 6; ++i) {
            ProductModifier m;
            m.id = QStringLiteral("m_%1").arg(i);
            m.group_id = group.id;
            m.name = QStringLiteral("Option %1").arg(i);
            m.price_delta = i;
            group.modifiers << m;
        }
        QuickArticleModifierGroupDialog quick(group, window.get());
        quick.show();
        expectUsableWithItsKeys(window.get(), &quick, kb.keyboard, [&] { return tapNamed(&quick, QStringLiteral("quick_article_mod_opt_price")); },
                                {QStringLiteral("quick_article_mod_cancel_btn"), QStringLiteral("quick_article_mod_save_btn")},
                                QStringLiteral("dialogs_keyboard_768_quick_modifier_group"));
    }
}

TEST_F(DialogsKeyboard768Test, WorkshopAndReturnFormsKeepTheirLastFieldAndAnswersAboveTheKeys)
{
    ProvidedKeyboard kb(window.get());
    {
        RepairOrderEditorDialog order(window.get(), {}, std::nullopt, products());
        // Waiting for a signal already sent would run out after 10 seconds, so the wait is skipped
        // once the lookups are there.
        if (!order.lookupsLoaded()) {
            QSignalSpy ready(&order, &RepairOrderEditorDialog::lookupsReady);
            ASSERT_TRUE(ready.wait(10000));
        }
        order.show();
        order.addPartLine();
        order.addPartLine();
        order.addLaborLine();
        expectUsableWithItsKeys(window.get(), &order, kb.keyboard, [&] { return tapNamed(&order, QStringLiteral("or_line_vat_2")); },
                                {QStringLiteral("or_cancel_btn"), QStringLiteral("or_save_btn")},
                                QStringLiteral("dialogs_keyboard_768_repair_order"));
    }
    {
        // The deposit form is given one customer and one repair order in that customer's name, so
        // neither of its lists is empty.
        RepairOrder open;
        open.id = QStringLiteral("or-1");
        open.order_ref = QStringLiteral("OR-2026-0001");
        open.customer_name = QStringLiteral("Samir Benali");
        open.vehicle_plate = QStringLiteral("12345-A-6");
        open.vehicle_make_model = QStringLiteral("Dacia Duster 1.5 dCi");
        const Customer customer = Customer::fromMap({{"id", 42}, {"name", "Samir Benali"}, {"phone", "0661 22 33 44"}});
        ConsigneCreateDialog deposit(window.get(), {customer}, {open});
        deposit.show();
        expectUsableWithItsKeys(window.get(), &deposit, kb.keyboard, [&] { return tapNamed(&deposit, QStringLiteral("consigne_customer_field")); },
                                {QStringLiteral("consigne_cancel_btn"), QStringLiteral("consigne_save_btn")},
                                QStringLiteral("dialogs_keyboard_768_consigne_create"));
    }
    {
        ProductReturn r;
        r.id = QStringLiteral("RET-01");
        r.product_label = QStringLiteral("Perceuse 750W");
        r.total_refund_amount = 300;
        r.supplier_name = QStringLiteral("Atlas Distribution");
        ReturnsTabFollowUpDialog followUp(r, QStringLiteral("DH"), window.get());
        // Refunded, the form shows its amount too: its tallest.
        followUp.findChild<QPushButton*>(QStringLiteral("returnsFollowUpStatus_refunded"))->click();
        // Shown after the status was chosen, so the dialog opens with the amount already in place
        // instead of growing afterwards.
        followUp.show();
        expectUsableWithItsKeys(window.get(), &followUp, kb.keyboard, [&] { return tapNamed(&followUp, QStringLiteral("returnsFollowUpNotes")); },
                                {QStringLiteral("returnsFollowUpCancel"), QStringLiteral("returnsFollowUpSave")},
                                QStringLiteral("dialogs_keyboard_768_returns_follow_up"));
    }
}

TEST_F(DialogsKeyboard768Test, VariantMatrixKeepsALowRowAndItsStockFieldAboveTheKeys)
{
    ProvidedKeyboard kb(window.get());
    const Product parent = products().first();
    const QStringList footer{QStringLiteral("variantMatrixCancel"), QStringLiteral("btn_save_variant_matrix")};
    // Returns a loaded dialog with its matrix generated. The load is checked with EXPECT because
    // ASSERT returns without a value, which does not compile in a lambda that returns the dialog.
    const auto opened = [&] {
        auto dialog = std::make_unique<VariantMatrixEditorDialog>(parent, window.get());
        QSignalSpy loaded(dialog.get(), &VariantMatrixEditorDialog::loaded);
        dialog->show();
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        // Sizes and colours are picked before generating: 3 sizes × 2 colours give the six rows
        // counted below.
        for (const char* chip : {"variant_size_S", "variant_size_M", "variant_size_L", "variant_color_Noir", "variant_color_Blanc"})
            dialog->findChild<QPushButton*>(QString::fromLatin1(chip))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("btn_generate_variant_matrix"))->click();
        // The new rows need a layout pass before their positions can be used.
        TestSupport::settleLayouts();
        return dialog;
    };
    {
        auto matrix = opened();
        // Stops here if the matrix was not generated in full, as tapLastRow needs a last row to
        // aim at.
        ASSERT_EQ(matrix->model()->rowCount(), 6);
        expectUsableWithItsKeys(
            window.get(), matrix.get(), kb.keyboard,
            [&] {
                QListView* list = matrix->findChild<QListView*>(QStringLiteral("variantMatrixRows"));
                // The delegate's own layout gives the place of the stock field, so the tap needs
                // no pixel positions of its own.
                tapLastRow(list, [](const QRect& row) { return VariantMatrixEditorDelegate::layoutOf(row).fields[VariantMatrixEditorModel::stock].center(); });
                // The delegate holds the open editor, so it is asked once the tap has been made.
                return static_cast<VariantMatrixEditorDelegate*>(list->itemDelegate())->currentEditor();
            },
            footer, QStringLiteral("dialogs_keyboard_768_variant_matrix_last_row"));
    }
    {
        // Starts again from a newly generated matrix, with no row editor open.
        auto matrix = opened();
        expectUsableWithItsKeys(window.get(), matrix.get(), kb.keyboard,
                                [&] { return tapNamed(matrix.get(), QStringLiteral("variant_default_stock_field")); }, footer,
                                QStringLiteral("dialogs_keyboard_768_variant_matrix_default_stock"));
    }
}

TEST_F(DialogsKeyboard768Test, OnlineImageSearchKeepsItsSearchAndAnswersAboveTheKeys)
{
    ProvidedKeyboard kb(window.get());
    // No query and no barcode: nothing is searched, so no address is ever asked; and no photo
    // chosen, so no button to use one.
    ProductImageOnlineService::Config config;
    // The three sources share one loopback address, so even a stray request would stay on this
    // machine.
    config.openFoodFactsUrl = config.duckDuckGoUrl = config.bingUrl = QStringLiteral("http://127.0.0.1:9");
    // Declared before the dialog that is given it, so it is still there while the dialog closes.
    ProductImageOnlineService service(config);
    OnlineImageSearchDialog search(service, QString(), std::nullopt, window.get());
    search.show();
    expectUsableWithItsKeys(window.get(), &search, kb.keyboard, [&] { return tapNamed(&search, QStringLiteral("onlineImageSearchName")); },
                            {QStringLiteral("onlineImageSearchCancel")},
                            QStringLiteral("dialogs_keyboard_768_online_image_search"));
    // Tapping the name field and bringing up the keys must not start a search by themselves.
    EXPECT_FALSE(search.isSearching());
}

} // namespace

// The garage's notes, the one field of their forms the keys could not type into: tapped, the
// keys come up for it and what they type lands in it, not in the line tapped before.
TEST_F(DialogsKeyboard768Test, GarageNotesTakeTheKeysAndWhatTheyType)
{
    // The checks built below refer to this keyboard, so they have to run before the test ends.
    ProvidedKeyboard kb(window.get());
    // Taps on the dialog's own keys the key inserting each letter of `word`.
    const auto typeOnKeys = [&](QDialog* dialog, const QString& word) {
        // Looked up inside the dialog, so keys elsewhere on the window cannot be taken for its
        // own.
        auto* panel = dialog->findChild<VirtualKeyboard*>(QStringLiteral("dialogKeyboardPanel"));
        // ASSERT ends this lambda only; the caller goes on, and its comparison of the notes then
        // fails as well.
        ASSERT_TRUE(panel);
        // The key is looked up afresh for each letter, because a tap may change what the keys
        // show.
        for (const QChar letter : word) {
            VirtualKeyboardKey* key = nullptr;
            // Hidden keys are passed over, as the click has to land on one that is showing. Case
            // is ignored, so a letter is found even while the keys show capitals.
            for (VirtualKeyboardKey* each : panel->findChildren<VirtualKeyboardKey*>())
                if (each->isVisible() && each->insertText().compare(QString(letter), Qt::CaseInsensitive) == 0)
                    key = each;
            ASSERT_TRUE(key) << QString(letter).toStdString();
            QTest::mouseClick(key, Qt::LeftButton);
        }
    };
    // Builds the check that runs once the notes have been tapped; both forms use it, each with its
    // own field names.
    const auto notesTyped = [&](QDialog* dialog, const QString& lineName, const QString& notesName) {
        // The dialog and the names are copied because the parameters are gone by the time the
        // check runs; the rest is reached by reference and lasts as long as the test.
        return [&, dialog, lineName, notesName] {
            auto* notes = dialog->findChild<QPlainTextEdit*>(notesName);
            auto* line = dialog->findChild<QLineEdit*>(lineName);
            ASSERT_TRUE(notes && line);
            // Compared with its own earlier text, so the check also holds for a line that starts
            // out filled.
            const QString lineBefore = line->text();
            typeOnKeys(dialog, QStringLiteral("bruit"));
            // The comparison is exact: letters arriving as capitals would fail here, although the
            // key lookup ignores case.
            EXPECT_EQ(notes->toPlainText(), QStringLiteral("bruit"));
            EXPECT_EQ(line->text(), lineBefore) << "the line tapped before keeps its text";
            EXPECT_TRUE(kb.keyboard.isVisible());
        };
    };
    {
        RepairOrderEditorDialog order(window.get(), {}, std::nullopt, products());
        if (!order.lookupsLoaded()) {
            QSignalSpy ready(&order, &RepairOrderEditorDialog::lookupsReady);
            ASSERT_TRUE(ready.wait(10000));
        }
        order.show();
        expectUsableWithItsKeys(window.get(), &order, kb.keyboard,
                                [&]() -> QWidget* {
                                    // The plate line is tapped first so that the keys serve it;
                                    // the notes then have to take them over.
                                    tapNamed(&order, QStringLiteral("or_plate_field"));
                                    return tapNamed<QPlainTextEdit>(&order, QStringLiteral("or_notes_field"));
                                },
                                {QStringLiteral("or_cancel_btn"), QStringLiteral("or_save_btn")}, QStringLiteral("notes_keyboard_768_repair_order"),
                                notesTyped(&order, QStringLiteral("or_plate_field"), QStringLiteral("or_notes_field")));
    }
    {
        // Opened with no customers or repair orders this time, as the check concerns just the two
        // fields named below.
        ConsigneCreateDialog deposit(window.get(), {}, {});
        deposit.show();
        expectUsableWithItsKeys(window.get(), &deposit, kb.keyboard,
                                [&]() -> QWidget* {
                                    // The line comes first again, so letters going astray would
                                    // land in it and be noticed.
                                    tapNamed(&deposit, QStringLiteral("consigne_part_label_field"));
                                    return tapNamed<QPlainTextEdit>(&deposit, QStringLiteral("consigne_notes_field"));
                                },
                                {QStringLiteral("consigne_cancel_btn"), QStringLiteral("consigne_save_btn")},
                                QStringLiteral("notes_keyboard_768_consigne_create"),
                                notesTyped(&deposit, QStringLiteral("consigne_part_label_field"), QStringLiteral("consigne_notes_field")));
    }
}
