/*
 * Lets the cashier pick replacement articles for an exchange and shows who owes the difference.
 * Articles come in by three ways: a barcode or text search, a click on a search result, and the
 * picker for another size or colour of a ticket line. They meet in addReplacementProduct(), which
 * hands the article to the shared RefundDialogState. The panel does not redraw itself after an
 * addition: the state emits changed(), and refresh() rebuilds the title, the balance and the
 * visibility of the parts from it.
 */
#include "views/refund/refund_exchange_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringListModel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/catalog_lookups.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "utils/ean_barcode_helper.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_replacement_list.h"
#include "views/refund/refund_variant_picker.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// The state is held by reference and must outlive the panel. The final refresh() gives the title
// and balance their first text and hides the result list, which is still empty.
RefundExchangePanel::RefundExchangePanel(RefundDialogState& state, PosDatabase& database, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _database(database)
{
    setObjectName(QStringLiteral("refundExchangePanel"));
    const QColor blue = AppTheme::accentBlueOf(parent);
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#refundExchangePanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(colourText(withAlpha(blue, 0.05)), colourText(withAlpha(blue, 0.4))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* head = new QHBoxLayout();
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("refundExchangeTitle"));
    _title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px;"));
    head->addWidget(_title, 1);
    _balance = new QLabel(this);
    _balance->setObjectName(QStringLiteral("refundExchangeBalance"));
    head->addWidget(_balance);
    column->addLayout(head);

    auto* row = new QHBoxLayout();
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("refundReplacementSearch"));
    _search->setPlaceholderText(QStringLiteral("Scanner un code-barres ou saisir nom/réf du produit de remplacement..."));
    _search->setMinimumHeight(44);
    _search->setClearButtonEnabled(true);
    row->addWidget(_search, 1);
    _variantButton = new QPushButton(QStringLiteral("Changer Taille / Couleur"), this);
    _variantButton->setObjectName(QStringLiteral("exchange_variant_shortcut_btn"));
    styleButton(_variantButton, AppTheme::cardOf(parent), blue, 44, blue, true);
    row->addWidget(_variantButton);
    column->addLayout(row);

    _resultsModel = new QStringListModel(this);
    _resultsView = new QListView(this);
    _resultsView->setObjectName(QStringLiteral("refundReplacementResults"));
    _resultsView->setModel(_resultsModel);
    _resultsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _resultsView->setMaximumHeight(110);
    _resultsView->setStyleSheet(QStringLiteral("QListView::item { min-height: 36px; }"));
    column->addWidget(_resultsView);
    _lines = new RefundReplacementList(state, this);
    column->addWidget(_lines);

    // Each edit restarts the 180 ms wait, so the catalog is queried after a pause in typing and
    // not for each character.
    _debounce.setSingleShot(true);
    _debounce.setInterval(180);
    connect(&_debounce, &QTimer::timeout, this, [this] { searchReplacementProducts(_search->text().trimmed()); });
    connect(_search, &QLineEdit::textChanged, this, &RefundExchangePanel::onSearchChanged);
    // Enter searches at once. The search stops the timer first, so the same text is not looked up
    // a second time when the wait runs out.
    connect(_search, &QLineEdit::returnPressed, this, [this] { searchReplacementProducts(_search->text()); });
    connect(_variantButton, &QPushButton::clicked, this, &RefundExchangePanel::openVariantExchangePicker);
    connect(_resultsView, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid() || index.row() >= _results.size())
            return;
        // A copy is needed: clearing the field runs onSearchChanged(), which empties _results
        // before the product is added.
        const Product product = _results.at(index.row());
        _search->clear();
        setResults({});
        addReplacementProduct(product);
    });
    connect(&_state, &RefundDialogState::changed, this, &RefundExchangePanel::refresh);
    refresh();
}

// Brings the search back to its empty start; the replacement lines in the state are left alone.
void RefundExchangePanel::reset()
{
    _debounce.stop();
    // Keeps clear() from calling onSearchChanged(); the timer and the results are dealt with here
    // directly.
    const QSignalBlocker block(_search);
    _search->clear();
    setResults({});
}

void RefundExchangePanel::onSearchChanged(const QString& text)
{
    _debounce.stop();
    // A text of spaces counts as empty: the old results go and no search is started.
    if (text.trimmed().isEmpty()) {
        setResults({});
        return;
    }
    _debounce.start();
}

// Tries the most exact match first: a variant's barcode, then a product or pack barcode, then a
// text search. A barcode match is added straight away and the field emptied for the next scan; a
// text search only lists candidates to click. An empty text leaves the results as they are.
void RefundExchangePanel::searchReplacementProducts(const QString& text)
{
    _debounce.stop();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Each barcode lookup tries the decoded text first, then the text as typed if the two differ.
    // The text search at the end uses the typed form.
    const QString code = EanBarcodeHelper::decodeAzertyBarcode(trimmed);
    try {
        CatalogStore& catalog = _database.catalog();
        std::optional<VariantLookup> variant = catalog.getVariantByBarcode(code);
        if (!variant && code != trimmed)
            variant = catalog.getVariantByBarcode(trimmed);
        if (variant) {
            addReplacementProduct(variant->parent, variant->variant);
            // The field is emptied even when addReplacementProduct() has refused the article with
            // a notice.
            reset();
            return;
        }
        std::optional<ProductPackLookup> product = catalog.getProductByBarcodeOrPack(code);
        if (!product && code != trimmed)
            product = catalog.getProductByBarcodeOrPack(trimmed);
        if (product) {
            addReplacementProduct(product->product);
            reset();
            return;
        }
        // The catalog's whole answer is fetched and then cut to kResultLimit rows; a shorter
        // answer is kept entire.
        setResults(catalog.getProducts(trimmed).mid(0, kResultLimit));
    } catch (const std::exception&) {
        // A failed lookup ends the search; the results shown stay.
    }
}

void RefundExchangePanel::addReplacementProduct(const Product& product, const std::optional<ProductVariant>& variant)
{
    // The check sits here so that all three ways of adding pass it. A refused product leaves the
    // state untouched, so no changed() follows and the lines and balance stay as they were.
    if (product.is86) {
        showNotice(this, QStringLiteral("« ") + product.label + QStringLiteral(" » est en rupture temporaire (86)."), NoticeTone::warning, 3000);
        return;
    }
    playBeep(this);
    _state.addReplacement(product, variant);
}

// Offers the active variants of the products on the eligible ticket lines and adds the chosen one
// as a replacement. The returned quantities are not changed here.
void RefundExchangePanel::openVariantExchangePicker()
{
    const QList<int> eligible = _state.variantExchangeEligibleLines();
    if (eligible.isEmpty() || !_state.selectedOrder())
        return;
    const QList<CartItem> items = _state.selectedOrder()->items;
    QList<RefundVariantPicker::Group> groups;
    QSet<qint64> seen;
    try {
        for (int i : eligible) {
            const CartItem& line = items.at(i);
            if (seen.contains(line.product.id))
                continue;
            seen.insert(line.product.id);
            QList<ProductVariant> active;
            for (const ProductVariant& v : _database.catalog().getVariantsForProduct(line.product.id))
                if (v.is_active)
                    active << v;
            // A product whose variants are all inactive gets no group. Only when no product has a
            // group does the notice below appear, naming the first eligible line's product.
            if (!active.isEmpty())
                groups << RefundVariantPicker::Group { line, active };
        }
    } catch (const std::exception&) {
        return;
    }
    if (groups.isEmpty()) {
        showNotice(this, QStringLiteral("Aucune variante configurée pour « ") + items.at(eligible.first()).product.label + QStringLiteral(" »."),
                   NoticeTone::warning, 3000);
        return;
    }
    // The panel may be destroyed before choose() returns. The QPointer then turns null, and self
    // has to be tested before any member is used.
    QPointer<RefundExchangePanel> self(this);
    const auto chosen = RefundVariantPicker::choose(window(), groups);
    if (self && chosen)
        addReplacementProduct(chosen->first, chosen->second);
}

// The rows are built in the order of _results, and the click handler relies on that: row 2 of the
// view stands for _results.at(2). Both must be replaced together.
void RefundExchangePanel::setResults(const QList<Product>& results)
{
    _results = results;
    QStringList rows;
    for (const Product& p : results)
        rows << p.label + QStringLiteral(" (") + p.ref + QStringLiteral(")   ") + AppTheme::formatCurrency(p.priceTtc) + QStringLiteral("   +");
    _resultsModel->setStringList(rows);
    _resultsView->setVisible(!results.isEmpty());
}

void RefundExchangePanel::refresh()
{
    // The number counts lines, not units: one article taken twice shows as 1, while the amount
    // covers both units.
    _title->setText(QStringLiteral("Articles de remplacement (") + QString::number(_state.replacementItems().size()) + QStringLiteral(") · ")
                    + AppTheme::formatCurrency(_state.totalReplacementAmount()));
    // The sign decides the wording: 12.50 of replacements against 20.00 refunded gives -7.50,
    // shown in orange as 7.50 to give back. The minus is already in the text, so the amount is
    // negated before it is formatted.
    const double diff = _state.exchangeNetDifference();
    QColor tone = AppTheme::accentBlueOf(this);
    QString text = QStringLiteral("Différence : ") + AppTheme::formatCurrency(0);
    if (diff > 0.005) {
        tone = AppTheme::primaryGreenOf(this);
        text = QStringLiteral("Client paie +") + AppTheme::formatCurrency(diff);
    } else if (diff < -0.005) {
        tone = AppTheme::accentOrangeOf(this);
        text = QStringLiteral("À rembourser / Avoir -") + AppTheme::formatCurrency(-diff);
    }
    _balance->setText(text);
    _balance->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 4px 10px; font-weight: 700;")
                                .arg(colourText(withAlpha(tone, 0.14)), colourText(tone)));
    // The shortcut depends on the ticket and its selection as well, so it is worked out again at
    // each change of the state.
    _variantButton->setVisible(!_state.variantExchangeEligibleLines().isEmpty());
    _lines->setVisible(!_state.replacementItems().isEmpty());
    _resultsView->setVisible(!_results.isEmpty());
}
