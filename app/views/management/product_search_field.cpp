/*
 * Joins a line edit to a panel of matching products and keeps both in step through a single
 * render(). Typing, taps, keys and the owner's setters change a little shared state (the text, the
 * products, the chosen product and the open flag), and render() then works out visibility, rows,
 * messages and height from it. Picking a product writes its text quietly, closes the panel and
 * emits productSelected. Edits that depart from the chosen product's text emit selectionCleared,
 * and it is up to the owner to answer with setSelectedProduct.
 */
#include "views/management/product_search_field.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/catalog_provider.h"
#include "views/management/product_search_field_delegate.h"
#include "views/management/product_search_field_model.h"
#include "views/management/stock_dialog_rules.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

ProductSearchDropdownField::ProductSearchDropdownField(CatalogProvider& catalog, QWidget* parent)
    : QWidget(parent)
    , _catalog(catalog)
    , _accent(AppTheme::accentBlueOf(parent))
{
    setObjectName(QStringLiteral("productSearchDropdownField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("productSearchField"));
    _field->setPlaceholderText(QStringLiteral("Scannez le code-barres ou tapez le nom du produit..."));
    _field->setMinimumHeight(48);
    _field->addAction(glyphIcon(QStringLiteral("search"), _accent, 20), QLineEdit::LeadingPosition);
    // Trailing actions stand from the end inwards: the toggle at the very end, the clear before it.
    _toggle = _field->addAction(QIcon(), QLineEdit::TrailingPosition);
    _toggle->setObjectName(QStringLiteral("productSearchToggle"));
    _clear = _field->addAction(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 20), QLineEdit::TrailingPosition);
    _clear->setObjectName(QStringLiteral("productSearchClear"));
    _clear->setToolTip(QStringLiteral("Effacer"));
    connect(_clear, &QAction::triggered, this, &ProductSearchDropdownField::clearSearch);
    connect(_toggle, &QAction::triggered, this, &ProductSearchDropdownField::toggleList);
    connect(_field, &QLineEdit::textChanged, this, &ProductSearchDropdownField::onTextChanged);
    // The field and the list share one eventFilter, which tells them apart by the watched object.
    _field->installEventFilter(this);
    column->addWidget(_field);

    _panel = new QFrame(this);
    _panel->setObjectName(QStringLiteral("productSearchPanel"));
    _panel->setMaximumHeight(kPanelMaxHeight);
    auto* panel = new QVBoxLayout(_panel);
    panel->setContentsMargins(1, 1, 1, 1);
    panel->setSpacing(0);
    _headerBox = new QWidget(_panel);
    auto* headerRow = new QHBoxLayout(_headerBox);
    headerRow->setContentsMargins(10, 6, 10, 6);
    _header = new QLabel(_headerBox);
    _header->setObjectName(QStringLiteral("productSearchHeader"));
    _header->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700;").arg(colourText(AppTheme::textMutedOf(this))));
    headerRow->addWidget(_header, 1);
    _touchHint = new QLabel(QStringLiteral("Touchez pour sélectionner"), _headerBox);
    headerRow->addWidget(_touchHint);
    panel->addWidget(_headerBox);
    _emptyBox = new QWidget(_panel);
    auto* emptyRow = new QHBoxLayout(_emptyBox);
    emptyRow->setContentsMargins(12, 12, 12, 12);
    emptyRow->setSpacing(10);
    emptyRow->addWidget(iconLabel(QStringLiteral("inventory_2"), 22, AppTheme::textMutedOf(this), _emptyBox));
    _empty = new QLabel(_emptyBox);
    _empty->setObjectName(QStringLiteral("productSearchEmpty"));
    _empty->setWordWrap(true);
    _empty->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textMutedOf(this))));
    emptyRow->addWidget(_empty, 1);
    panel->addWidget(_emptyBox);
    _model = new ProductSearchFieldModel(this);
    _list = new QListView(_panel);
    _list->setObjectName(QStringLiteral("productSearchList"));
    _list->setModel(_model);
    // The delegate keeps a reference to the model, so the model is created first.
    _delegate = new ProductSearchFieldDelegate(*_model, this, this);
    _list->setItemDelegate(_delegate);
    _list->setFrameShape(QFrame::NoFrame);
    // Holds because the delegate gives every row the same height; rows of varying height would
    // need this turned off.
    _list->setUniformItemSizes(true);
    _list->setMouseTracking(true);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    _list->installEventFilter(this);
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            pickProduct(_model->productAt(index.row()));
    });
    panel->addWidget(_list, 1);
    column->addWidget(_panel);
    column->addStretch(1);
    // Both calls use the delegate, panel, labels and list without null checks, so they stay at the
    // end of the constructor.
    setAccentColor(_accent);
    render();
}

ProductSearchDropdownField::~ProductSearchDropdownField() = default;

QString ProductSearchDropdownField::selectionText(const Product& product)
{
    return StockDialogRules::selectionText(product);
}

// Leaves the text and the open flag alone; an open list is filtered again with the new products.
void ProductSearchDropdownField::setProducts(const QList<Product>& products)
{
    _products = products;
    render();
}

// Does not write the product's text into the field; setTextQuietly does that. Passing nullopt
// while text remains makes render() show the list, since text without a choice counts as a search.
void ProductSearchDropdownField::setSelectedProduct(const std::optional<Product>& product)
{
    _selected = product;
    render();
}

// May be called at any time after construction. The delegate paints with its own copy of the
// accent, which the view knows nothing about, so the viewport is asked to repaint at the end.
void ProductSearchDropdownField::setAccentColor(const QColor& accent)
{
    _accent = accent;
    _delegate->setAccent(accent);
    _field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 8px; color: %3; font-size: 15px; }"
                                         "QLineEdit:focus { border: 1.5px solid %4; }")
                              .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this)),
                                   colourText(AppTheme::textOf(this)), colourText(accent)));
    _panel->setStyleSheet(QStringLiteral("QFrame#productSearchPanel { background: %1; border: 1px solid %2; border-radius: 10px; }")
                              .arg(colourText(AppTheme::cardOf(this)), colourText(withAlpha(accent, 0.45))));
    _touchHint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(colourText(accent)));
    _list->viewport()->update();
}

void ProductSearchDropdownField::setKeyboard(DialogKeyboard* keyboard)
{
    _keyboard = keyboard;
    // The lambda tests _keyboard again because a later setKeyboard(nullptr) may have cleared it.
    // The hint is read at tap time too, so setKeyboardHint may be called after this.
    if (_keyboard)
        _keyboard->onTap(_field, [this] {
            if (_keyboard)
                _keyboard->attach(_field, _keyboardHint, std::nullopt, [this] { handleSubmitted(); }, true);
        });
}

// setText emits textChanged before it returns, so the flag is up for exactly that call and
// onTextChanged ignores it. Signals are not blocked, so other listeners on the line edit still
// hear the change. Nothing is rendered here; pickProduct and clearSearch do so themselves
// afterwards.
void ProductSearchDropdownField::setTextQuietly(const QString& text)
{
    _ignoreTextChanges = true;
    _field->setText(text);
    _field->setCursorPosition(int(text.size()));
    _ignoreTextChanges = false;
}

// Answers with the last decision of render(), which does not depend on whether the window itself
// is on screen.
bool ProductSearchDropdownField::isListVisible() const
{
    return _lastVisible;
}

// Empty while the list is closed, because render() clears the model then.
QList<Product> ProductSearchDropdownField::suggestions() const
{
    QList<Product> rows;
    for (int i = 0; i < _model->rowCount(); ++i)
        rows.append(_model->productAt(i));
    return rows;
}

// isVisibleTo asks whether the box would show if the panel did, so the answer holds before the
// dialog is on screen. Closing the panel leaves the boxes as they were, so the last header can
// still be read afterwards.
QString ProductSearchDropdownField::headerText() const
{
    return _headerBox->isVisibleTo(_panel) ? _header->text() : QString();
}

QString ProductSearchDropdownField::emptyText() const
{
    return _emptyBox->isVisibleTo(_panel) ? _empty->text() : QString();
}

void ProductSearchDropdownField::pickProduct(const Product& picked)
{
    // A copy: `picked` may be a row of the suggestions, which the render below replaces.
    const Product product = picked;
    setTextQuietly(selectionText(product));
    _dropdownOpen = false;
    // The owner is expected to hold it as chosen from now on; the list closes meanwhile.
    _selected = product;
    // Needs _selected set and the open flag down: the field now holds text, and text without a
    // selection would keep the panel open. The signal comes last, so the owner's slots see a
    // settled field.
    render();
    emit productSelected(product);
}

void ProductSearchDropdownField::toggleList()
{
    // Starts from what is shown, not from _dropdownOpen, since typed text can show the list while
    // that flag is false.
    _dropdownOpen = !_lastVisible;
    render();
}

// Reports the departure from the chosen text but leaves _selected in place. Until the owner
// replaces it, each further differing edit emits again.
void ProductSearchDropdownField::onTextChanged()
{
    if (_ignoreTextChanges)
        return;
    if (_selected && _field->text() != selectionText(*_selected))
        emit selectionCleared();
    _dropdownOpen = true;
    render();
}

void ProductSearchDropdownField::handleSubmitted()
{
    const QString text = _field->text().trimmed();
    if (text.isEmpty())
        return;
    // Filters _products afresh instead of reading the model, which is empty while the list is
    // closed. The first match wins, so the order given by filteredMatches decides what a scan
    // picks.
    const QList<Product> matches = ProductSearchFieldModel::filteredMatches(_products, text, _catalog);
    if (!matches.isEmpty()) {
        pickProduct(matches.first());
        return;
    }
    // With no match the panel opens to show the message that nothing was found.
    _dropdownOpen = true;
    render();
}

void ProductSearchDropdownField::clearSearch()
{
    setTextQuietly(QString());
    // Emitted even when nothing was chosen, and before render(), so an owner that drops its
    // selection in the slot has the rows drawn without the old mark.
    emit selectionCleared();
    _dropdownOpen = true;
    render();
    _field->setFocus(Qt::OtherFocusReason);
}

// The one place that sets the panel's state. It can run several times for one action, for instance
// when the owner calls a setter from a slot, and so depends only on current members.
void ProductSearchDropdownField::render()
{
    const QString trimmed = _field->text().trimmed();
    // Open on request, or when there is text and no chosen product. With "vis" typed and nothing
    // chosen it shows even if the flag is false; after a pick the text remains but _selected hides
    // it. Blanks alone count as no text.
    const bool visible = _dropdownOpen || (!trimmed.isEmpty() && !_selected);
    _lastVisible = visible;
    _clear->setVisible(!trimmed.isEmpty());
    _toggle->setIcon(glyphIcon(visible ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), AppTheme::textMutedOf(this), 22));
    _toggle->setToolTip(visible ? QStringLiteral("Masquer la liste") : QStringLiteral("Afficher les articles"));
    _panel->setVisible(visible);
    if (!visible) {
        // Drops the rows on closing; the row count test spares an already empty model a needless
        // reset.
        if (_model->rowCount() > 0)
            _model->setRows({}, std::nullopt);
        return;
    }
    const QList<Product> rows = ProductSearchFieldModel::filteredMatches(_products, trimmed, _catalog);
    // The chosen product's id lets the model mark its row, which the delegate then tints.
    _model->setRows(rows, _selected ? std::optional<qint64>(_selected->id) : std::nullopt);
    const bool none = rows.isEmpty();
    _list->setVisible(!none);
    _headerBox->setVisible(!none);
    _emptyBox->setVisible(none);
    if (none) {
        _empty->setText(trimmed.isEmpty() ? QStringLiteral("Aucun article en stock disponible")
                                          : QStringLiteral("Aucun article trouvé pour \"") + trimmed + QStringLiteral("\""));
        // The panel shrinks to the message, with 4 spare for its margins and border, and stays
        // within kPanelMaxHeight.
        _panel->setFixedHeight(std::min(kPanelMaxHeight, _emptyBox->sizeHint().height() + 4));
        return;
    }
    // Without a search the count is that of the products given by the owner; with one it is that
    // of the rows found.
    _header->setText(trimmed.isEmpty() ? QStringLiteral("Articles disponibles (") + QString::number(_products.size()) + QStringLiteral(")")
                                       : QString::number(rows.size()) + QStringLiteral(" article(s) correspondant(s)"));
    // 32 for the header and 4 of slack, plus the rows. With the cap of 230, rows get up to 230 -
    // 36 = 194 before the list has to scroll.
    const int wanted = 32 + int(rows.size()) * ProductSearchFieldDelegate::kRowHeight + 4;
    _panel->setFixedHeight(std::min(kPanelMaxHeight, wanted));
}

bool ProductSearchDropdownField::eventFilter(QObject* watched, QEvent* event)
{
    // A click in the field reopens the list, even just after a pick. Returning false lets the line
    // edit still place its cursor.
    if (watched == _field && event->type() == QEvent::MouseButtonRelease) {
        _dropdownOpen = true;
        render();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == _field) {
        // Taken here, so that a scanner's Enter never reaches the dialog's default button.
        if (enter) {
            handleSubmitted();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            // The rows exist only while the list is open, so it is opened before the row count is
            // tested. Down is consumed even when there are no rows to enter.
            if (!_lastVisible) {
                _dropdownOpen = true;
                render();
            }
            if (_model->rowCount() > 0) {
                _list->setFocus(Qt::TabFocusReason);
                _list->setCurrentIndex(_model->index(0));
            }
            return true;
        }
    } else if (watched == _list) {
        if (enter) {
            const QModelIndex current = _list->currentIndex();
            if (current.isValid())
                pickProduct(_model->productAt(current.row()));
            // A pick hides the panel and the list with it, so focus is handed back to the field.
            // Without a current row, Enter does only this.
            _field->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // row() is -1 when there is no current index, so `<= 0` covers that case as well as the
        // first row.
        if (key->key() == Qt::Key_Up && _list->currentIndex().row() <= 0) {
            _field->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
