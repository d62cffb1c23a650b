/*
 * Runs the dialogs behind the cards and the toolbar, and asks the context for a load after those
 * that may have changed the catalogue or the stock. A dialog runs its own event loop, during which
 * the tab can be closed or its products replaced, so the methods watch the tab through a QPointer
 * and work on copies of a product. Stock entries, exits, audits and transfers go through
 * passStockGate first. After a CSV import or the purchase orders window, the shared catalogue
 * provider is loaded again too, if there is one.
 */
#include "views/management/articles_stock_tab.h"

#include <exception>
#include <stdexcept>

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPointer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/services/pdf_invoice_service.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/articles_stock_delegate.h"
#include "views/management/articles_stock_delete_dialog.h"
#include "views/management/articles_stock_model.h"
#include "views/management/barcode_label_dialog.h"
#include "views/management/bulk_csv_import_dialog.h"
#include "views/management/create_product_dialog.h"
#include "views/management/edit_product_dialog.h"
#include "views/management/management_context.h"
#include "views/management/options_manager_dialog.h"
#include "views/management/purchase_order_dialog.h"
#include "views/management/stock_audit_dialog.h"
#include "views/management/stock_entry_dialog.h"
#include "views/management/stock_exit_dialog.h"
#include "views/management/stock_transfer_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

// The tab's actions: the cards' four buttons, the toolbar's buttons and the stock gate before
// each stock action. The screens this station lacks say so instead of doing nothing.

namespace {

// One permission covers entry, exit, audit and transfer alike, because passStockGate is the only
// place that uses it.
const QString kStockPermission = QStringLiteral("stockAudit");
constexpr int kNoticeMs = 4000;

} // namespace

// Turns a click on a card into a product and an action. The row is tested first because an invalid
// index has row -1 and a filter can have shortened the list.
void ArticlesStockTab::onCardAction(int action, int row, const QRect& anchor)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    // A copy: a reload during the action replaces the list the row points into.
    const Product product = _model->productAt(row);
    // There is no default branch, so a compiler can warn when the delegate gets a new action that
    // is not handled here.
    switch (ArticlesStockDelegate::Action(action)) {
    case ArticlesStockDelegate::Action::edit:
        editProduct(product);
        break;
    case ArticlesStockDelegate::Action::label:
        printShelfLabel(product);
        break;
    case ArticlesStockDelegate::Action::stock:
        // The menu, and moveStock after it, take the product by reference; the local copy outlives
        // both calls.
        openStockMenu(product, anchor);
        break;
    case ArticlesStockDelegate::Action::remove:
        confirmDeleteProduct(product);
        break;
    case ArticlesStockDelegate::Action::none:
        break;
    }
}

// Each entry carries "in" or "out" as its data, and that string goes to moveStock as the
// direction, so the visible texts can change without touching the logic.
void ArticlesStockTab::openStockMenu(const Product& product, const QRect& anchor)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("articlesStockMenu"));
    menu.addAction(glyphIcon(QStringLiteral("add_circle_outline"), AppTheme::primaryGreenOf(this), 20), QStringLiteral("Entrée de stock"))
        ->setData(QStringLiteral("in"));
    menu.addAction(glyphIcon(QStringLiteral("remove_circle_outline"), AppTheme::accentOrangeOf(this), 20), QStringLiteral("Sortie / Casse"))
        ->setData(QStringLiteral("out"));
    QPointer<ArticlesStockTab> self(this);
    // The anchor is in the coordinates of the list's viewport, so it is mapped from there and the
    // menu opens at its lower left corner. exec returns null when the menu is closed without a
    // choice.
    QAction* chosen = menu.exec(_list->viewport()->mapToGlobal(anchor.bottomLeft()));
    if (!self || !chosen)
        return;
    moveStock(product, chosen->data().toString());
}

// Only the id of the given product is used; the rest is read again from the database. A failed
// read ends in a notice and an article that is gone in a reload, and in both cases no form opens.
void ArticlesStockTab::editProduct(Product product)
{
    QPointer<ArticlesStockTab> self(this);
    RootHolders* found = holders();
    if (!found) {
        sayUnavailable();
        return;
    }
    // The form opens on the row as stored, not on the list as it was last loaded.
    std::optional<Product> current;
    try {
        current = found->database().catalog().getProductById(product.id);
    } catch (const std::exception& error) {
        CartViews::showNotice(this, QStringLiteral("Erreur lors de la lecture de l'article : ") + QString::fromUtf8(error.what()),
                              CartViews::NoticeTone::error, kNoticeMs);
        return;
    }
    // The read worked but found no row: the article was deleted after the list was loaded. The
    // reload takes its card away.
    if (!current) {
        CartViews::showNotice(this, QStringLiteral("Cet article n'existe plus dans le catalogue local : la liste est rechargée."),
                              CartViews::NoticeTone::warning, kNoticeMs);
        _context.loadData(true);
        return;
    }
    // The tab is tested after the dialog has closed, as it may have gone meanwhile. A form that
    // reports no save leads to no load.
    if (EditProductDialog::open(dialogParent(), *current) && self)
        _context.loadData();
}

void ArticlesStockTab::printShelfLabel(const Product& product)
{
    BarcodeLabelDialog::open(dialogParent(), product);
}

// Any direction other than "in" is treated as an exit. The product's label goes into the question,
// so the person who grants the permission sees which article is meant.
void ArticlesStockTab::moveStock(const Product& product, const QString& direction)
{
    const bool entry = direction == u"in";
    const bool granted = entry ? passStockGate(QStringLiteral("Entrée de Stock"),
                                               QStringLiteral("Autorisation requise pour ajouter du stock à ") + product.label + QStringLiteral("."))
                               : passStockGate(QStringLiteral("Sortie de Stock / Casse"),
                                               QStringLiteral("Autorisation requise pour sortir du stock de ") + product.label + QStringLiteral("."));
    QPointer<ArticlesStockTab> self(this);
    if (granted && (entry ? StockEntryDialog::ask(dialogParent(), product) : StockExitDialog::ask(dialogParent(), product)) && self)
        _context.loadData();
}

// Deletes only when the question was confirmed and both the tab and its window are still there,
// with the window visible. The context is loaded again only after a deletion that did not throw.
void ArticlesStockTab::confirmDeleteProduct(Product product)
{
    QPointer<ArticlesStockTab> self(this);
    QPointer<QWidget> window(dialogParent());
    if (!ArticlesStockDeleteDialog::ask(dialogParent(), product) || !self || !window || !window->isVisible())
        return;
    try {
        RootHolders* found = holders();
        // A missing catalogue is thrown as an error so that it shares the message of a failed
        // deletion: "Erreur lors de la suppression : catalogue indisponible sur ce poste".
        if (!found)
            throw std::runtime_error("catalogue indisponible sur ce poste");
        found->catalog().deleteProduct(product.id);
    } catch (const std::exception& error) {
        CartViews::showNotice(this, QStringLiteral("Erreur lors de la suppression : ") + QString::fromUtf8(error.what()),
                              CartViews::NoticeTone::error, kNoticeMs);
        return;
    }
    _context.loadData(true);
    // The label is read after the reload, which is possible because the product is this method's
    // own copy.
    CartViews::showNotice(this, QStringLiteral("Article \"") + product.label + QStringLiteral("\" supprimé."), CartViews::NoticeTone::success,
                          kNoticeMs);
}

void ArticlesStockTab::createProduct()
{
    QPointer<ArticlesStockTab> self(this);
    if (runCreateProductDialog() && self)
        _context.loadData();
}

bool ArticlesStockTab::runCreateProductDialog()
{
    return CreateProductDialog::open(dialogParent());
}

void ArticlesStockTab::importCsv()
{
    QPointer<ArticlesStockTab> self(this);
    // A dialog that reports no import leaves both catalogues as they are.
    if (!BulkCsvImportDialog::ask(dialogParent()) || !self)
        return;
    _context.loadData(true);
    // The sales screen's catalogue follows; its failure leaves the till on the list it has.
    if (RootHolders* found = holders(); found && found->hasCatalog() && isVisible())
        (void)found->catalog().loadCatalog();
}

void ArticlesStockTab::openPurchaseOrders()
{
    // The export callback below captures this pointer by value, so it can tell whether the tab
    // still exists each time the orders window calls it.
    QPointer<ArticlesStockTab> self(this);
    // Asked from inside the modal orders window: the save dialog and the notice go over it.
    PurchaseOrderDialog::ExportPdf exportPdf = [self](const PurchaseOrder& order) {
        if (!self)
            return;
        // Held in a QPointer because this window can also disappear while the PDF is being made;
        // it is tested again before each notice that follows.
        const QPointer<QWidget> over(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : self->dialogParent());
        SettingsProvider* settings = CartViews::settings(self);
        if (!settings) {
            CartViews::showNotice(over, QStringLiteral("Écran non disponible sur ce poste."), CartViews::NoticeTone::warning, kNoticeMs);
            return;
        }
        // No exception gets out of the callback into the orders window. An empty path means that
        // no file was saved, and then nothing is said.
        try {
            const std::optional<QString> path = PdfInvoiceService::previewAndPrintPurchaseOrderPdf(over, order, *settings);
            if (over && over->isVisible() && path)
                CartViews::showNotice(over, QStringLiteral("Bon de commande PDF enregistré : ") + *path, CartViews::NoticeTone::success, kNoticeMs);
        } catch (const std::exception& error) {
            if (over && over->isVisible())
                CartViews::showNotice(over, QStringLiteral("Erreur génération PDF A4 : ") + QString::fromUtf8(error.what()), CartViews::NoticeTone::error,
                                      kNoticeMs);
        }
    };
    PurchaseOrderDialog::showOver(dialogParent(), std::move(exportPdf));
    if (!self)
        return;
    // The orders window reports no outcome here, so the lists are loaded again whether or not an
    // order changed anything.
    _context.loadData(true);
    if (RootHolders* found = holders(); found && found->hasCatalog())
        (void)found->catalog().loadCatalog();
}

void ArticlesStockTab::openOptionsManager()
{
    // What it saves is announced by the database; this window keeps its lists as they are.
    OptionsManagerDialog::open(dialogParent(), _context);
}

// The conditions run from left to right: a refused gate means the dialog never opens, and the tab
// is tested last because the dialog is what may outlive it. stockExit and stockTransfer work the
// same way.
void ArticlesStockTab::stockEntry()
{
    QPointer<ArticlesStockTab> self(this);
    if (passStockGate(QStringLiteral("Entrée de Stock"), QStringLiteral("Autorisation requise pour enregistrer une réception ou entrée de stock."))
        && StockEntryDialog::ask(dialogParent()) && self)
        _context.loadData();
}

void ArticlesStockTab::stockExit()
{
    QPointer<ArticlesStockTab> self(this);
    if (passStockGate(QStringLiteral("Sortie de Stock / Casse"), QStringLiteral("Autorisation requise pour enregistrer une sortie ou perte de stock."))
        && StockExitDialog::ask(dialogParent()) && self)
        _context.loadData();
}

// Unlike the other stock actions, this one loads the data again even when the dialog reports no
// success, and only a refused gate or a closed tab prevents it.
void ArticlesStockTab::stockAudit()
{
    if (!passStockGate(QStringLiteral("Inventaire Physique (Audit)"),
                       QStringLiteral("Autorisation requise pour effectuer un audit ou ajustement d'inventaire.")))
        return;
    QPointer<ArticlesStockTab> self(this);
    // Whatever its outcome: a count may have been recorded before a failure.
    StockAuditDialog::ask(dialogParent());
    if (self)
        _context.loadData();
}

void ArticlesStockTab::stockTransfer()
{
    QPointer<ArticlesStockTab> self(this);
    if (passStockGate(QStringLiteral("Transfert Inter-Dépôts"), QStringLiteral("Autorisation requise pour transférer du stock entre dépôts."))
        && StockTransferDialog::ask(dialogParent()) && self)
        _context.loadData();
}

// Asks for the permission and then checks that the tab is still there and visible, so false can
// also mean that it was granted but the user has left the tab. Nothing is announced here, and
// callers simply stop.
bool ArticlesStockTab::passStockGate(const QString& title, const QString& message)
{
    QPointer<ArticlesStockTab> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, title, message, kStockPermission).has_value();
    // The order protects the last test: isVisible may only be called once self has shown that the
    // tab still exists.
    return granted && self && isVisible();
}

// Used by editProduct when no holders can be found. It stays for 3 seconds, against 4 for the
// notices that use kNoticeMs.
void ArticlesStockTab::sayUnavailable()
{
    CartViews::showNotice(this, QStringLiteral("Écran non disponible sur ce poste."), CartViews::NoticeTone::warning, 3000);
}
