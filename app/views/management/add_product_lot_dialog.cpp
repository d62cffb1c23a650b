/*
 * Runs the form that creates or corrects a product lot, from filling the product list to writing
 * the row on a worker thread. The constructor builds the pages and prefills the fields, then
 * startLoading feeds applyProducts, at once from a given list or later from a background read.
 * saveLot gathers the widgets' texts into an Entry, lets AddProductLotRules::lotToSave accept or
 * refuse it, and hands an accepted lot to the catalogue store. _loading and _saving both block
 * saveLot. _answer is set only by the cancel button and by a successful save, so any other way of
 * closing leaves it empty.
 */
#include "views/management/add_product_lot_dialog.h"

#include <algorithm>
#include <exception>
#include <variant>

#include <QComboBox>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "utils/quantity_text.h"
#include "views/auth/left_to_right_text.h"
#include "views/management/add_product_lot_rules.h"
#include "views/management/add_product_lot_expiry_picker.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

// Shared by the footer's construction and setSaving, so the button gets its exact wording back
// when a write ends.
const QString kSaveText = QStringLiteral("Enregistrer le Lot");

// The window's width less 24, kept between 320 and 520: a 1280 window gives 520, a 400 one gives
// 376, a 300 one gives 320. Without a parent 1280 is assumed, hence 520.
int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    return std::clamp(window - 24, 320, 520);
}

// A free function because its result feeds the base class constructor, at a time when no member of
// the dialog exists yet.
PosDialogShell::Options optionsFor(QWidget* parent, bool editing)
{
    PosDialogShell::Options o;
    o.title = editing ? QStringLiteral("Modifier le Lot / DLC") : QStringLiteral("Ajouter un Lot / DLC");
    o.subtitle = QStringLiteral("Traçabilité par numéro de lot et date limite de consommation");
    o.iconName = QStringLiteral("event_busy");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = widthFor(parent);
    const int window = parent ? parent->window()->height() : 900;
    // A window 900 high, also the value assumed without a parent, gives 876; a very low window
    // still gives 320.
    o.maximumHeight = std::max(320, window - 24);
    o.showCloseButton = true;
    return o;
}

// The database held by the root around `context` comes first; the process-wide instance serves
// only when no holder is found.
PosDatabase& databaseOf(const QWidget* context)
{
    if (RootHolders* h = RootHolders::of(context))
        return h->database();
    return PosDatabase::instance();
}

// An invalid date turns into an empty text, so the button then shows the prefix alone.
QString expiryText(const QDateTime& expiry)
{
    return QStringLiteral("Expiration : ") + expiry.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The order matters: buildForm creates the fields that the keyboard and the prefill use, and
// startLoading comes last because a given list is applied immediately. In that case productsLoaded
// is emitted inside the constructor, before a caller can connect to it; isLoading() already
// returns false by then.
AddProductLotDialog::AddProductLotDialog(QWidget* parent, const std::optional<Product>& initialProduct, const std::optional<ProductLot>& existingLot,
                                         const std::optional<QList<Product>>& products)
    : PosDialogShell(optionsFor(parent, existingLot.has_value()), parent)
    , _initialProduct(initialProduct)
    , _existingLot(existingLot)
{
    setObjectName(QStringLiteral("add_product_lot_dialog"));
    setModal(true);
    if (auto* close = findChild<QWidget*>(QStringLiteral("posDialogShellClose")))
        close->setToolTip(QStringLiteral("Fermer"));

    _pages = new QStackedWidget(this);
    auto* loadingPage = new QWidget(_pages);
    auto* loading = new QVBoxLayout(loadingPage);
    loading->addStretch(1);
    auto* ring = new QProgressBar(loadingPage);
    ring->setObjectName(QStringLiteral("lotDialogLoading"));
    // Equal bounds make the bar a busy indicator without a percentage, as the length of the read
    // is unknown.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setMaximumWidth(200);
    loading->addWidget(ring, 0, Qt::AlignCenter);
    loading->addStretch(1);
    _pages->addWidget(loadingPage);
    // Added second, so the form is page 1, the index applyProducts switches to; the loading page
    // is page 0 and shows until then.
    auto* scroll = new FormScroll(_pages);
    scroll->setWidget(buildForm());
    _pages->addWidget(scroll);
    setBody(_pages);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("lotDialog"), kSaveText);
    _footer.action->setObjectName(QStringLiteral("btn_save_product_lot"));
    // The answer is stored before reject() so that ask() returns false here, and not the empty
    // value that means closed otherwise.
    connect(_footer.cancel, &QPushButton::clicked, this, [this] {
        _answer = false;
        reject();
    });
    connect(_footer.action, &QPushButton::clicked, this, &AddProductLotDialog::saveLot);

    const int width = widthFor(parent);
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 680), 0, 0});
    // Taps are wired only when the keyboard has a provider. Each field brings the hint that
    // buildForm stored on it as a property, and every field but the lot number is declared
    // numeric. saveLot is handed over as the callback.
    if (_keyboard->provider()) {
        for (QLineEdit* field : fields()) {
            const QString hint = field->property("keyboardHint").toString();
            const bool numeric = field != _lotNumber;
            _keyboard->onTap(field, [this, field, hint, numeric] { _keyboard->attach(field, hint, numeric, [this] { saveLot(); }, true); });
        }
    }

    const QDateTime now = QDateTime::currentDateTime();
    // The quantity and cost must be formatted by the same functions that lotToSave compares with.
    // If the two differed, an untouched field would look edited and the rounded text would replace
    // the stored value.
    if (_existingLot) {
        _expiryDate = _existingLot->expiry_date;
        _lotNumber->setText(_existingLot->lot_number);
        _quantity->setText(QuantityText::twoDecimals(_existingLot->qty_remaining));
        _cost->setText(AddProductLotRules::costText(_existingLot->cost_ht));
    } else {
        // A new lot expires 30 days from today unless changed. Quantity keeps the 10 set by
        // buildForm, and the cost stays at 0.00 until applyProducts finds the selected product.
        _expiryDate = AddProductLotRules::expiryInDays(now.date(), 30);
        _lotNumber->setText(AddProductLotRules::defaultLotNumber(now));
    }
    _expiryButton->setText(expiryText(_expiryDate));
    startLoading(products);
}

// The read captures a raw database pointer, so it is not left running behind a closed dialog. When
// the products were given, _read was never started and the wait returns at once.
AddProductLotDialog::~AddProductLotDialog()
{
    _read.waitForFinished();
}

// Creates the widgets behind _product, _lotNumber, _expiryButton, _quantity and _cost; fields()
// returns null pointers until this has run.
QWidget* AddProductLotDialog::buildForm()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);
    // The hint serves twice: as the accessible name and as the property the constructor reads back
    // for the keyboard. Return in any of these fields goes straight to saveLot.
    const auto field = [this, body](const QString& name, const QString& hint) {
        QLineEdit* edit = FormLook::textField(name, QString(), 48, body);
        edit->setAccessibleName(hint);
        edit->setProperty("keyboardHint", hint);
        connect(edit, &QLineEdit::returnPressed, this, &AddProductLotDialog::saveLot);
        return edit;
    };

    column->addWidget(FormLook::caption(QStringLiteral("Produit"), body));
    _product = new QComboBox(body);
    _product->setObjectName(QStringLiteral("lot_product_dropdown"));
    _product->setMinimumHeight(48);
    // Long names are cut, never widen the dialog.
    _product->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _product->setMinimumContentsLength(12);
    auto* popup = new QListView(_product);
    popup->setTextElideMode(Qt::ElideRight);
    _product->setView(popup);
    // `activated` fires only on a user's choice. The setCurrentIndex call in applyProducts
    // therefore does not come back through onProductPicked.
    connect(_product, &QComboBox::activated, this, &AddProductLotDialog::onProductPicked);
    column->addWidget(_product);

    column->addSpacing(4);
    column->addWidget(FormLook::caption(QStringLiteral("Numéro de Lot (ex: LOT-2026-01)"), body));
    _lotNumber = field(QStringLiteral("lot_number_field"), QStringLiteral("Numéro de Lot (ex: LOT-2026-01)"));
    column->addWidget(_lotNumber);

    column->addSpacing(4);
    column->addWidget(FormLook::caption(QStringLiteral("Date de péremption (DLC / DLUO)"), body));
    _expiryButton = new QPushButton(body);
    _expiryButton->setObjectName(QStringLiteral("lot_expiry_date_btn"));
    _expiryButton->setIcon(glyphIcon(QStringLiteral("event_available"), AppTheme::accentBlueOf(this), 20));
    _expiryButton->setIconSize(QSize(20, 20));
    styleButton(_expiryButton, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this), true);
    connect(_expiryButton, &QPushButton::clicked, this, &AddProductLotDialog::pickExpiryDate);
    column->addWidget(_expiryButton);

    auto* chips = new QHBoxLayout();
    chips->setSpacing(8);
    chips->addWidget(quickChip(QStringLiteral("+5 jours"), 5, AppTheme::accentOrangeOf(this), body));
    chips->addWidget(quickChip(QStringLiteral("+20 jours"), 20, AppTheme::accentBlueOf(this), body));
    chips->addWidget(quickChip(QStringLiteral("+90 jours"), 90, AppTheme::primaryGreenOf(this), body));
    // A year is counted as 365 days, so across a 29 February the date falls one calendar day short
    // of the anniversary.
    chips->addWidget(quickChip(QStringLiteral("+1 an"), 365, AppTheme::textMutedOf(this), body));
    column->addLayout(chips);

    column->addSpacing(4);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    SettingsProvider* store = settings(parentWidget() ? parentWidget() : this);
    const QString symbol = store ? store->currencySymbol() : AppTheme::currencySymbolForSetting(QString());
    const QString costCaption = QStringLiteral("Coût HT (") + symbol + u')';
    grid->addWidget(FormLook::caption(QStringLiteral("Quantité"), body), 0, 0);
    grid->addWidget(FormLook::caption(costCaption, body), 0, 1);
    _quantity = field(QStringLiteral("lot_qty_field"), QStringLiteral("Quantité"));
    // Starting values for a new lot; the constructor overwrites this one and the cost when a lot
    // is being corrected.
    _quantity->setText(QStringLiteral("10"));
    _quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _cost = field(QStringLiteral("lot_cost_field"), costCaption);
    _cost->setText(QStringLiteral("0.00"));
    _cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    grid->addWidget(_quantity, 1, 0);
    grid->addWidget(_cost, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);
    return body;
}

// The day is read at the click and not when the chip is built, so a dialog left open past midnight
// counts from the new day. The object name carries the count, as in lotQuickExpiry20.
QPushButton* AddProductLotDialog::quickChip(const QString& label, int days, const QColor& colour, QWidget* parent)
{
    // Under Arabic the painter's paragraph runs right to left and would show "+5 jours" as
    // "jours 5+": the French text is held in its own order.
    auto* chip = new QPushButton(parent->isRightToLeft() ? leftToRightText(label) : label, parent);
    chip->setObjectName(QStringLiteral("lotQuickExpiry%1").arg(days));
    // Push buttons in a dialog are auto-default, and Enter could then press a chip and change the
    // expiry.
    chip->setAutoDefault(false);
    styleButton(chip, withAlpha(colour, 0.12), colour, 44, withAlpha(colour, 0.45), true);
    connect(chip, &QPushButton::clicked, this, [this, days] { setExpiryDate(AddProductLotRules::expiryInDays(QDate::currentDate(), days)); });
    return chip;
}

// The text inputs handled as a group: keyboard wiring, enabling during a save and the keyboard's
// release all go through this list, so a new text field belongs here too.
QList<QLineEdit*> AddProductLotDialog::fields() const
{
    return { _lotNumber, _quantity, _cost };
}

// An empty list counts as no list: the products are then read from the database and not shown as
// an empty choice.
void AddProductLotDialog::startLoading(const std::optional<QList<Product>>& products)
{
    if (products && !products->isEmpty()) {
        applyProducts(*products);
        return;
    }
    // Resolved here on the GUI thread, since the lookup goes through widgets; the worker receives
    // only the pointer.
    PosDatabase* db = &databaseOf(parentWidget() ? parentWidget() : this);
    _read = QtConcurrent::run([db] { return db->catalog().getProducts(); });
    auto* watcher = new QFutureWatcher<QList<Product>>(this);
    // With `this` as context the handler runs on the dialog's thread and is dropped if the dialog
    // is destroyed first.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // result() rethrows what the read threw. The form then opens with an empty list, so a lot
        // being corrected can still be saved under its own product id.
        try {
            applyProducts(watcher->result());
        } catch (const std::exception& error) {
            kWarning("AddProductLotDialog").nospace() << "Products not read: " << error.what();
            applyProducts({});
        }
    });
    // Set after the connection, so a read that has already ended cannot finish unnoticed.
    watcher->setFuture(_read);
}

// Fills the list, chooses the selection and ends the loading state. The id index is built first
// because the cost lookup below depends on it.
void AddProductLotDialog::applyProducts(const QList<Product>& products)
{
    _products = products;
    _productsById.clear();
    for (const Product& product : _products)
        _productsById.insert(product.id, product);
    // The lot's own product wins, then the product the caller asked for, then the first in the
    // list. With none of these the selection stays empty and lotToSave refuses the save.
    if (_existingLot)
        _selectedId = _existingLot->product_id;
    else if (_initialProduct)
        _selectedId = _initialProduct->id;
    else if (!_products.isEmpty())
        _selectedId = _products.first().id;
    _product->clear();
    for (const Product& product : _products)
        _product->addItem(AddProductLotRules::productEntry(product), product.id);
    // The selected id may be absent from the list: for product 7 not loaded, findData gives -1 and
    // the box shows no choice, yet _selectedId stays 7 and is what a save uses.
    _product->setCurrentIndex(_selectedId ? _product->findData(*_selectedId) : -1);
    if (!_existingLot && _selectedId && _productsById.contains(*_selectedId))
        _cost->setText(AddProductLotRules::costText(_productsById.value(*_selectedId).costPriceHt));
    // Cleared before productsLoaded is emitted, so a listener may call saveLot directly.
    _loading = false;
    _pages->setCurrentIndex(1);
    // Before the first show there is nothing to refit; showEvent does the fitting then.
    if (isVisible())
        FormLook::refitForm(this);
    _lotNumber->setFocus();
    emit productsLoaded();
}

// The id comes from the item data set by applyProducts, so the entry's text can change freely
// without affecting the selection.
void AddProductLotDialog::onProductPicked(int index)
{
    if (index < 0)
        return;
    _selectedId = _product->itemData(index).toLongLong();
    // A new lot takes the chosen article's cost; a corrected lot keeps what it had.
    if (!_existingLot && _productsById.contains(*_selectedId))
        _cost->setText(AddProductLotRules::costText(_productsById.value(*_selectedId).costPriceHt));
}

// Keeps the stored date and the button's text in step. A save reads _expiryDate and never parses
// the button.
void AddProductLotDialog::setExpiryDate(const QDateTime& expiry)
{
    _expiryDate = expiry;
    _expiryButton->setText(expiryText(_expiryDate));
}

// Dismissing the calendar keeps the former expiry with its time of day; a picked day is stored at
// midnight.
void AddProductLotDialog::pickExpiryDate()
{
    const QDate today = QDate::currentDate();
    const std::optional<QDate> picked =
        AddProductLotExpiryPicker::ask(this, _expiryDate.date(), AddProductLotRules::earliestPick(today), AddProductLotRules::latestPick(today));
    if (picked)
        setExpiryDate(QDateTime(*picked, QTime(0, 0)));
}

// The footer button, Return in a field and the keyboard callback all lead here. The guard stops a
// second Enter from starting a second write, and a save before the product selection is settled.
void AddProductLotDialog::saveLot()
{
    if (_saving || _loading)
        return;
    AddProductLotRules::Entry entry;
    entry.productId = _selectedId;
    // Left empty when the selected product was not loaded; lotToSave then does without the
    // product's own warehouse.
    if (_selectedId && _productsById.contains(*_selectedId))
        entry.product = _productsById.value(*_selectedId);
    entry.lotNumber = _lotNumber->text();
    entry.quantity = _quantity->text();
    entry.cost = _cost->text();
    entry.expiry = _expiryDate;
    entry.existing = _existingLot;
    SettingsProvider* store = settings(parentWidget() ? parentWidget() : this);
    // Only the last choice for the warehouse: an existing lot's or the product's own goes first in
    // lotToSave.
    entry.settingsWarehouseId = store ? store->warehouseId() : 1;
    const std::variant<ProductLot, QString> checked = AddProductLotRules::lotToSave(entry, QDateTime::currentDateTime());
    // The text alternative is a refusal: it is shown, nothing is written and the fields stay as
    // typed. setSaving(true) comes after this test, so a refusal has no disabled form to restore.
    if (const QString* refusal = std::get_if<QString>(&checked)) {
        showNotice(this, *refusal, NoticeTone::error, 4000);
        return;
    }
    const ProductLot lot = std::get<ProductLot>(checked);
    setSaving(true);
    PosDatabase* db = &databaseOf(parentWidget() ? parentWidget() : this);
    // Turns null when the dialog is destroyed, which lets the handler below tell whether there is
    // still a form to update.
    QPointer<AddProductLotDialog> self(this);
    // Unparented: the dialog may close while the write runs; the write then goes on unseen.
    auto* watcher = new QFutureWatcher<qint64>();
    // The watcher is its own context, so the handler runs and frees it even after the dialog has
    // gone.
    connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, self, lot] {
        watcher->deleteLater();
        QString failure;
        try {
            (void)watcher->result();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("erreur inconnue.");
        }
        // With the dialog closed or destroyed, neither success nor failure is reported.
        if (!self || !self->isVisible())
            return;
        self->setSaving(false);
        if (!failure.isEmpty()) {
            showNotice(self, QStringLiteral("Erreur enregistrement lot : ") + failure, NoticeTone::error, 4000);
            return;
        }
        // Chosen before accept() hides the dialog: the success notice must appear on the widget
        // behind it. A dialog without a parent can only name itself.
        QWidget* over = self->parentWidget() ? self->parentWidget() : self.data();
        self->_keyboard->releaseLater(self->fields());
        // Stored before accept() so that a listener to the closing signals already reads true.
        self->_answer = true;
        self->accept();
        showNotice(over, QStringLiteral("Lot ") + lot.lot_number + QStringLiteral(" enregistré avec succès !"), NoticeTone::success, 4000);
    });
    // The lot is captured by value, so the worker never touches the dialog or its fields.
    watcher->setFuture(QtConcurrent::run([db, lot] { return db->catalog().upsertProductLot(lot); }));
}

// Called with true just before the write and with false once it ends under a visible dialog, on
// failure as on success, so a failed save can be corrected and retried.
void AddProductLotDialog::setSaving(bool saving)
{
    _saving = saving;
    ManagementForm::setSaving(this, _footer, saving);
    _footer.action->setText(saving ? QStringLiteral("Enregistrement...") : kSaveText);
    _product->setEnabled(!saving);
    for (QLineEdit* field : fields())
        field->setEnabled(!saving);
}

// The base class handles the event first; the height is then fitted to the form on each show.
void AddProductLotDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}

// Opens over the parent's top-level window and blocks until closed. The answer is read while the
// dialog still exists; its destructor then waits for an unfinished product read.
std::optional<bool> AddProductLotDialog::ask(QWidget* parent, const std::optional<Product>& initialProduct,
                                             const std::optional<ProductLot>& existingLot,
                                             const std::optional<QList<Product>>& products)
{
    AddProductLotDialog dialog(parent ? parent->window() : nullptr, initialProduct, existingLot, products);
    dialog.exec();
    return dialog.answer();
}
