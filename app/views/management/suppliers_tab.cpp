/*
 * Shows the suppliers loaded by the management context as a filtered list of cards, and runs their
 * create, edit and delete actions. redraw() filters the context's data into the model, both at
 * construction and on each dataChanged. Button taps come from the delegate as a row and an action,
 * and are turned into a supplier here. Writes go through the root holders to the ERP service and
 * the catalogue, then the context is asked to reload, which leads back to redraw(). The actions
 * open modal dialogs, whose event loops may outlive the tab, so each one checks that the tab still
 * exists before touching its members.
 */
#include "views/management/suppliers_tab.h"

#include <stdexcept>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/sqlite_connection.h"
#include "core/database/write_refusal_text.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/catalog_provider.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/management/supplier_form_dialog.h"
#include "views/management/suppliers_tab_delegate.h"
#include "views/management/suppliers_tab_edit_dialog.h"
#include "views/management/suppliers_tab_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

const QString kFilterHint = QStringLiteral("Filtrer par nom de fournisseur, code, ICE ou ville...");

// `notDone` is an infinitive put inside the French sentence: "supprimer" gives "la base de données
// n'a pas pu supprimer le fournisseur. Réessayez."
QString failureText(const std::exception& error, const QString& notDone)
{
    return writeFailureText(error, "SuppliersTab", QStringLiteral("la base de données n'a pas pu ") + notDone + QStringLiteral(" le fournisseur. Réessayez."));
}

} // namespace

// The order matters: the column layout first, then the toolbar that is added to it, then the
// stacked body, and redraw() last, once the model and both pages exist.
SuppliersTab::SuppliersTab(ManagementContext& context, QWidget* parent)
    : ManagementListTab(context, parent)
{
    setObjectName(QStringLiteral("suppliersTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);
    // Runs before _model is set, so nothing in it may lead to redraw(), which uses the model
    // without a test.
    buildToolbar();

    // Two pages: the card list first, then the "no supplier" page with its own create button.
    _body = new QStackedWidget(this);
    _model = new SuppliersTabListModel(this);
    _delegate = new SuppliersTabDelegate(this);
    _list = cardList(QStringLiteral("suppliersTabList"), _model, _delegate, _body);
    _delegate->setThemeContext(this);
    _body->addWidget(_list);

    _empty = new QWidget(_body);
    _empty->setObjectName(QStringLiteral("suppliersTabEmpty"));
    auto* empty = new QVBoxLayout(_empty);
    empty->setSpacing(10);
    empty->addStretch();
    auto* truck = iconLabel(QStringLiteral("local_shipping"), 56, AppTheme::textSubtleOf(this), _empty);
    truck->setAlignment(Qt::AlignCenter);
    empty->addWidget(truck);
    auto* title = new QLabel(QStringLiteral("Aucun fournisseur trouvé"), _empty);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    empty->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Ajoutez un fournisseur pour l'associer à vos articles et réceptions"), _empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    empty->addWidget(hint);
    auto* first =
        addButton(QStringLiteral("suppliersTabCreateFirst"), QStringLiteral("Créer un premier fournisseur"), AppTheme::accentOrangeOf(_empty), _empty);
    connect(first, &QPushButton::clicked, this, &SuppliersTab::openNewSupplier);
    empty->addWidget(first, 0, Qt::AlignHCenter);
    empty->addStretch();
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    connect(_delegate, &SuppliersTabDelegate::actionTriggered, this, [this](int row, SuppliersTabDelegate::Action action) {
        // A copy, because the action opens a dialog and then reloads the data, which can replace
        // the model's rows while the supplier is still in use.
        const Supplier supplier = _model->supplierAt(row);
        if (action == SuppliersTabDelegate::Action::edit)
            editSupplier(supplier);
        else if (action == SuppliersTabDelegate::Action::remove)
            confirmDeleteSupplier(supplier);
    });
    // Enter on the current card edits it.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            editSupplier(_model->supplierAt(index.row()));
    });
    connect(&_context, &ManagementContext::dataChanged, this, &SuppliersTab::redraw);
    // Draws what the context already holds, without waiting for its next dataChanged.
    redraw();
}

SuppliersTab::~SuppliersTab() = default;

// Adds the filter field, the create button and the count as the top row. The cast holds because
// the constructor has already installed a QVBoxLayout on the tab.
void SuppliersTab::buildToolbar()
{
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    _search = searchField(QStringLiteral("suppliersTabSearch"), QString(), kFilterHint, this);
    connect(_search, &QLineEdit::textChanged, this, &SuppliersTab::setFilterText);
    row->addWidget(_search, 1);
    _newSupplier = addButton(QStringLiteral("suppliersTabNew"), QStringLiteral("Nouveau Fournisseur"), AppTheme::accentOrangeOf(this), this);
    connect(_newSupplier, &QPushButton::clicked, this, &SuppliersTab::openNewSupplier);
    row->addWidget(_newSupplier);
    _count = countLabel(QStringLiteral("suppliersTabCount"), this);
    row->addWidget(_count);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void SuppliersTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // On a narrow window the button keeps its icon and tooltip only, so that the filter field
    // stays wide enough to read what is typed.
    const bool compact = event->size().width() < 640;
    // At 639 pixels the text moves to the tooltip and the button keeps at least 46 pixels to be
    // touched; at 640 the text is back and the tooltip is empty.
    _newSupplier->setText(compact ? QString() : QStringLiteral("Nouveau Fournisseur"));
    _newSupplier->setToolTip(compact ? QStringLiteral("Nouveau Fournisseur") : QString());
    _newSupplier->setMinimumWidth(compact ? 46 : 0);
}

// The count is read after the model is filled, so it is the number of cards that pass the filter:
// with 12 suppliers of which 3 match, it reads "3 fournisseur(s)".
void SuppliersTab::redraw()
{
    _model->setSuppliers(SuppliersTabListModel::filtered(_context.data().suppliers, _filter));
    showRows(_model->rowCount(), QString::number(_model->rowCount()) + QStringLiteral(" fournisseur(s)"));
}

// The context is reloaded only when the form returned a supplier; a cancelled form changes
// nothing.
void SuppliersTab::openNewSupplier()
{
    // ask() runs an event loop in which the tab can be destroyed. _context is a member, so it may
    // be used only after this pointer is tested.
    QPointer<SuppliersTab> self(this);
    const std::optional<Supplier> created = CreateSupplierDialog::ask(dialogParent());
    if (self && created)
        _context.loadData(false);
}

// Opens the edit dialog and gives it the function that does the write. The write thus happens
// while the dialog is open, and a failure reaches the dialog as an exception.
void SuppliersTab::editSupplier(const Supplier& supplier)
{
    QPointer<SuppliersTab> self(this);
    // Returns normally once the update call has gone through and reports a failure only by
    // throwing. It captures the guarded pointer, not `this`, since it is called from the dialog's
    // event loop.
    const auto writer = [self](const Supplier& updated) {
        RootHolders* h = self ? holders(self) : nullptr;
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        try {
            h->erp().updateSupplierAndSync(updated);
        } catch (const SqliteError& refused) {
            // Only a database error is reworded for the user; other exceptions pass through to the
            // dialog with their own text.
            throw std::runtime_error(failureText(refused, QStringLiteral("enregistrer")).toStdString());
        }
        // Refreshes the catalogue's own list of suppliers, which is separate from the list that
        // the management context loads.
        if (h->hasCatalog())
            h->catalog().loadSuppliers();
    };
    bool saved = false;
    {
        // The inner scope destroys the dialog before the reload and the notice, so that neither
        // runs with it still alive.
        SuppliersTabEditDialog dialog(supplier, writer, dialogParent());
        saved = dialog.exec() == QDialog::Accepted;
    }
    if (!self || !saved)
        return;
    _context.loadData(true);
    showNotice(QStringLiteral("Fournisseur mis à jour et synchronisé."), true);
}

// `supplier` is still read after the reload, for the notice, so the caller must pass an object
// that does not live in the model's list.
void SuppliersTab::confirmDeleteSupplier(const Supplier& supplier)
{
    QPointer<SuppliersTab> self(this);
    // The tab is tested after confirm() has returned, since it may have gone while the question
    // was open; from here on `this` can be used.
    if (!CustomersTabDeleteDialog::confirm(QStringLiteral("Supprimer le fournisseur ?"), supplier.name, dialogParent()) || !self)
        return;
    RootHolders* h = holders(this);
    try {
        // Thrown rather than reported on the spot, so that a missing holder and a failed delete
        // share the one notice below.
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        h->erp().deleteSupplierAndSync(supplier.id);
        if (h->hasCatalog())
            h->catalog().loadSuppliers();
    } catch (const std::exception& error) {
        showNotice(QStringLiteral("Suppression impossible : ") + failureText(error, QStringLiteral("supprimer")), false);
        return;
    }
    _context.loadData(true);
    showNotice(QStringLiteral("Fournisseur \"") + supplier.name + QStringLiteral("\" supprimé."), true);
}
