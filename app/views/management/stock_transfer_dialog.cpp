/*
 * Runs a modal form that moves a quantity of one product from one warehouse to another.
 * applyLists() takes in the loaded warehouses and sets the two chosen ids, which the combo boxes
 * then change on a user's pick. submit() checks the entries, copies what it needs and starts the
 * transfer in the background; the result reloads the catalogue, prints the voucher if wanted and
 * ends in finish() or failTransfer(). Those steps run on the application object and may outlast
 * the dialog, so they touch it only through a guarded pointer.
 */
#include "views/management/stock_transfer_dialog.h"

#include <exception>
#include <vector>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/printer_service.h"
#include "core/sync/dolibarr_sync_service.h"
#include "core/utils/exception_text.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_search_field.h"
#include "views/management/warehouse_management_dialog.h"
#include "views/management/stock_dialog_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "utils/log.h"

using namespace CartViews;

namespace {

constexpr int kNoticeMs = 4000;
// The confirm button's text at rest; kBusy is the one for a running transfer. setSubmitting() is
// given both each time, so the pair must stay the same in submit(), finish() and failTransfer().
const QString kValidate = QStringLiteral("Valider le Transfert");
const QString kBusy = QStringLiteral("Transfert en cours...");

// Called while the base class is being constructed, before the dialog's own widgets exist, so the
// theme colour is read from the parent.
StockDialogBase::Look lookFor(QWidget* parent)
{
    return {QStringLiteral("Bon de Transfert Inter-Magasins"), QStringLiteral("Mouvement de stock entre boutiques • Synchronisation Kavri"),
            QStringLiteral("swap_horiz"), AppTheme::accentBlueOf(parent), QStringLiteral("stockTransfer")};
}

} // namespace

// Blocks until the dialog closes. True means it ended accepted, as finish() does after a transfer;
// cancelling gives false, and so does a parent the dialog may not open over, in which case nothing
// is shown.
bool StockTransferDialog::ask(QWidget* parent, const std::optional<Product>& product, std::optional<qint64> sourceWarehouseId,
                              std::optional<qint64> destinationWarehouseId)
{
    if (!canOpenOver(parent))
        return false;
    StockTransferDialog dialog(product, parent ? parent->window() : nullptr, sourceWarehouseId, destinationWarehouseId);
    return dialog.exec() == QDialog::Accepted;
}

// The two optional ids are kept as given and not turned into a choice here: applyLists() needs to
// know whether the caller named a warehouse or left it open. The fields are built before
// assemble() takes the content, and refresh() comes last so that it sees a preset product.
StockTransferDialog::StockTransferDialog(const std::optional<Product>& product, QWidget* parent, std::optional<qint64> sourceWarehouseId,
                                         std::optional<qint64> destinationWarehouseId)
    : StockDialogBase(lookFor(parent), parent)
    , _sourceInput(sourceWarehouseId)
    , _destinationInput(destinationWarehouseId)
{
    setObjectName(QStringLiteral("stockTransferDialog"));

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(12);
    column->addWidget(buildSearch(QStringLiteral("Article concerné :"), content));
    _search->lineEdit()->setPlaceholderText(QStringLiteral("Rechercher article par nom, référence ou code-barres..."));
    _search->setKeyboardHint(QStringLiteral("Rechercher article..."));
    column->addWidget(buildCard(content));
    column->addWidget(buildWarehouses(content));

    auto* amounts = new QBoxLayout(QBoxLayout::LeftToRight);
    amounts->setSpacing(12);
    QWidget* quantityBox = buildQuantity(QStringLiteral("Quantité à transférer :"), QStringLiteral("1"), QStringLiteral("Quantité à transférer"), {},
                                         content);
    quantityBox->setMinimumWidth(230);
    amounts->addWidget(quantityBox, 0, Qt::AlignTop);
    _reason = ProductFormFields::lineEdit(QStringLiteral("stockTransferReason"), QStringLiteral("Ex: Réassort boutique, Dépannage urgent..."),
                                          false, content);
    _reason->setText(QStringLiteral("Réassort boutique"));
    _reason->setMinimumHeight(48);
    connect(_reason, &QLineEdit::returnPressed, this, &StockTransferDialog::submit);
    // The on-screen keyboard is tied to the field only where a provider for it exists; otherwise
    // the field is an ordinary one.
    if (_keyboard->provider())
        _keyboard->onTap(_reason, [this] { _keyboard->attach(_reason, QStringLiteral("Motif du transfert..."), false, {}, true); });
    amounts->addWidget(ProductFormFields::labelled(QStringLiteral("Motif du transfert :"), _reason, content), 1, Qt::AlignTop);
    column->addLayout(amounts);
    // Listed with the warehouse row, so that both rows can change direction when the dialog gets
    // narrow or wide.
    _splitRows.append(amounts);

    _voucher = new QCheckBox(QStringLiteral("Imprimer le Bon de Transfert thermique (ESC/POS)"), content);
    _voucher->setObjectName(QStringLiteral("stockTransferVoucher"));
    _voucher->setChecked(true);
    _voucher->setMinimumHeight(40);
    column->addWidget(_voucher);

    _error = new QLabel(content);
    _error->setObjectName(QStringLiteral("stockTransferError"));
    _error->setWordWrap(true);
    const QColor red = AppTheme::accentRedOf(this);
    _error->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 10px 12px; }")
                              .arg(colourText(red), colourText(withAlpha(red, 0.08)), colourText(withAlpha(red, 0.35))));
    // Hidden until something fails; errorText() takes the hidden state to mean that there is no
    // error.
    _error->hide();
    column->addWidget(_error);
    column->addStretch(1);
    assemble(content, kValidate, AppTheme::primaryGreenOf(this));

    auto* addWarehouse = new QPushButton(QStringLiteral("+ Dépôt"), this);
    addWarehouse->setObjectName(QStringLiteral("stockTransferAddWarehouse"));
    const QColor blue = AppTheme::accentBlueOf(this);
    styleButton(addWarehouse, Qt::transparent, blue, 40, blue, true);
    connect(addWarehouse, &QPushButton::clicked, this, &StockTransferDialog::manageWarehouses);
    addHeaderAction(addWarehouse);

    startLoad(false);
    // A product given by the caller is stored, written in the search field and handed to the
    // search, much as a pick would do it, before refresh() draws the form.
    if (product) {
        _selected = product;
        _search->setTextQuietly(StockDialogRules::selectionText(*product));
        _search->setSelectedProduct(product);
    }
    refresh();
}

StockTransferDialog::~StockTransferDialog() = default;

QWidget* StockTransferDialog::buildWarehouses(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Builds one captioned side and hands its combo box back through the reference `list`. Both
    // members are thus set before the connections and the fillList() calls below use them.
    const auto side = [this, box](const QString& name, const QString& caption, const QString& icon, const QColor& colour, QComboBox*& list) {
        list = ProductFormFields::comboBox(name, box);
        list->setMinimumHeight(48);
        auto* field = new QWidget(box);
        auto* line = new QHBoxLayout(field);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(iconLabel(icon, 22, colour, field));
        line->addWidget(list, 1);
        return ProductFormFields::labelled(caption, field, box);
    };
    row->addWidget(side(QStringLiteral("stockTransferSource"), QStringLiteral("Boutique Source (Départ) :"), QStringLiteral("logout"),
                        AppTheme::accentOrangeOf(this), _sourceList),
                   1);
    _arrow = new QLabel(QStringLiteral("→"), box);
    _arrow->setObjectName(QStringLiteral("stockTransferArrow"));
    _arrow->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _arrow->setAlignment(Qt::AlignCenter);
    row->addWidget(_arrow, 0, Qt::AlignCenter);
    row->addWidget(side(QStringLiteral("stockTransferDestination"), QStringLiteral("Boutique Destination (Arrivée) :"),
                        QStringLiteral("download"), AppTheme::primaryGreenOf(this), _destinationList),
                   1);
    _splitRows.append(row);
    // Only a user's pick writes the id. Refilling the box from code does not raise this signal, so
    // fillList() cannot overwrite the choice it is meant to show.
    connect(_sourceList, &QComboBox::activated, this, [this](int index) { _sourceId = _sourceList->itemData(index).toLongLong(); });
    connect(_destinationList, &QComboBox::activated, this,
            [this](int index) { _destinationId = _destinationList->itemData(index).toLongLong(); });
    // The warehouses are not loaded yet while the dialog is being built, so both boxes start with
    // the entry saying that none is available.
    fillList(_sourceList, _sourceId);
    fillList(_destinationList, _destinationId);
    return box;
}

void StockTransferDialog::manageWarehouses()
{
    // The lists are read again after each change in the warehouses dialog and once more when
    // it closes, so that a warehouse just created can be picked at once.
    QPointer<StockTransferDialog> self(this);
    WarehouseManagementDialog::showOver(this, [self] {
        if (self)
            self->startLoad(false);
    });
    // The dialog may be gone by the time showOver() returns, hence the test before its own method
    // is called.
    if (self)
        startLoad(false);
}

// Shows `shownId` without changing the stored choice. With no warehouses the box gets one entry of
// id 0. An id that is not in the list makes findData() return -1, which leaves the box without a
// selection.
void StockTransferDialog::fillList(QComboBox* list, qint64 shownId)
{
    const QSignalBlocker block(list);
    list->clear();
    if (_warehouses.isEmpty()) {
        list->addItem(QStringLiteral("Aucun entrepôt disponible"), qint64(0));
        list->setCurrentIndex(0);
        return;
    }
    for (const DolibarrWarehouse& w : std::as_const(_warehouses))
        list->addItem(w.displayName(), w.id);
    list->setCurrentIndex(list->findData(shownId));
}

// A failed load changes nothing, so the warehouses and choices from an earlier load stay usable.
void StockTransferDialog::applyLists(const Lists& lists)
{
    if (!lists.ok)
        return;
    _warehouses = lists.warehouses;
    // An empty list would clear the station's own warehouse: only a list found is handed on.
    if (!_warehouses.isEmpty())
        _settings->setAvailableWarehouses(std::vector<DolibarrWarehouse>(_warehouses.cbegin(), _warehouses.cend()), false);
    // A warehouse named by the caller wins; otherwise the list order decides. With ids 3, 8 and 5
    // the source is 3 and the destination 8. With 3 alone both are 3, and with none both are 0;
    // submit() refuses either case because the two ids are equal.
    const qint64 first = _warehouses.isEmpty() ? 0 : _warehouses.first().id;
    _sourceId = _sourceInput.value_or(first);
    _destinationId = _destinationInput.value_or(_warehouses.size() < 2 ? first : _warehouses.at(1).id);
    fillList(_sourceList, _sourceId);
    fillList(_destinationList, _destinationId);
    refitLater();
}

// The product is stored before refresh(), which draws the form from it. The new card can change
// the height needed, so a refit follows.
void StockTransferDialog::onProductPicked(const Product& product)
{
    _selected = product;
    _search->setSelectedProduct(product);
    refresh();
    refitLater();
}

// The timer's zero delay lets the current event finish first. Having the dialog as its context,
// the call is dropped if the dialog is destroyed before then.
void StockTransferDialog::refitLater()
{
    // Once the search list has closed and the card has its size: the scroll area is told that
    // its content changed, or the dialog keeps the height it had before.
    QTimer::singleShot(0, this, [this] {
        body()->updateGeometry();
        FormLook::refitForm(this);
    });
}

QList<Product> StockTransferDialog::offeredProducts() const
{
    return _catalog->productList();
}

// The stock shown is the product's own figure; it does not follow the source warehouse picked
// below.
QString StockTransferDialog::cardDetails(const Product& product) const
{
    return QStringLiteral("Réf : ") + product.ref + QStringLiteral(" • Stock actuel : ") + StockDialogRules::noticeQuantity(product.stockReel)
        + QStringLiteral(" pcs • ") + AppTheme::formatCurrency(product.priceTtc);
}

QColor StockTransferDialog::cardDetailsColour() const
{
    return AppTheme::textMutedOf(this);
}

// Empty because this form has no preview to redraw when the entries change.
void StockTransferDialog::refreshPreview() {}

// The fields that are typed into. The warehouses are picked from lists and so are left out.
QList<QLineEdit*> StockTransferDialog::keyboardFields() const
{
    return {_search->lineEdit(), _quantity, _reason};
}

void StockTransferDialog::resizeEvent(QResizeEvent* event)
{
    // The direction is read before the base class handles the event, since a change made there can
    // only be noticed by comparing the two.
    const QBoxLayout::Direction before = _splitRows.isEmpty() ? QBoxLayout::LeftToRight : _splitRows.first()->direction();
    StockDialogBase::resizeEvent(event);
    // The warehouses side by side take far less height than one above the other.
    if (!_splitRows.isEmpty() && _splitRows.first()->direction() != before)
        refitLater();
    // A resize can arrive before the arrow is built. Stacked rows get a downward arrow; side by
    // side, a right-to-left layout is mirrored, with the source on the right, so the arrow points
    // left.
    if (_arrow && !_splitRows.isEmpty())
        _arrow->setText(_splitRows.first()->direction() != QBoxLayout::LeftToRight ? QStringLiteral("↓")
                        : isRightToLeft()                                           ? QStringLiteral("←")
                                                                                    : QStringLiteral("→"));
}

// isHidden() tells whether the label itself was hidden, while isVisible() would also be false for
// a shown label in a dialog that is not on screen.
QString StockTransferDialog::errorText() const
{
    return _error->isHidden() ? QString() : _error->text();
}

// An id missing from the loaded list, such as one preset by the caller, still gets a usable
// record: id 7 yields the label "Entrepôt #7". The transfer and the voucher therefore do not
// depend on the list having loaded.
DolibarrWarehouse StockTransferDialog::recordOf(qint64 id) const
{
    for (const DolibarrWarehouse& w : std::as_const(_warehouses))
        if (w.id == id)
            return w;
    DolibarrWarehouse made;
    made.id = id;
    made.label = QStringLiteral("Entrepôt #") + QString::number(id);
    made.statut = 1;
    return made;
}

// Reached from the reason field's Enter key as well as from the confirm button. The checks stop at
// the first failure, so one message is shown at a time and nothing has started yet.
void StockTransferDialog::submit()
{
    if (_submitting)
        return;
    if (!_selected) {
        fail(QStringLiteral("Veuillez sélectionner un article à transférer"));
        return;
    }
    if (_sourceId == _destinationId) {
        fail(QStringLiteral("L'entrepôt source et de destination doivent être différents"));
        return;
    }
    const double qty = quantity();
    // Written as a negation so that a value that is not a number is refused too: every comparison
    // with NaN is false, and `qty <= 0` would let it through.
    if (!(qty > 0)) {
        fail(QStringLiteral("Veuillez saisir une quantité valide (> 0)"));
        return;
    }
    if (qty > StockDialogRules::kMaxQuantity) {
        fail(QStringLiteral("Quantité trop élevée (999999 au maximum)"));
        return;
    }
    // Marked as running before the transfer starts, so a second Enter or click returns at the top
    // of submit(). A message left by an earlier attempt is then removed.
    setSubmitting(true, kValidate, kBusy);
    _error->hide();
    FormLook::refitForm(this);

    // Everything the later steps need is copied now. By the time they run the dialog may be gone,
    // and its fields and settings can no longer be read.
    const Product product = *_selected;
    const DolibarrWarehouse source = recordOf(_sourceId);
    const DolibarrWarehouse destination = recordOf(_destinationId);
    const QString reason = _reason->text().trimmed();
    const bool print = _voucher->isChecked();
    const QString stationName = _settings->stationName();
    QPointer<CatalogProvider> catalog(_catalog);
    QPointer<StockTransferDialog> self(this);
    // The continuations live on the application, not on the dialog nor on the holders: a
    // transfer started before the dialog, or the window's holders, went still completes, and
    // its voucher still prints.
    RootHolders::require(this)
        .erp()
        .executeStockTransfer(reason, source.id, product.id, destination.id, qty)
        .then(qApp, [=](QFuture<bool> done) {
            bool synced = false;
            try {
                synced = done.result();
            } catch (...) {
                // Its reason, not the wrapper's "std::exception": the transfer ran on the pool.
                if (self)
                    self->failTransfer(exceptionText(std::current_exception(), QStringLiteral("erreur inconnue")));
                return;
            }
            // Reloaded whether or not the dialog still exists, because the transfer has changed
            // the stock either way.
            if (catalog)
                catalog->loadCatalog(true);
            if (!print) {
                if (self)
                    self->finish(qty, synced);
                return;
            }
            // The transfer is recorded from here: a voucher that fails is logged and the transfer
            // said done, since said failed it would be confirmed, and recorded, a second time.
            const auto voucherFailed = [](const std::exception& error) {
                kWarning("StockTransferDialog") << "transfer voucher not printed:" << error.what();
            };
            // Printing can fail at two points: while the job is being started, caught just below,
            // and later inside the future, caught in the next step. Both log the failure and still
            // reach finish().
            QFuture<PrinterResult> printing;
            try {
                printing = PrinterService::instance().printStockTransfer(stationName, source, product, reason, destination, qty);
            } catch (const std::exception& error) {
                voucherFailed(error);
                if (self)
                    self->finish(qty, synced);
                return;
            }
            printing.then(qApp, [=](QFuture<PrinterResult> printed) {
                try {
                    // The future has already finished here, so this does not block; the call is
                    // made because it throws a stored exception again.
                    printed.waitForFinished();
                } catch (const std::exception& error) {
                    voucherFailed(error);
                }
                if (self)
                    self->finish(qty, synced);
            });
        });
}

// `synced` only selects the wording: a transfer applied locally and queued counts as a success as
// well. Listeners of transferEnded are told before the dialog closes.
void StockTransferDialog::finish(double quantity, bool synced)
{
    setSubmitting(false, kValidate, kBusy);
    emit transferEnded();
    const QString amount = StockDialogRules::noticeQuantity(quantity);
    // The dialog closes right after this, so the notice goes to the host when there is one and to
    // the dialog only as a fallback.
    showNotice(noticeHost() ? noticeHost() : this,
               synced ? QStringLiteral("Transfert de ") + amount + QStringLiteral(" pcs enregistré dans Kavri et stock local mis à jour !")
                      : QStringLiteral("Transfert de ") + amount + QStringLiteral(" pcs appliqué localement (mis en file Kavri) !"),
               NoticeTone::success, kNoticeMs);
    // A dialog that was closed while the transfer ran already has its result, so it is not
    // accepted afterwards.
    if (isVisible())
        accept();
}

// The dialog stays open with its entries, and the button is released so that the user can try
// again. The refit comes after the label is shown, as its height counts only then. transferEnded
// is sent here too, so a listener learns of the end in both outcomes.
void StockTransferDialog::failTransfer(const QString& error)
{
    setSubmitting(false, kValidate, kBusy);
    _error->setText(QStringLiteral("Erreur lors du transfert : ") + error);
    _error->show();
    FormLook::refitForm(this);
    emit transferEnded();
}
