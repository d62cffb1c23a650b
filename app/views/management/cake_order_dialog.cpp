/*
 * Collects a custom cake order in a form, checks it and stores it through the production store.
 * The widgets hold the typed values, while _pickup, _method and _customerId hold the choices that
 * have no text field of their own. Small readers such as totalTtc() and servings() turn field text
 * into bounded numbers; the live balance and draft() share them, so the amount on screen matches
 * the order saved. confirm() builds the draft, stops at the first broken rule and closes the
 * dialog only after the write succeeds. applyWidth() rearranges the same widgets for narrow and
 * wide windows.
 */
#include "views/management/cake_order_dialog.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "utils/rounding.h"
#include "views/auth/left_to_right_text.h"
#include "views/management/bakery_look.h"
#include "views/management/bakery_text.h"
#include "views/management/cake_order_pickers.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/field_suffix.h"

using namespace CartViews;

namespace {

// Upper limit for the total and the deposit; totalTtc() and depositPaid() cut larger input down to
// it without a message.
constexpr double kMaxAmount = 9999999;

// A free function, because the options are needed for the base class constructor, before the
// dialog's own members exist. Colours therefore come from the parent.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Nouvelle Commande Gâteau Sur-Mesure");
    o.subtitle = QStringLiteral("Réservation pâtisserie avec acompte et retrait planifié");
    o.iconName = QStringLiteral("cake");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = 640;
    return o;
}

// Returns the same field so that the call can wrap its creation. The suffix is a separate label
// laid on the field, so text() holds only what was typed and can be parsed as a number.
QLineEdit* withSuffix(QLineEdit* field, const QString& suffix)
{
    // Clear of the field's clear button.
    QLabel* label = FieldSuffix::attach(field, suffix, 34);
    label->setObjectName(field->objectName() + QStringLiteral("_suffix"));
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent;").arg(colourText(AppTheme::textMutedOf(field))));
    return field;
}

// Moves the caption and the field out of their first parent into one new widget, so a pair row can
// place, stretch or resize them as a unit.
QWidget* block(QLabel* caption, QWidget* field, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    caption->setParent(widget);
    column->addWidget(caption);
    field->setParent(widget);
    column->addWidget(field);
    return widget;
}

} // namespace

CakeOrderDialog::CakeOrderDialog(const QList<Customer>& customers, const QString& currencySymbol, PosDatabase& database, QWidget* parent)
    : BakeryDialog(optionsFor(parent), parent)
    , _database(database)
{
    setObjectName(QStringLiteral("cake_order_dialog"));
    // Customers without a positive id are left out. The picker is filled from _customers, not from
    // the argument, so that its positions match the lookup in chooseCustomer().
    for (const Customer& customer : customers)
        if (customer.id > 0)
            _customers << customer;
    // The default pickup is the next day at 16:00, whatever the time now: opened on Monday at
    // 21:30, it proposes Tuesday 16:00.
    _pickup = QDateTime(QDateTime::currentDateTime().addSecs(24 * 3600).date(), QTime(16, 0));
    // Has to run before the refresh calls, applyWidth() and setFocus(), which use the widgets it
    // creates.
    buildBody(currencySymbol);
    buildFrame(QStringLiteral("cake_confirm_create_btn"), QStringLiteral("Enregistrer la Commande"), AppTheme::primaryGreenOf(this));
    refreshPickup();
    refreshRemaining();
    applyWidth();
    _name->setFocus();
}

void CakeOrderDialog::buildBody(const QString& currencySymbol)
{
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);
    // Creates a row of two blocks and records it in _pairs, which is how applyWidth() finds the
    // rows to stack on a narrow window. A row added without this helper would stay side by side.
    const auto pair = [this, column] {
        auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
        row->setSpacing(10);
        column->addLayout(row);
        _pairs << row;
        return row;
    };

    // With no customers to offer there is no picker at all, which is why lockControls() tests
    // _picker before using it.
    if (!_customers.isEmpty()) {
        column->addWidget(FormLook::caption(QStringLiteral("Client enregistré (optionnel)"), body));
        _picker = new QComboBox(body);
        _picker->setObjectName(QStringLiteral("cake_customer_picker"));
        _picker->setMinimumHeight(46);
        // The free entry takes index 0, so the customer at position i in _customers sits at i + 1
        // in the picker.
        _picker->addItem(QStringLiteral("Saisie libre / Nouveau client"));
        for (const Customer& customer : _customers) {
            const QString phone = customer.phone.value_or(QString()).trimmed();
            _picker->addItem(phone.isEmpty() ? customer.name : customer.name + QStringLiteral(" (") + phone + QStringLiteral(")"));
        }
        // activated is sent only for a choice by the user, so filling the list or changing the
        // index from code does not overwrite the name and phone.
        connect(_picker, &QComboBox::activated, this, &CakeOrderDialog::chooseCustomer);
        column->addWidget(_picker);
    }

    _name = FormLook::textField(QStringLiteral("cake_customer_name_field"), QString(), 46, body);
    _name->setPlaceholderText(QStringLiteral("Ex : Salma Bennani"));
    _phone = FormLook::textField(QStringLiteral("cake_customer_phone_field"), QString(), 46, body);
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    QBoxLayout* people = pair();
    people->addWidget(block(FormLook::caption(QStringLiteral("Nom du client *"), body), _name, body), 3);
    people->addWidget(block(FormLook::caption(QStringLiteral("Téléphone"), body), _phone, body), 2);

    _description = FormLook::textField(QStringLiteral("cake_description_field"), QString(), 46, body);
    _description->setPlaceholderText(QStringLiteral("Fraisier 12 parts — Crème mousseline"));
    column->addWidget(block(FormLook::caption(QStringLiteral("Description du gâteau *"), body), _description, body));

    _servings = withSuffix(FormLook::textField(QStringLiteral("cake_servings_field"), QStringLiteral("12"), 46, body), QStringLiteral("parts"));
    _servings->setInputMethodHints(Qt::ImhDigitsOnly);
    _servingsCaption = FormLook::caption(QString(), body);
    _inscription = FormLook::textField(QStringLiteral("cake_inscription_field"), QString(), 46, body);
    _inscription->setPlaceholderText(QStringLiteral("Joyeux anniversaire Yasmine"));
    QBoxLayout* cake = pair();
    _servingsBlock = block(_servingsCaption, _servings, body);
    cake->addWidget(_servingsBlock);
    cake->addWidget(block(FormLook::caption(QStringLiteral("Inscription sur le gâteau"), body), _inscription, body), 1);

    _quickGrid = new QGridLayout();
    _quickGrid->setSpacing(8);
    for (int count : {6, 8, 12, 16, 24}) {
        // Kept in reading order under Arabic: "12 parts", not "parts 12".
        auto* button = new QPushButton(leftToRightText(QString::number(count) + QStringLiteral(" parts")), body);
        button->setObjectName(QStringLiteral("cake_servings_quick_") + QString::number(count));
        // In a dialog, push buttons are auto-default, so Enter pressed in a field could click one
        // of them. Turning this off keeps Enter from changing the servings; the date, time and
        // payment buttons do the same.
        button->setAutoDefault(false);
        styleButton(button, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
        // The button only writes into the field, which stays the single source that servings()
        // reads.
        connect(button, &QPushButton::clicked, this, [this, count] { _servings->setText(QString::number(count)); });
        _quick << button;
    }
    column->addLayout(_quickGrid);

    column->addWidget(FormLook::caption(QStringLiteral("Date & heure de retrait"), body));
    auto* when = new QHBoxLayout();
    when->setSpacing(10);
    _dateButton = new QPushButton(body);
    _dateButton->setObjectName(QStringLiteral("cake_pickup_date_btn"));
    _dateButton->setIcon(glyphIcon(QStringLiteral("schedule"), AppTheme::accentBlueOf(this), 20));
    _timeButton = new QPushButton(body);
    _timeButton->setObjectName(QStringLiteral("cake_pickup_time_btn"));
    _timeButton->setIcon(glyphIcon(QStringLiteral("schedule"), AppTheme::accentBlueOf(this), 20));
    for (QPushButton* button : {_dateButton, _timeButton}) {
        button->setAutoDefault(false);
        styleButton(button, AppTheme::cardOf(this), AppTheme::textOf(this), 46, AppTheme::borderStrongOf(this), true);
        when->addWidget(button, 1);
    }
    connect(_dateButton, &QPushButton::clicked, this, &CakeOrderDialog::pickDate);
    connect(_timeButton, &QPushButton::clicked, this, &CakeOrderDialog::pickTime);
    column->addLayout(when);

    _total = withSuffix(FormLook::textField(QStringLiteral("cake_total_ttc_field"), QString(), 46, body), currencySymbol);
    _total->setPlaceholderText(QStringLiteral("350"));
    _deposit = withSuffix(FormLook::textField(QStringLiteral("cake_deposit_field"), QStringLiteral("0"), 46, body), currencySymbol);
    _deposit->setPlaceholderText(QStringLiteral("0"));
    // Connected after the starting texts are set, because a textChanged during creation would call
    // refreshRemaining() before _remaining exists.
    for (QLineEdit* field : {_total, _deposit}) {
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The remaining balance follows the typing, and an error goes once an amount is edited.
        connect(field, &QLineEdit::textChanged, this, [this] {
            setError(QString());
            refreshRemaining();
        });
    }
    QBoxLayout* money = pair();
    money->addWidget(block(FormLook::caption(QStringLiteral("Total TTC *"), body), _total, body), 1);
    money->addWidget(block(FormLook::caption(QStringLiteral("Acompte versé maintenant"), body), _deposit, body), 1);

    column->addWidget(FormLook::caption(QStringLiteral("Mode de règlement de l'acompte"), body));
    auto* methods = new QHBoxLayout();
    methods->setSpacing(8);
    const QList<QPair<QString, QString>> choices{{QStringLiteral("cash"), QStringLiteral("Espèces")},
                                                 {QStringLiteral("card"), QStringLiteral("Carte")},
                                                 {QStringLiteral("transfer"), QStringLiteral("Virement")}};
    for (const auto& [method, label] : choices) {
        QPushButton* chip = FormLook::choiceChip(label, AppTheme::primaryGreenOf(this), body);
        chip->setObjectName(QStringLiteral("cake_deposit_method_") + method);
        // setDepositMethod() compares this property with the chosen method, so the caption can
        // change without affecting the value stored in the order.
        chip->setProperty("method", method);
        chip->setAutoDefault(false);
        connect(chip, &QPushButton::clicked, this, [this, method] { setDepositMethod(method); });
        methods->addWidget(chip, 1);
        _methods << chip;
    }
    column->addLayout(methods);

    _remainingBox = BakeryLook::box(QStringLiteral("cake_remaining_box"), AppTheme::accentOrangeOf(this), body);
    auto* remainingRow = new QHBoxLayout(_remainingBox);
    remainingRow->setContentsMargins(12, 10, 12, 10);
    remainingRow->addWidget(BakeryLook::boldLine(QStringLiteral("Reste à payer au retrait"), AppTheme::textOf(this), _remainingBox), 1);
    _remaining = new QLabel(_remainingBox);
    _remaining->setObjectName(QStringLiteral("cake_live_remaining_text"));
    _remaining->setFont(figuresFont(_remaining->font(), 18, true));
    remainingRow->addWidget(_remaining);
    column->addWidget(_remainingBox);

    _notes = FormLook::textField(QStringLiteral("cake_notes_field"), QString(), 46, body);
    _notes->setPlaceholderText(QStringLiteral("Ex : Sans arachides, boîte rigide"));
    column->addWidget(block(FormLook::caption(QStringLiteral("Notes atelier / Allergènes (optionnel)"), body), _notes, body));

    _errorLine = ManagementForm::errorLine(body, QStringLiteral("cake_error_box"), QStringLiteral("cake_error"), true);
    column->addWidget(_errorLine.box);
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);
    // Shows the starting _method on the chips, so it has to come after the loop that creates them.
    setDepositMethod(_method);

    tapField(_name, QStringLiteral("Nom du client *"), false);
    tapField(_phone, QStringLiteral("Téléphone"), true);
    tapField(_description, QStringLiteral("Fraisier 12 parts — Crème mousseline"), false);
    tapField(_servings, QStringLiteral("Parts"), true);
    tapField(_inscription, QStringLiteral("Inscription sur le gâteau"), false);
    tapField(_total, QStringLiteral("350"), true);
    tapField(_deposit, QStringLiteral("0"), true);
    tapField(_notes, QStringLiteral("Ex : Sans arachides, boîte rigide"), false);
}

// Index 0, or one outside the list, drops the link to a stored customer but leaves the typed name
// and phone. Index 1 is _customers.at(0); its id is kept for the order, and its name and phone
// replace the field contents, with an empty phone if none is stored.
void CakeOrderDialog::chooseCustomer(int index)
{
    if (index <= 0 || index > _customers.size()) {
        _customerId.reset();
        return;
    }
    const Customer& customer = _customers.at(index - 1);
    _customerId = customer.id;
    _name->setText(customer.name);
    _phone->setText(customer.phone.value_or(QString()));
}

// Replaces only the date and keeps the time chosen earlier; setPickupTime() does the reverse.
// Either can thus be picked first.
void CakeOrderDialog::setPickupDate(const QDate& date)
{
    _pickup = QDateTime(date, _pickup.time());
    refreshPickup();
}

void CakeOrderDialog::setPickupTime(const QTime& time)
{
    // Rebuilt from hour and minute to drop seconds: 16:05:42 becomes 16:05:00, which is also what
    // the button shows.
    _pickup = QDateTime(_pickup.date(), QTime(time.hour(), time.minute()));
    refreshPickup();
}

void CakeOrderDialog::pickDate()
{
    const int year = QDate::currentDate().year();
    // The bounds run from 1 January of last year to 1 January three years ahead, counted from
    // today's year and not from the current pickup date.
    const std::optional<QDate> date = CakeOrderPickers::pickDate(this, _pickup.date(), QDate(year - 1, 1, 1), QDate(year + 3, 1, 1));
    // An empty result means no date was chosen and leaves the pickup alone. The visibility test
    // drops a choice that arrives after the dialog itself was closed; pickTime() does the same.
    if (date && isVisible())
        setPickupDate(*date);
}

void CakeOrderDialog::pickTime()
{
    const std::optional<QTime> time = CakeOrderPickers::pickTime(this, _pickup.time());
    if (time && isVisible())
        setPickupTime(*time);
}

void CakeOrderDialog::refreshPickup()
{
    _dateButton->setText(_pickup.toString(QStringLiteral("dd/MM/yyyy")));
    _timeButton->setText(_pickup.toString(QStringLiteral("HH:mm")));
}

// To the cent: the deposit goes into the shift's cash and the balance to the till as typed.
double CakeOrderDialog::totalTtc() const
{
    // Clamped before rounding, so -5 counts as 0 and 12000000 as 9999999. The field text is not
    // corrected.
    return Rounding::cents(std::clamp(BakeryText::parseNumber(_total->text()), 0.0, kMaxAmount));
}

double CakeOrderDialog::depositPaid() const
{
    return Rounding::cents(std::clamp(BakeryText::parseNumber(_deposit->text()), 0.0, kMaxAmount));
}

// Never negative: a total of 200 with a deposit of 250 shows 0 here, and confirm() is what refuses
// that deposit.
double CakeOrderDialog::remainingBalance() const
{
    return std::max(0.0, totalTtc() - depositPaid());
}

// Text that is not a whole number, including an empty field, counts as 8. Numbers are held between
// 1 and 500, so 0 gives 1 and 900 gives 500. The order is stored with this value even when the
// field shows something else.
qint64 CakeOrderDialog::servings() const
{
    bool ok = false;
    const qint64 value = _servings->text().trimmed().toLongLong(&ok);
    return std::clamp<qint64>(ok ? value : 8, 1, 500);
}

// Sets the state of every chip from the method, so the previous choice is cleared and clicking the
// chosen chip again leaves it checked.
void CakeOrderDialog::setDepositMethod(const QString& method)
{
    _method = method;
    for (QPushButton* chip : _methods)
        chip->setChecked(chip->property("method").toString() == method);
}

void CakeOrderDialog::refreshRemaining()
{
    const double remaining = remainingBalance();
    _remaining->setText(BakeryText::money(remaining));
    // Amounts are doubles, so half a cent serves as zero: a leftover from subtraction counts as
    // paid, while 350 less 349.99 is still due. The "due" property carries the same test as the
    // colour.
    const QColor tone = remaining > 0.005 ? AppTheme::accentOrangeOf(this) : AppTheme::primaryGreenOf(this);
    _remaining->setProperty("due", remaining > 0.005);
    _remaining->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colourText(tone)));
}

// Reads the form without checking it; confirm() does that on the result. Taking the time as a
// parameter gives created_at and updated_at the same value.
CakeOrder CakeOrderDialog::draft(const QDateTime& now) const
{
    CakeOrder order;
    order.customer_id = _customerId;
    order.customer_name = _name->text().trimmed();
    order.customer_phone = ManagementForm::cleaned(_phone->text());
    order.cake_description = _description->text().trimmed();
    order.servings = servings();
    order.inscription_text = ManagementForm::cleaned(_inscription->text());
    order.pickup_date_time = _pickup;
    order.total_ttc = totalTtc();
    order.deposit_paid_ttc = depositPaid();
    // Without a deposit no payment method is stored, although a chip is always shown for _method.
    order.deposit_payment_method = order.deposit_paid_ttc > 0.005 ? std::optional<QString>(_method) : std::nullopt;
    order.status = QStringLiteral("booked");
    order.notes = ManagementForm::cleaned(_notes->text());
    order.created_at = now;
    order.updated_at = now;
    return order;
}

void CakeOrderDialog::confirm()
{
    // Ignores a second confirmation while a write is under way, which would otherwise create the
    // order twice.
    if (_saving)
        return;
    const CakeOrder order = draft(QDateTime::currentDateTime());
    // Name and description were trimmed in draft(), so spaces alone count as empty.
    if (order.customer_name.isEmpty()) {
        setError(QStringLiteral("Le nom du client est obligatoire."));
        return;
    }
    if (order.cake_description.isEmpty()) {
        setError(QStringLiteral("La description du gâteau est obligatoire."));
        return;
    }
    // The total is already rounded, so an entry of 0.004 has become 0 and is refused here.
    if (order.total_ttc <= 0) {
        setError(QStringLiteral("Le montant Total TTC doit être supérieur à 0."));
        return;
    }
    // A deposit equal to the total passes; the half cent keeps a floating-point difference from
    // rejecting it.
    if (order.deposit_paid_ttc > order.total_ttc + 0.005) {
        setError(QStringLiteral("L'acompte ne peut pas dépasser le Total TTC."));
        return;
    }
    // The stored order is kept in _stored, and the dialog is accepted only if writeWith() reports
    // success, so a failed write leaves the form open with its input.
    if (writeWith(QStringLiteral("Erreur lors de la création : "), [&] { _stored = _database.production().createCakeOrder(order); }))
        accept();
}

// Covers the picker and the buttons of the body only; the text fields are listed separately by
// fields().
void CakeOrderDialog::lockControls(bool locked)
{
    if (_picker)
        _picker->setEnabled(!locked);
    for (QPushButton* button : _quick + _methods + QList<QPushButton*>{_dateButton, _timeButton})
        button->setEnabled(!locked);
}

void CakeOrderDialog::resizeEvent(QResizeEvent* event)
{
    BakeryDialog::resizeEvent(event);
    applyWidth();
}

// Runs once at the end of construction and again on each resize, so every setting made for one
// width has to be undone for the other.
void CakeOrderDialog::applyWidth()
{
    // The body spans the dialog's width, less its scroll bar.
    _narrow = width() < kNarrowBelow;
    // Five quick buttons a line when wide, three on a phone.
    const int perLine = _narrow ? 3 : 5;
    // Each button is taken out of its old cell before it is placed again. The fourth one, index 3,
    // sits in row 0, column 3 when wide and in row 1, column 0 when narrow.
    for (int i = 0; i < _quick.size(); ++i) {
        _quickGrid->removeWidget(_quick.at(i));
        _quickGrid->addWidget(_quick.at(i), i / perLine, i % perLine);
    }
    for (QBoxLayout* row : _pairs)
        row->setDirection(_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    _phone->setPlaceholderText(_narrow ? QStringLiteral("Ex : 06 61 00 00 00") : QStringLiteral("06 61 00 00 00"));
    _servingsCaption->setText(_narrow ? QStringLiteral("Nombre de parts") : QStringLiteral("Parts"));
    if (_narrow)
        _servingsBlock->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        _servingsBlock->setFixedWidth(140);
    // setFixedWidth(140) sets both the minimum and the maximum, so going narrow has to lift the
    // maximum above and clear the minimum here; otherwise the block would keep at least 140.
    if (_narrow)
        _servingsBlock->setMinimumWidth(0);
}

// Same fields and order as the tapField() calls in buildBody(); a new text field belongs in both
// places.
QList<QLineEdit*> CakeOrderDialog::fields() const
{
    return {_name, _phone, _description, _servings, _inscription, _total, _deposit, _notes};
}
