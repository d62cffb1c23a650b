/*
 * Shows the form for a new deposit, checks it and stores it through a worker. The constructor
 * builds the fields from its copies of the customers and repair orders; pickCustomer and linkOrder
 * then fill the customer field and the ids that go with the choice. save() validates, raises the
 * saving state and hands a finished ConsigneDeposit to the worker, whose callback either shows the
 * error or keeps the stored deposit and accepts. The optional ids and the stored result live in
 * members, which the caller can read once exec() has returned.
 */
#include "views/management/consigne_create_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/management/dialog_write.h"
#include "views/management/garage_search_picker.h"
#include "views/management/management_form.h"
#include "views/management/repair_order_dialog_frame.h"
#include "views/management/repair_order_rules.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;
using ManagementForm::labelled;
using GarageDialogFrame::lineField;

namespace {

const QString kSaveText = QStringLiteral("Enregistrer Consigne");

// One line per order in the drop-down: reference, plate, then the customer in brackets.
QString orderEntry(const RepairOrder& order)
{
    return order.order_ref + QStringLiteral(" · ") + order.vehicle_plate + QStringLiteral(" (") + order.customer_name + u')';
}

} // namespace

// The order of the steps matters: the two lists are copied before buildBody, which decides from
// them whether to show the customer button and the order drop-down, and the keyboard comes after
// it because it is attached to fields buildBody creates.
ConsigneCreateDialog::ConsigneCreateDialog(QWidget* parent, const QList<Customer>& customers, const QList<RepairOrder>& repairOrders)
    : GarageSavingDialog(GarageDialogFrame::options(parent, QStringLiteral("Nouvelle Consigne (Échange Standard)"), QStringLiteral("swap_horiz"),
                                                AppTheme::accentOrangeOf(parent), 520, 0.9, 280),
                     parent, QStringLiteral("save"))
    , _customers(customers)
    , _orders(repairOrders)
{
    setObjectName(QStringLiteral("consigne_create_dialog"));
    setModal(true);
    if (auto* close = findChild<QWidget*>(QStringLiteral("posDialogShellClose")))
        close->setToolTip(QStringLiteral("Fermer"));
    auto* scroll = new FormScroll(this);
    scroll->setWidget(buildBody());
    setBody(scroll);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("consigne"), kSaveText);
    _footer.action->setObjectName(QStringLiteral("consigne_save_btn"));
    _footer.action->setIcon(glyphIcon(QStringLiteral("save"), Qt::white, 20));
    styleButton(_footer.action, AppTheme::accentOrangeOf(this), Qt::white, 48, std::nullopt, true);
    _footer.cancel->setObjectName(QStringLiteral("consigne_cancel_btn"));
    connect(_footer.cancel, &QPushButton::clicked, this, &ConsigneCreateDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &ConsigneCreateDialog::save);
    _keyboard = GarageDialogFrame::fieldKeyboard(this, GarageDialogFrame::widthFor(parent, 520));
    // The amount is the one field of the three for which the last argument is true. The notes
    // field is not in this list.
    for (QLineEdit* field : { _label, _amount, _customer })
        GarageDialogFrame::keyboardOnTap(_keyboard, field, QString(), field == _amount);
}

ConsigneCreateDialog::~ConsigneCreateDialog() = default;

// Creates the fields and stores them in members for the other methods. `_order` stays null when
// there are no repair orders, so code that uses it has to test it first.
QWidget* ConsigneCreateDialog::buildBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    _error = new QLabel(body);
    _error->setObjectName(QStringLiteral("consigne_error"));
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(AppTheme::accentRedOf(this))));
    // Hidden until setError has something to say; errorText relies on this flag.
    _error->hide();
    column->addWidget(_error);

    _label = lineField(QStringLiteral("consigne_part_label_field"), QStringLiteral("ex. Alternateur Bosch — Consigne"), body);
    column->addWidget(labelled(QStringLiteral("Pièce consignée *"), _label, body));

    // Settings are looked up from the parent when there is one, otherwise from the dialog itself.
    // Without a provider the symbol for an empty setting is used, so the label still gets a
    // currency.
    SettingsProvider* store = settings(parentWidget() ? parentWidget() : this);
    const QString symbol = store ? store->currencySymbol() : AppTheme::currencySymbolForSetting(QString());
    _amount = lineField(QStringLiteral("consigne_amount_field"), QStringLiteral("ex. 400"), body);
    // A hint for on-screen keyboards that filters nothing: other text can still be entered, which
    // is why save() parses and checks the amount.
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _amount->setFont(figuresFont(_amount->font(), 20, true));
    column->addWidget(labelled(QStringLiteral("Montant Consigne TTC (") + symbol + QStringLiteral(") *"), _amount, body));

    auto* customerRow = new QWidget(body);
    auto* row = new QHBoxLayout(customerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _customer = lineField(QStringLiteral("consigne_customer_field"), QStringLiteral("Client Passager"), customerRow);
    row->addWidget(labelled(QStringLiteral("Client"), _customer, customerRow), 1);
    // With no customers there is nothing to pick from, so the button is left out and the name is
    // typed.
    if (!_customers.isEmpty()) {
        auto* pick = new QPushButton(customerRow);
        pick->setObjectName(QStringLiteral("consigne_pick_customer_btn"));
        pick->setAutoDefault(false);
        pick->setToolTip(QStringLiteral("Sélectionner un client"));
        pick->setAccessibleName(QStringLiteral("Sélectionner un client"));
        pick->setIcon(glyphIcon(QStringLiteral("group"), AppTheme::accentBlueOf(this), 22));
        pick->setIconSize(QSize(22, 22));
        styleButton(pick, AppTheme::cardOf(this), AppTheme::accentBlueOf(this), 48, AppTheme::borderStrongOf(this));
        pick->setFixedSize(48, 48);
        connect(pick, &QPushButton::clicked, this, &ConsigneCreateDialog::pickCustomer);
        // Bottom alignment puts the button level with the field and not with the label above it.
        row->addWidget(pick, 0, Qt::AlignBottom);
    }
    column->addWidget(customerRow);

    if (!_orders.isEmpty()) {
        _order = new QComboBox(body);
        _order->setObjectName(QStringLiteral("consigne_repair_order_dropdown"));
        _order->setMinimumHeight(48);
        // Long entries are cut, never widen the dialog.
        _order->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        _order->setMinimumContentsLength(12);
        auto* popup = new QListView(_order);
        popup->setTextElideMode(Qt::ElideRight);
        _order->setView(popup);
        // This first entry shifts the orders by one: `_orders[0]` is at index 1 in the box.
        // linkOrder subtracts that one again, so entries added before the orders would break the
        // link.
        _order->addItem(QStringLiteral("Aucun OR lié"));
        for (const RepairOrder& order : _orders)
            _order->addItem(orderEntry(order), order.id);
        // `activated` is sent for a choice made by the user and not for setCurrentIndex, so
        // linkOrder can move the box without being called again.
        connect(_order, &QComboBox::activated, this, &ConsigneCreateDialog::linkOrder);
        column->addWidget(labelled(QStringLiteral("Ordre de Réparation lié (optionnel)"), _order, body));
    }

    _notes = GarageDialogFrame::notesField(QStringLiteral("consigne_notes_field"), QStringLiteral("Délai retour ancienne pièce, référence..."), body);
    column->addWidget(labelled(QStringLiteral("Notes (optionnel)"), _notes, body));
    column->addStretch(1);
    return body;
}

// Opens the search list over this dialog and takes over both the name and the id of the chosen
// customer. Leaving the list without a choice changes nothing.
void ConsigneCreateDialog::pickCustomer()
{
    if (_customers.isEmpty())
        return;
    const std::optional<Customer> customer = GarageSearchPicker::pick<Customer>(
        this, QStringLiteral("Sélectionner un client"), QStringLiteral("Rechercher par nom ou téléphone..."), _customers,
        [](const Customer& c) { return c.name; }, [](const Customer& c) { return c.phone.value_or(QString()).trimmed(); },
        &RepairOrderRules::customerMatches);
    // The dialog may have been closed while the list was open; the choice is then dropped.
    if (!customer || !isVisible())
        return;
    _customerId = customer->id;
    _customer->setText(customer->name);
}

// Serves both the drop-down and direct callers, so it also moves the box when the index came from
// elsewhere. With three orders, 1 to 3 link an order, while 0, negative numbers and 4 or more
// remove the link and return the box to its first entry. Removing the link leaves the customer
// field as it is.
void ConsigneCreateDialog::linkOrder(int index)
{
    if (index <= 0 || index > _orders.size()) {
        _linkedOrderId.reset();
        if (_order && _order->currentIndex() != 0)
            _order->setCurrentIndex(0);
        return;
    }
    const RepairOrder& order = _orders.at(index - 1);
    _linkedOrderId = order.id;
    if (_order && _order->currentIndex() != index)
        _order->setCurrentIndex(index);
    // A customer already typed or picked stays.
    if (_customer->text().trimmed().isEmpty()) {
        _customer->setText(order.customer_name);
        _customerId = order.customer_id;
    }
}

QString ConsigneCreateDialog::errorText() const
{
    // isHidden looks at the label's own flag, not at whether the dialog is on screen, so an error
    // set before the dialog is shown is reported too.
    return _error->isHidden() ? QString() : _error->text();
}

// An empty text hides the label. The form is refitted either way, because the label takes or gives
// back height.
void ConsigneCreateDialog::setError(const QString& text)
{
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
    FormLook::refitForm(this);
}

// Checks the part name first, then the amount, and stops at the first error, so one message is
// shown at a time. Each refusal, and a failed write, also emits saveFailed. Nothing happens while
// an earlier save is still running.
void ConsigneCreateDialog::save()
{
    if (isSaving())
        return;
    const QString label = _label->text().trimmed();
    // To the cent: the deposit is paid back, in cash too, as it is stored.
    const double amount = Rounding::cents(RepairOrderRules::parseDecimal(_amount->text(), 0));
    const QString name = _customer->text().trimmed().isEmpty() ? QStringLiteral("Client Passager") : _customer->text().trimmed();
    if (label.isEmpty()) {
        setError(QStringLiteral("Le libellé de la pièce consignée est requis."));
        emit saveFailed();
        return;
    }
    // The test is on the rounded amount, so 0.004 comes down to 0 and is refused. Written as a
    // negation so that NaN is refused too.
    if (!(amount > 0)) {
        setError(QStringLiteral("Le montant de la consigne doit être supérieur à 0."));
        emit saveFailed();
        return;
    }
    setError(QString());
    // Raised before the write starts; the check at the top of save() then turns away a second tap,
    // which would store the deposit twice.
    setSaving(true);
    ConsigneDeposit deposit;
    // Both ids stay empty when no order was linked and no customer was picked; the name alone then
    // identifies the customer.
    deposit.repair_order_id = _linkedOrderId;
    deposit.customer_id = _customerId;
    deposit.customer_name = name;
    deposit.part_label = label;
    deposit.deposit_amount_ttc = amount;
    deposit.status = QStringLiteral("held");
    deposit.notes = ManagementForm::cleaned(_notes->toPlainText());
    deposit.created_at = QDateTime::currentDateTime();

    // Resolved here, on the dialog's side. The worker's lambda gets this pointer and a copy of the
    // deposit, and so reads no widget or member of the dialog.
    PosDatabase* db = &RootHolders::require(parentWidget() ? parentWidget() : this).database();
    writeOnWorker(
        this, [db, deposit] { return db->production().createConsigneDeposit(deposit); },
        [this](const std::optional<ConsigneDeposit>& stored, const QString& failure) {
            // Lowered on both outcomes, so that after a failure the form, with its contents
            // intact, can be saved again.
            setSaving(false);
            if (!stored) {
                setError(QStringLiteral("Erreur : ") + failure);
                emit saveFailed();
                return;
            }
            // Set before accept(), since askCreate reads stored() as soon as exec() returns.
            _stored = stored;
            accept();
        });
}



