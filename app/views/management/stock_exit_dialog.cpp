/*
 * Builds the stock exit form on the shared stock dialog and records one exit through the
 * catalogue. The constructor lays out the fields, starts the load of the lists, then puts in the
 * product given by the opener. The user's choices end up in `_selected`, `_reason` and
 * `_warehouseId`, and `submit` reads them together with the quantity and the comment. A failed
 * check or write leaves the dialog open, while a recorded exit shows a notice and then closes it
 * as accepted.
 */
#include "views/management/stock_exit_dialog.h"


#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/app_theme.h"
#include "providers/catalog_provider.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_dialog_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

constexpr int kNoticeMs = 4000;
// Given both to `assemble` and to `writeWhileBusy`, so the two work with the same text.
const QString kValidate = QStringLiteral("Valider la sortie de stock");
const QString kBusy = QStringLiteral("En cours...");

StockDialogBase::Look lookFor(QWidget* parent)
{
    return {QStringLiteral("Sortie de stock / Perte / Casse"), QStringLiteral("Démarque, casse ou prélèvement interne tracé"),
            QStringLiteral("remove_circle_outline"), AppTheme::accentRedOf(parent), QStringLiteral("stockExit")};
}

} // namespace

// The order matters: the first entry is the reason used when the user picks none. The wording
// matters too, as the text itself is recorded with the movement.
QStringList StockExitDialog::exitReasons()
{
    return {QStringLiteral("Casse / Produit Défectueux"),      QStringLiteral("Perte / Vol / Démarque inconnue"),
            QStringLiteral("Périmé / Fin de vie produit"),     QStringLiteral("Usage interne / Matériel boutique"),
            QStringLiteral("Cadeau / Offre promotionnelle"),   QStringLiteral("Autre motif")};
}

// "Autre motif" with the comment "  rayon 3 " gives "Autre motif : rayon 3"; a comment made only
// of spaces gives "Autre motif" alone.
QString StockExitDialog::reasonText(const QString& reason, const QString& comment)
{
    const QString trimmed = comment.trimmed();
    return trimmed.isEmpty() ? reason : reason + QStringLiteral(" : ") + trimmed;
}

// False covers both a dialog that could not open and one that was cancelled, so the caller cannot
// tell them apart. `exec` blocks until the dialog closes, which lets it live on the stack.
bool StockExitDialog::ask(QWidget* parent, const std::optional<Product>& product)
{
    if (!canOpenOver(parent))
        return false;
    StockExitDialog dialog(product, parent ? parent->window() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

StockExitDialog::StockExitDialog(const std::optional<Product>& product, QWidget* parent)
    : StockDialogBase(lookFor(parent), parent)
    , _reason(exitReasons().first())
{
    setObjectName(QStringLiteral("stockExitDialog"));
    // Set before the lists are loaded, so an exit already has its opening warehouse while the
    // warehouse list is still hidden.
    _warehouseId = StockDialogRules::openingWarehouse(product, settingsWarehouse());

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(12);
    column->addWidget(buildSearch(QStringLiteral("Sélectionner l'article concerné *"), content));
    column->addWidget(buildCard(content));

    auto* amounts = new QBoxLayout(QBoxLayout::LeftToRight);
    amounts->setSpacing(12);
    // Stretch 5 against 6 for the reason: 550 free pixels are shared as 250 and 300, as long as
    // the minimum widths allow it.
    amounts->addWidget(buildQuantity(QStringLiteral("Quantité à Sortir (- QTE) *"), QStringLiteral("1"), QStringLiteral("Quantité à Sortir"), {},
                                     content),
                       5, Qt::AlignTop);
    _reasonList = ProductFormFields::comboBox(QStringLiteral("stockExitReason"), content);
    _reasonList->setMinimumHeight(48);
    _reasonList->addItems(exitReasons());
    // `activated` comes only from a choice made by the user. Code that sets the index itself must
    // also set `_reason`, or the list would show one reason and `submit` record another.
    connect(_reasonList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            _reason = _reasonList->itemText(index);
    });
    amounts->addWidget(ProductFormFields::labelled(QStringLiteral("Motif de Déduction *"), _reasonList, content), 6, Qt::AlignTop);
    column->addLayout(amounts);
    _splitRows = {amounts};

    _warehouseBox = ProductFormFields::labelled(QStringLiteral("Entrepôt / Emplacement"), buildWarehouseList(content), content);
    // Hidden until `applyLists` has found at least one warehouse.
    _warehouseBox->hide();
    column->addWidget(_warehouseBox);

    _comment = ProductFormFields::lineEdit(QStringLiteral("stockExitComment"),
                                           QStringLiteral("Ex: Écran fissuré lors de la mise en rayon, déclaré par le technicien..."), false, content);
    // Enter in the comment submits the form, so `submit` has to stand up to being called twice in
    // a row.
    connect(_comment, &QLineEdit::returnPressed, this, &StockExitDialog::submit);
    if (_keyboard->provider())
        _keyboard->onTap(_comment, [this] { _keyboard->attach(_comment, QStringLiteral("Commentaire / Précisions..."), false, {}, true); });
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Commentaire / Précisions supplémentaires"), _comment, content));
    column->addWidget(buildPreview(content));
    column->addStretch(1);
    assemble(content, kValidate, AppTheme::accentRedOf(this));

    startLoad(false);
    if (product) {
        // Taken as it is: the warehouse chosen at opening stays until the list is read.
        _selected = product;
        _search->setTextQuietly(StockDialogRules::selectionText(*product));
        _search->setSelectedProduct(product);
    }
    // Comes after the selection so that it works from the product just set, and runs without a
    // product too.
    refresh();
}

StockExitDialog::~StockExitDialog() = default;

// Asks for the hidden flag and not for visibility: `isVisible` would be false as long as the
// dialog itself is not on screen, even with warehouses loaded.
bool StockExitDialog::isWarehouseListShown() const
{
    return !_warehouseBox->isHidden();
}

// Services hold no stock to take from. Products at zero or below stay on offer, since an exit may
// take the stock negative.
QList<Product> StockExitDialog::offeredProducts() const
{
    QList<Product> products;
    for (const Product& p : _catalog->productList())
        if (p.isService == 0)
            products.append(p);
    return products;
}

QString StockExitDialog::cardDetails(const Product& product) const
{
    return QStringLiteral("Réf: ") + product.ref + QStringLiteral(" • Stock disponible : ") + StockDialogRules::wholeStock(product.stockReel)
        + QStringLiteral(" unité(s)");
}

QColor StockExitDialog::cardDetailsColour() const
{
    return AppTheme::accentOrangeOf(this);
}

// Relies on `showsPreview` being true only with a product selected, as `_selected` is read
// straight after. A stock of 3 less 5 gives -2 in red; 5 less 5 gives 0, still orange. The colour
// only warns and blocks nothing.
void StockExitDialog::refreshPreview()
{
    if (!showsPreview())
        return;
    const double stock = _selected->stockReel;
    const double after = stock - quantity();
    writePreview(QStringLiteral("Stock Actuel"), stock, QStringLiteral("Nouveau Stock"), after,
                 after >= 0 ? AppTheme::accentOrangeOf(this) : AppTheme::accentRedOf(this));
}

// The base goes first because `_warehouses` is read right after it.
void StockExitDialog::applyLists(const Lists& lists)
{
    StockDialogBase::applyLists(lists);
    _warehouseBox->setVisible(!_warehouses.isEmpty());
}

QList<QLineEdit*> StockExitDialog::keyboardFields() const
{
    return {_search->lineEdit(), _quantity, _comment};
}

void StockExitDialog::submit()
{
    if (_submitting)
        return;
    const std::optional<double> checked = checkedQuantity();
    if (!checked)
        return;
    const double qty = *checked;
    const QString reason = reasonText(_reason, _comment->text());
    // A copy, so the id and the label used below do not depend on what happens to `_selected`
    // during the write.
    const Product product = *_selected;
    // The lambda captures locals by reference, so it must run before this call returns. On false
    // the dialog stays open with its fields as they were.
    if (!writeWhileBusy(kValidate, kBusy, QStringLiteral("Erreur lors de la sortie de stock : "),
                        [&] { _catalog->recordStockExit(operatorName(), product.id, reason, _warehouseId, qty); }))
        return;
    // The host is preferred because `accept` closes this dialog at once, and a notice placed on it
    // would vanish with it.
    showNotice(noticeHost() ? noticeHost() : this,
               QStringLiteral("-") + StockDialogRules::noticeQuantity(qty) + QStringLiteral(" unité(s) déduite(s) du stock de \"") + product.label
                   + QStringLiteral("\""),
               NoticeTone::warning, kNoticeMs);
    accept();
}
