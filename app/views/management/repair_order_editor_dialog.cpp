/*
 * Runs the modal editor for one repair order, from filling its fields to storing the result. The
 * constructor needs a fixed order: body, footer total and keyboard come first, because loading an
 * order's lines goes through appendCard, which uses all three. The list of cards is the shared
 * state behind the heading, the positions and the totals, so whatever changes it must renumber and
 * refresh. Customers and products arrive at once or from a worker read, and typing works
 * meanwhile. Saving reads fields and cards back into one order, which a worker writes, and the
 * dialog closes only when a stored order comes back.
 */
#include "views/management/repair_order_editor_dialog.h"

#include <exception>

#include <QFontDatabase>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/utils/exception_text.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/management/dialog_write.h"
#include "views/management/garage_search_picker.h"
#include "views/management/product_form_fields.h"
#include "views/management/repair_order_line_card.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "utils/log.h"

using namespace CartViews;
using GarageDialogFrame::lineField;

namespace {

// Passed both to the frame's options and to widthFor, so that the compact choice and the
// keyboard's width follow the same limit as the dialog itself.
constexpr int kMaxWidth = 820;

QString titleFor(const std::optional<RepairOrder>& order)
{
    return order ? QStringLiteral("Modifier l'Ordre ") + order->order_ref : QStringLiteral("Nouvel Ordre de Réparation (OR)");
}

QString saveTextFor(const std::optional<RepairOrder>& order)
{
    return order ? QStringLiteral("Mettre à jour") : QStringLiteral("Enregistrer l'OR");
}

} // namespace

// The dialog lives on the stack here, so the saved order is copied into the returned optional
// before the dialog is destroyed. A parent is replaced by its top-level window; a null parent is
// passed on as null.
std::optional<RepairOrder> RepairOrderEditorDialog::ask(QWidget* parent, const QList<Customer>& customers,
                                                        const std::optional<RepairOrder>& existingOrder,
                                                        const QList<Product>& products)
{
    RepairOrderEditorDialog dialog(parent ? parent->window() : nullptr, customers, existingOrder, products);
    dialog.exec();
    return dialog.savedOrder();
}

RepairOrderEditorDialog::RepairOrderEditorDialog(QWidget* parent, const QList<Customer>& customers,
                                                 const std::optional<RepairOrder>& existingOrder, const QList<Product>& products)
    : GarageSavingDialog(GarageDialogFrame::options(parent, titleFor(existingOrder), QStringLiteral("car_repair"), AppTheme::accentBlueOf(parent),
                                                kMaxWidth, 0.92, 300),
                     parent, QStringLiteral("save"))
    , _existing(existingOrder)
{
    setObjectName(QStringLiteral("repair_order_editor_dialog"));
    setModal(true);
    if (auto* close = findChild<QWidget*>(QStringLiteral("posDialogShellClose")))
        close->setToolTip(QStringLiteral("Fermer"));
    // Decided once and kept for cards added later. At a width of 559 the paired fields are
    // stacked; at 560 they stand side by side.
    _compact = GarageDialogFrame::widthFor(parent, kMaxWidth) < 560;

    auto* scroll = new FormScroll(this);
    // buildBody creates the fields, the banner and the lines' column, so nothing that reads those
    // members may run before this.
    scroll->setWidget(buildBody(_compact));
    setBody(scroll);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("or"), saveTextFor(_existing));
    _footer.action->setObjectName(QStringLiteral("or_save_btn"));
    _footer.action->setIcon(glyphIcon(QStringLiteral("save"), Qt::white, 20));
    _footer.cancel->setObjectName(QStringLiteral("or_cancel_btn"));
    auto* totalBlock = new QWidget(_footer.bar);
    auto* totalColumn = new QVBoxLayout(totalBlock);
    totalColumn->setContentsMargins(0, 0, 0, 0);
    totalColumn->setSpacing(0);
    totalColumn->addWidget(FormLook::caption(QStringLiteral("Total TTC Estimé"), totalBlock));
    _total = new QLabel(totalBlock);
    _total->setObjectName(QStringLiteral("or_live_total_ttc"));
    _total->setFont(figuresFont(_total->font(), 20, true));
    _total->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::primaryGreenOf(this))));
    totalColumn->addWidget(_total);
    // Index 0 puts the total ahead of what the footer's row already holds. The static cast relies
    // on that row being a QHBoxLayout.
    static_cast<QHBoxLayout*>(_footer.bar->layout())->insertWidget(0, totalBlock);
    connect(_footer.cancel, &QPushButton::clicked, this, &RepairOrderEditorDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &RepairOrderEditorDialog::save);

    _keyboard = GarageDialogFrame::fieldKeyboard(this, GarageDialogFrame::widthFor(parent, kMaxWidth));
    // Mileage and phone bring up the numeric keyboard, the other fields the full one. The notes
    // are absent because keyboardOnTap takes a QLineEdit.
    for (QLineEdit* field : { _plate, _makeModel, _vin, _mileage, _customerName, _customerPhone, _mechanic, _bay })
        GarageDialogFrame::keyboardOnTap(_keyboard, field, QString(), field == _mileage || field == _customerPhone);
    // The lines' heading counts them from the start, none on a new order.
    renumber();
    // Comes after the keyboard and the total label exist, as each stored line becomes a card that
    // is wired to both.
    if (_existing)
        fillFrom(*_existing);
    // A new order has no card whose arrival would have written the total, so it is written here.
    refreshTotals();
    // Given both lists, this emits lookupsReady before the constructor returns, when no caller can
    // be connected yet. Callers should check lookupsLoaded() before waiting for the signal.
    loadLookups(customers, products);
}

RepairOrderEditorDialog::~RepairOrderEditorDialog()
{
    // Returns at once when no read was started, since a default QFuture counts as finished.
    // Otherwise closing takes as long as the rest of the read.
    _lookupsRead.waitForFinished();
}

// Missing optional values become empty fields, while a stored mileage of 0 still shows as "0".
// setText does not emit textEdited, so the capitals rule of the plate and VIN fields leaves stored
// text as it is.
void RepairOrderEditorDialog::fillFrom(const RepairOrder& order)
{
    _plate->setText(order.vehicle_plate);
    _makeModel->setText(order.vehicle_make_model);
    _vin->setText(order.vehicle_vin.value_or(QString()));
    _mileage->setText(order.mileage_km ? QString::number(*order.mileage_km) : QString());
    _customerName->setText(order.customer_name);
    _customerPhone->setText(order.customer_phone.value_or(QString()));
    _mechanic->setText(order.mechanic_name.value_or(QString()));
    _bay->setText(order.bay_number.value_or(QString()));
    _notes->setPlainText(order.diagnostic_notes.value_or(QString()));
    _customerId = order.customer_id;
    for (const RepairOrderLine& line : order.lines)
        appendCard(RepairOrderRules::draftOf(line));
}

// An empty list counts as not supplied. With 40 customers and no products, only the products are
// read and the 40 customers pass through the worker unchanged; with both lists filled no worker is
// started.
void RepairOrderEditorDialog::loadLookups(const QList<Customer>& customers, const QList<Product>& products)
{
    if (!customers.isEmpty() && !products.isEmpty()) {
        applyLookups(products, customers);
        return;
    }
    PosDatabase* db = &RootHolders::require(parentWidget() ? parentWidget() : this).database();
    QPointer<RepairOrderEditorDialog> self(this);
    // Unparented: the editor may close while the read runs; its answer is then dropped.
    auto* watcher = new QFutureWatcher<Lookups>();
    // The watcher is the connection's context, so the lambda still runs, and frees the watcher,
    // after the editor is gone.
    connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, self] {
        watcher->deleteLater();
        Lookups read;
        // result() rethrows what the worker threw. A failed read goes on as two empty lists, so
        // lookupsReady still comes and the order can be typed by hand.
        try {
            read = watcher->result();
        } catch (const std::exception& error) {
            kWarning("RepairOrderEditorDialog") << "Customers and products not read: " + QString::fromUtf8(error.what());
            read = {};
        }
        if (self)
            self->applyLookups(read.products, read.customers);
    });
    // The lambda holds copies of the lists and the database pointer, and touches no widget from
    // the worker thread.
    _lookupsRead = QtConcurrent::run([db, customers, products] {
        Lookups l;
        l.products = products.isEmpty() ? db->catalog().getProducts() : products;
        l.customers = customers.isEmpty() ? db->people().getCustomers() : customers;
        return l;
    });
    // Set after the connection is made, so that a read that ends quickly cannot finish unnoticed.
    watcher->setFuture(_lookupsRead);
}

// Both ways of getting the lists end here. The signal goes last, so that a listener finds the
// lists, the customer button and the cards' catalogue buttons already up to date.
void RepairOrderEditorDialog::applyLookups(const QList<Product>& products, const QList<Customer>& customers)
{
    _products = products;
    _customers = customers;
    _lookupsLoaded = true;
    _chooseCustomer->setVisible(!_customers.isEmpty());
    for (RepairOrderLineCard* card : _cards)
        card->setCatalogAvailable(!_products.isEmpty());
    emit lookupsReady();
}

// Every line enters the editor here, whether loaded or new. The card's parent is the body, found
// through the lines' layout, which must therefore already be part of the body's column.
RepairOrderLineCard* RepairOrderEditorDialog::appendCard(const RepairOrderRules::LineDraft& draft)
{
    auto* card = new RepairOrderLineCard(draft, currencySymbol(), _compact, _linesColumn->parentWidget());
    // applyLookups only reaches cards that exist when it runs; a card added afterwards learns here
    // whether there is a catalogue.
    card->setCatalogAvailable(!_products.isEmpty());
    connect(card, &RepairOrderLineCard::amountsChanged, this, &RepairOrderEditorDialog::refreshTotals);
    connect(card, &RepairOrderLineCard::removeRequested, this, [this, card] { removeLine(static_cast<int>(_cards.indexOf(card))); });
    connect(card, &RepairOrderLineCard::catalogRequested, this,
            [this, card] { pickCatalogProductForLine(static_cast<int>(_cards.indexOf(card))); });
    _cards.append(card);
    const QList<QLineEdit*> fields = card->fields();
    // Relies on fields() giving the description first: that one gets the full keyboard, the
    // amounts the numeric one.
    for (QLineEdit* field : fields)
        GarageDialogFrame::keyboardOnTap(_keyboard, field, QString(), field != fields.first());
    _linesColumn->addWidget(card);
    // A child added to a window already on screen starts hidden, and layouts skip hidden widgets,
    // so it is shown before the form is refitted.
    card->show();
    renumber();
    refreshTotals();
    return card;
}

// The price stays empty and no product is linked until one is typed or taken from the catalogue.
// The focus goes to the description, without which the line is not kept.
void RepairOrderEditorDialog::addPartLine()
{
    RepairOrderRules::LineDraft d;
    d.lineType = QStringLiteral("part");
    d.quantity = QStringLiteral("1");
    d.vat = QStringLiteral("20");
    appendCard(d)->fields().first()->setFocus();
    FormLook::refitForm(this);
}

// Unlike a new part, this line starts with a description, a quantity and a price, so it counts in
// the estimate as soon as it is added.
void RepairOrderEditorDialog::addLaborLine()
{
    RepairOrderRules::LineDraft d;
    d.lineType = QStringLiteral("labor");
    d.label = QStringLiteral("Main d'œuvre atelier");
    d.quantity = QStringLiteral("1");
    d.price = QStringLiteral("200");
    d.vat = QStringLiteral("20");
    appendCard(d)->fields().first()->setFocus();
    FormLook::refitForm(this);
}

// The range check also covers the -1 that indexOf gives for a card no longer in the list.
void RepairOrderEditorDialog::removeLine(int position)
{
    if (position < 0 || position >= _cards.size())
        return;
    RepairOrderLineCard* card = _cards.takeAt(position);
    _linesColumn->removeWidget(card);
    card->hide();
    // Out of the tree at once: its children's names are taken again by the lines that move up.
    card->setParent(nullptr);
    // Deferred because this runs inside the click of the card's own delete button. With no parent
    // left, this call is also what frees the card.
    card->deleteLater();
    renumber();
    refreshTotals();
    FormLook::refitForm(this);
}

// Must follow each change to the list of cards. Positions count from 0 and end up in the object
// names of the card's widgets.
void RepairOrderEditorDialog::renumber()
{
    for (int i = 0; i < _cards.size(); ++i)
        _cards.at(i)->setPosition(i);
    _linesTitle->setText(QStringLiteral("3. Pièces & Main d'œuvre (") + QString::number(_cards.size()) + u')');
    _noLines->setVisible(_cards.isEmpty());
}

// Leaves out lines the order would not keep, so half-filled cards do not raise the estimate. The
// sum is not rounded here.
double RepairOrderEditorDialog::partsTotalTtc() const
{
    double sum = 0;
    for (const RepairOrderLineCard* card : _cards)
        if (!card->isLabor() && RepairOrderRules::isKept(card->draft()))
            sum += card->total();
    return sum;
}

double RepairOrderEditorDialog::laborTotalTtc() const
{
    double sum = 0;
    for (const RepairOrderLineCard* card : _cards)
        if (card->isLabor() && RepairOrderRules::isKept(card->draft()))
            sum += card->total();
    return sum;
}

// Each kept card falls in exactly one of the two sums, and rounding happens once, on their total:
// parts of 49.90 and labour of 200 give 249.90.
double RepairOrderEditorDialog::computedTotalTtc() const
{
    return Rounding::roundTo(partsTotalTtc() + laborTotalTtc(), 2);
}

void RepairOrderEditorDialog::refreshTotals()
{
    _total->setText(AppTheme::formatCurrency(computedTotalTtc(), currencySymbol()));
}

// Cards receive the symbol when they are made and keep it; the editor's own total asks for it on
// each refresh.
QString RepairOrderEditorDialog::currencySymbol() const
{
    SettingsProvider* store = settings(parentWidget() ? parentWidget() : this);
    return store ? store->currencySymbol() : AppTheme::currencySymbolForSetting(QString());
}

void RepairOrderEditorDialog::pickCatalogProductForLine(int position)
{
    if (position < 0 || position >= _cards.size() || _products.isEmpty())
        return;
    // Held weakly, since the card may be gone by the time the picker answers. The result is
    // applied only if the card still exists and the editor is still on screen.
    QPointer<RepairOrderLineCard> card = _cards.at(position);
    const QString symbol = currencySymbol();
    const std::optional<Product> product = GarageSearchPicker::pick<Product>(
        this, QStringLiteral("Choisir une pièce du catalogue"), QStringLiteral("Rechercher par référence ou désignation..."), _products,
        &RepairOrderRules::productTitle, [symbol](const Product& p) { return RepairOrderRules::productSubtitle(p, symbol); },
        &RepairOrderRules::productMatches);
    if (product && card && isVisible())
        card->takeProduct(*product);
}

void RepairOrderEditorDialog::pickCustomer()
{
    if (_customers.isEmpty())
        return;
    const std::optional<Customer> customer = GarageSearchPicker::pick<Customer>(
        this, QStringLiteral("Sélectionner un client"), QStringLiteral("Rechercher par nom ou téléphone..."), _customers,
        [](const Customer& c) { return c.name; }, &RepairOrderRules::customerSubtitle, &RepairOrderRules::customerMatches);
    if (!customer || !isVisible())
        return;
    _customerId = customer->id;
    _customerName->setText(customer->name);
    // A customer without a phone, or with a blank one, leaves the phone field as it stands.
    if (customer->phone && !customer->phone->trimmed().isEmpty())
        _customerPhone->setText(customer->phone->trimmed());
}

QString RepairOrderEditorDialog::errorText() const
{
    // isHidden() reports whether the box itself was hidden, so the text can be read even while the
    // dialog is not on screen.
    return _error.box->isHidden() ? QString() : _error.text->text();
}

void RepairOrderEditorDialog::setError(const QString& text)
{
    GarageDialogFrame::setError(_error, text);
    FormLook::refitForm(this);
}

// Refusals are settled before anything is locked or written. The order is put together from the
// widgets on this thread and handed to the worker by value.
void RepairOrderEditorDialog::save()
{
    if (isSaving())
        return;
    RepairOrderRules::Header h;
    h.plate = _plate->text();
    h.makeModel = _makeModel->text();
    h.vin = _vin->text();
    h.mileage = _mileage->text();
    h.customerName = _customerName->text();
    h.customerPhone = _customerPhone->text();
    h.mechanic = _mechanic->text();
    h.bay = _bay->text();
    h.notes = _notes->toPlainText();
    h.customerId = _customerId;
    const QString refused = RepairOrderRules::refusal(h);
    if (!refused.isEmpty()) {
        setError(refused);
        emit saveFailed();
        return;
    }
    QList<RepairOrderRules::LineDraft> drafts;
    for (const RepairOrderLineCard* card : _cards)
        drafts << card->draft();
    // The total comes from the same cards as the drafts, with no event handled in between, so the
    // two cannot disagree.
    const RepairOrder order = RepairOrderRules::orderToSave(h, drafts, computedTotalTtc(), _existing, QDateTime::currentDateTime());
    setError(QString());
    setSaving(true);
    PosDatabase* db = &RootHolders::require(parentWidget() ? parentWidget() : this).database();
    const bool editing = _existing.has_value();
    writeOnWorker(
        this, [db, order, editing] { return editing ? db->production().updateRepairOrder(order) : db->production().createRepairOrder(order); },
        [this](const std::optional<RepairOrder>& stored, const QString& failure) {
            // Lifted on both outcomes: after a failure the editor stays open with its entries,
            // ready for another attempt.
            setSaving(false);
            if (!stored) {
                setError(QStringLiteral("Erreur lors de l'enregistrement : ") + failure);
                emit saveFailed();
                return;
            }
            // Set before accept(), which ends exec() in ask(), where savedOrder() is read next.
            _saved = stored;
            accept();
        });
}



