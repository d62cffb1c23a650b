/*
 * Takes payments from customers against what they owe on account. Picking a customer reads the
 * account and its tickets again, works out the balance due and fills in the amount; submitting
 * checks the entry, charges the card terminal if needed and records the settlement in the local
 * database. Two pieces of state govern the controls: _isProcessing while a submission runs, and
 * _approved while a card approval waits to be recorded. refreshAccount() must follow any change to
 * them, since it is what enables and disables the widgets.
 */
#include "views/widgets/payment/credit_payment_dialog.h"

#include <atomic>
#include <cmath>
#include <initializer_list>

#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/credit_refunded_on_account.h"
#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/hardware/printer_service.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/figure_limits.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/widgets/payment_dialog.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/widgets/payment/unrecorded_card_approval.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/payment/tpe_wait_dialog.h"

int CreditCustomerModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows, and a customer has no children.
    return parent.isValid() ? 0 : int(_customers.size());
}

QVariant CreditCustomerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _customers.size())
        return {};
    const Customer& c = _customers.at(index.row());
    const bool selected = _selected && *_selected == c.id;
    switch (role) {
    case Qt::DisplayRole: {
        // The second line shows the ICE if there is one, otherwise the town if it is set,
        // otherwise "Particulier".
        const QString second = c.ice && !c.ice->isEmpty() ? QStringLiteral("ICE: ") + *c.ice : c.town ? *c.town : QStringLiteral("Particulier");
        return c.name + u'\n' + second;
    }
    case Qt::FontRole:
        if (selected) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        return selected ? QVariant(_accent) : QVariant();
    default:
        return {};
    }
}

void CreditCustomerModel::setSelected(std::optional<qint64> id, const QColor& accent)
{
    _selected = id;
    _accent = accent;
    // All rows are announced as changed, because both the row that loses the highlight and the one
    // that gains it must be repainted. An empty list has no first or last index to announce.
    if (!_customers.isEmpty())
        emit dataChanged(index(0), index(int(_customers.size()) - 1));
}

// The selected id is kept across the reset, so the chosen customer is highlighted again whenever a
// later search brings them back.
void CreditCustomerModel::setCustomers(const QList<Customer>& customers)
{
    beginResetModel();
    _customers = customers;
    endResetModel();
}

CreditPaymentDialog::CreditPaymentDialog(QWidget* parent)
    : PosDialogShell({ QStringLiteral("Règlements Comptes Clients (Créances)"), QString(), QStringLiteral("account_balance_wallet"), PaymentPalette::amber(),
                       920, 680, true },
                     parent)
{
    setObjectName(QStringLiteral("creditPaymentDialog"));
    // May be null. The currency symbol then falls back on a default, and submitPayment() does
    // nothing.
    _holders = RootHolders::of(parent);
    // The submit button sits in the body next to the amount, so the shell's own footer would only
    // be an empty strip.
    if (QWidget* shellFooter = findChild<QWidget*>(QStringLiteral("posDialogShellFooter")))
        shellFooter->hide();
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    auto* left = new QVBoxLayout();
    _search = new QLineEdit(body);
    _search->setObjectName(QStringLiteral("creditSearch"));
    _search->setPlaceholderText(QStringLiteral("Rechercher client ou ICE..."));
    _search->setMinimumHeight(44);
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) { loadCustomers(text.trimmed()); });
    left->addWidget(_search);
    _customerList = new QListView(body);
    _customerList->setObjectName(QStringLiteral("creditCustomers"));
    // The model is a member of the dialog; a Qt view does not take ownership of the model it is
    // given.
    _customerList->setModel(&_customers);
    _customerList->setSpacing(2);
    // Two lines a row, each row a finger's height, thin lines between the customers.
    _customerList->setStyleSheet(QStringLiteral("QListView::item { min-height: 48px; padding: 4px 6px; border-bottom: 1px solid %1; }")
                                     .arg(PaymentUi::css(AppTheme::borderOf(this))));
    connect(_customerList, &QListView::clicked, this, [this](const QModelIndex& index) { selectCustomerRow(index.row()); });
    left->addWidget(_customerList, 1);
    auto* leftHolder = new QWidget(body);
    leftHolder->setLayout(left);
    leftHolder->setMaximumWidth(310);
    row->addWidget(leftHolder, 35);

    auto* right = new QVBoxLayout();
    _empty = PaymentUi::label(QStringLiteral("Sélectionnez un client à gauche pour gérer ses créances"), body, 15, true);
    _empty->setAlignment(Qt::AlignCenter);
    right->addWidget(_empty, 1);
    _account = new QWidget(body);
    auto* account = new QVBoxLayout(_account);
    account->setContentsMargins(0, 0, 0, 0);
    auto* card = new QHBoxLayout();
    auto* who = new QVBoxLayout();
    _name = PaymentUi::label(QString(), _account, 17, true);
    _ids = PaymentUi::label(QString(), _account, 12);
    who->addWidget(_name);
    who->addWidget(_ids);
    card->addLayout(who, 1);
    auto* due = new QVBoxLayout();
    due->addWidget(PaymentUi::label(QStringLiteral("Solde Créance Dû"), _account, 12, true));
    _balanceLabel = PaymentUi::label(QString(), _account, 24, true);
    _balanceLabel->setObjectName(QStringLiteral("creditBalance"));
    _balanceLabel->setWordWrap(false);
    _balanceLabel->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(AppTheme::accentOrangeOf(nullptr))));
    due->addWidget(_balanceLabel);
    card->addLayout(due);
    account->addLayout(card);
    account->addWidget(PaymentUi::label(QStringLiteral("Tickets & Factures à terme :"), _account, 13, true));
    _salesModel = new QStandardItemModel(this);
    _salesList = new QListView(_account);
    _salesList->setObjectName(QStringLiteral("creditSales"));
    _salesList->setModel(_salesModel);
    account->addWidget(_salesList, 1);
    _noSales = PaymentUi::label(QString(), _account, 13);
    _noSales->setObjectName(QStringLiteral("creditNoSales"));
    _noSales->setAlignment(Qt::AlignCenter);
    account->addWidget(_noSales);
    auto* mode = new QHBoxLayout();
    mode->addWidget(PaymentUi::label(QStringLiteral("Mode :"), _account, 13, true));
    _cash = new QPushButton(QStringLiteral("Espèces"), _account);
    _cash->setObjectName(QStringLiteral("creditCash"));
    _card = new QPushButton(QStringLiteral("Carte / TPE"), _account);
    _card->setObjectName(QStringLiteral("creditCard"));
    connect(_cash, &QPushButton::clicked, this, [this] {
        _paymentMethod = PaymentMethodType::cash;
        refreshAccount();
    });
    connect(_card, &QPushButton::clicked, this, [this] {
        _paymentMethod = PaymentMethodType::card;
        refreshAccount();
    });
    mode->addWidget(_cash, 1);
    mode->addWidget(_card, 1);
    account->addLayout(mode);
    auto* pills = new QHBoxLayout();
    // The pill takes a function and not a number, because its value is read at the click: the
    // "Solder tout" pill needs the balance of the customer selected at that moment, while no
    // customer is selected yet when it is built.
    const auto pill = [&](const QString& label, const QString& name, std::function<double()> value) {
        auto* button = new QPushButton(label, _account);
        button->setObjectName(name);
        PaymentUi::styleButton(button, AppTheme::accentBlueOf(nullptr), false, 44);
        connect(button, &QPushButton::clicked, this, [this, value] {
            SoundService::instance().playClick();
            const double v = value();
            _amount->setText(v > 0 ? Rounding::fixedText(v, 2) : QStringLiteral("0.00"));
        });
        pills->addWidget(button, 1);
        _pills.append(button);
    };
    pill(QStringLiteral("Solder tout"), QStringLiteral("creditPayAll"), [this] { return _balanceDue; });
    const QString symbol = _holders ? _holders->settings().currencySymbol() : QStringLiteral("DH");
    for (int amount : { 100, 200, 500 })
        pill(QString::number(amount) + u' ' + symbol, QStringLiteral("creditPill%1").arg(amount), [amount] { return double(amount); });
    account->addLayout(pills);
    auto* submitRow = new QHBoxLayout();
    auto* amountColumn = new QVBoxLayout();
    amountColumn->addWidget(PaymentUi::label(QStringLiteral("Montant encaissé (") + symbol + u')', _account, 12, true));
    _amount = new QLineEdit(_account);
    _amount->setObjectName(QStringLiteral("creditAmount"));
    _amount->setMinimumHeight(52);
    QFont big = _amount->font();
    big.setPixelSize(22);
    big.setBold(true);
    _amount->setFont(big);
    amountColumn->addWidget(_amount);
    submitRow->addLayout(amountColumn, 1);
    _submit = new QPushButton(QStringLiteral("ENCAISSER"), _account);
    _submit->setObjectName(QStringLiteral("creditSubmit"));
    PaymentUi::styleButton(_submit, PaymentPalette::success(), true, 52);
    connect(_submit, &QPushButton::clicked, this, &CreditPaymentDialog::submitPayment);
    connect(_amount, &QLineEdit::returnPressed, this, &CreditPaymentDialog::submitPayment);
    submitRow->addWidget(_submit, 0, Qt::AlignBottom);
    account->addLayout(submitRow);
    right->addWidget(_account, 1);
    row->addLayout(right, 65);
    setBody(body);
    // Push buttons in a QDialog are auto-default, so Enter in a text field would also press one of
    // them. With this off, Enter in the search field triggers nothing, and Enter in the amount
    // submits once, through returnPressed.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    loadCustomers(QString());
    refreshAccount();
}

// Closing is ignored while a submission runs. If a terminal has approved a card and the settlement
// is not recorded yet, the user must confirm first, since money was taken that no settlement
// shows. A manual approval does not ask.
void CreditPaymentDialog::reject()
{
    if (_isProcessing)
        return;
    if (_approved && !_approved->isManual
        && !UnrecordedCardApproval::confirmClose(this, _holders, *_approved, _approvedAmount,
            { QStringLiteral("Transaction carte sans règlement"), QStringLiteral("aucun règlement n'est enregistré"),
                QStringLiteral("revenez au règlement pour l'enregistrer"), QStringLiteral("Retour au règlement"),
                QStringLiteral("Règlement client fermé après accord TPE sans enregistrement") }))
        return;
    PosDialogShell::reject();
}

// Returns at once, with the dialog open and modal to its window, or null if a due lock refuses it.
// The dialog deletes itself on closing, so a caller that keeps the pointer should guard it.
CreditPaymentDialog* CreditPaymentDialog::openFor(QWidget* context)
{
    // A settlement is a sale's kind for the lock after it.
    if (PaymentDialog::refuseWhileLockDue(context))
        return nullptr;
    auto* dialog = new CreditPaymentDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    return dialog;
}

double CreditPaymentDialog::openCredit(const SaleOrder& sale, double refundedOnAccount)
{
    // Paid off: a settlement puts what it takes on the ticket's tenders and leaves it "credit".
    const double open = SaleOrder::settlementOpenCreditOf(sale.totalTtc, sale.paymentMethod == PaymentMethodType::credit, sale.creditAmount,
        sale.tenderedAmount(), sale.amountPaid);
    // What was refunded on the account no longer has to be paid. An open credit of 300 with 80
    // refunded leaves 220, and with 350 refunded it leaves 0 and not a negative debt. A negative
    // refund counts as zero, so it cannot raise the debt.
    return std::max(0.0, open - std::max(0.0, refundedOnAccount));
}

// Gives the greater of the stored balance and the sum of the open tickets. With 200 invoiced and
// 150 local, a stored balance of 500 gives 500, while a stored balance of 300 gives 350.
double CreditPaymentDialog::balanceDue(const Customer& customer, const QList<SaleOrder>& sales)
{
    const QHash<QString, double> refunded = CreditRefundedOnAccount::byTicket(sales);
    double invoiced = 0;
    double local = 0;
    for (const SaleOrder& sale : sales) {
        if (sale.customerId != customer.id)
            continue;
        const double open = openCredit(sale, refunded.value(sale.id));
        // Written as a negated comparison so that a NaN is skipped too, instead of spoiling the
        // sums.
        if (!(open > Money::kTolerance))
            continue;
        if (sale.dolibarrInvoiceId.value_or(0) >= 1)
            invoiced += open;
        else
            local += open;
    }
    // The stored balance already carries the credit of the sales written at this till, so the
    // local tickets are not added on top of it (that would ask the customer for them twice).
    return std::max(customer.outstandingBalance, invoiced + local);
}

QString CreditPaymentDialog::newReference(const QString& stationCode)
{
    // A random salt alone repeats among settlements made in the same millisecond; a sequence
    // started at a random point never repeats within the process, and the station code and
    // the time keep other stations and later runs apart.
    static std::atomic<quint32> sequence{QRandomGenerator::system()->generate()};
    // Written as eight upper-case hexadecimal digits padded with zeros: a salt of 6699 ends the
    // reference with 00001A2B. The atomic increment gives each caller its own value even across
    // threads.
    const quint32 salt = sequence.fetch_add(1);
    return QStringLiteral("REG-") + stationCode + u'-' + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'-'
        + QStringLiteral("%1").arg(salt, 8, 16, QLatin1Char('0')).toUpper();
}

void CreditPaymentDialog::loadCustomers(const QString& search)
{
    try {
        // If the read throws, the list keeps the customers it had and the error is shown as a
        // notice.
        _customers.setCustomers(PosDatabase::instance().people().getCustomers(search));
    } catch (const std::exception& error) {
        PaymentNotice::show(this, QStringLiteral("Erreur: ") + QString::fromUtf8(error.what()), PaymentPalette::failure());
    }
}

void CreditPaymentDialog::selectCustomerRow(int row)
{
    if (row < 0 || row >= _customers.rowCount())
        return;
    Customer customer = _customers.at(row);
    QList<SaleOrder> own;
    // A held approval belongs to the customer it was taken for, so no other can be selected until
    // it is recorded. Picking the same customer again is allowed and simply reloads the account.
    if (_approved && _selectedCustomer && _selectedCustomer->id != customer.id)
        return;
    try {
        PosDatabase& db = PosDatabase::instance();
        // The row in the list dates from the last search, and its balance may have moved since. If
        // the customer is no longer found, the row's own data is used.
        if (const std::optional<Customer> fresh = db.people().getCustomerById(customer.id))
            customer = *fresh;
        _creditSales.clear();
        // The read also brings tickets of another customer of the same name; the settlement is
        // spread over this customer's own tickets only, so only those are asked for.
        for (const SaleOrder& sale : db.sales().getSalesByCustomer(customer.id, customer.name))
            if (sale.customerId == customer.id && sale.syncStatus != QLatin1String("cancelled"))
                own.append(sale);
        // Worked out over all of the customer's tickets, before the loop below keeps only those
        // that still have something open.
        _refundedOnAccount = CreditRefundedOnAccount::byTicket(own);
        for (const SaleOrder& sale : std::as_const(own))
            if (openCredit(sale, _refundedOnAccount.value(sale.id)) > Money::kTolerance)
                _creditSales.append(sale);
    } catch (const std::exception& error) {
        PaymentNotice::show(this, QStringLiteral("Erreur: ") + QString::fromUtf8(error.what()), PaymentPalette::failure());
        return;
    }
    if (!_selectedCustomer || _selectedCustomer->id != customer.id)
        _approved.reset();
    _selectedCustomer = customer;
    _customers.setSelected(customer.id, AppTheme::accentBlueOf(this));
    _balanceDue = balanceDue(customer, own);
    // The whole balance is proposed as the amount; a partial payment is made by typing over it or
    // using a pill.
    _amount->setText(_balanceDue > 0 ? Rounding::fixedText(_balanceDue, 2) : QStringLiteral("0.00"));
    refreshAccount();
}

// Brings the widgets in line with the members and changes none of those members, so it can be
// called as often as needed. Without a customer it stops after the buttons and the enabled states,
// as there is no account to show.
void CreditPaymentDialog::refreshAccount()
{
    _empty->setVisible(!_selectedCustomer);
    _account->setVisible(_selectedCustomer.has_value());
    PaymentUi::styleButton(_cash, PaymentPalette::success(), _paymentMethod == PaymentMethodType::cash, 46);
    PaymentUi::styleButton(_card, PaymentPalette::cardBlue(), _paymentMethod == PaymentMethodType::card, 46);
    _submit->setEnabled(!_isProcessing);
    // The card approved on the terminal is this customer's settlement of this amount.
    const bool open = !_isProcessing && !_approved;
    for (QWidget* control : std::initializer_list<QWidget*> { _cash, _card, _search, _customerList })
        control->setEnabled(open);
    for (QPushButton* pill : _pills)
        pill->setEnabled(open);
    // Read-only and not disabled, so the amount stays readable while it is locked.
    _amount->setReadOnly(!open);
    if (!_selectedCustomer)
        return;
    const Customer& c = *_selectedCustomer;
    _name->setText(c.name);
    _ids->setText(QStringLiteral("ICE: ") + c.ice.value_or(QStringLiteral("Non renseigné")) + QStringLiteral(" • Ville: ")
                  + (c.town && !c.town->isEmpty() ? *c.town : QStringLiteral("Non renseignée")));
    _balanceLabel->setText(PaymentUi::money(_balanceDue));
    _salesModel->clear();
    for (const SaleOrder& sale : _creditSales) {
        auto* item = new QStandardItem(sale.localRef + QStringLiteral(" (") + QString::number(sale.items.size()) + QStringLiteral(" articles)   ")
                                       + PaymentUi::money(openCredit(sale, _refundedOnAccount.value(sale.id))) + u'\n' + sale.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setEditable(false);
        _salesModel->appendRow(item);
    }
    _salesList->setVisible(!_creditSales.isEmpty());
    _noSales->setVisible(_creditSales.isEmpty());
    // A balance can be due with no open ticket in the list, when it comes from the stored balance
    // alone. The text then shows that amount, so that the empty list does not read as nothing
    // owed.
    _noSales->setText(_balanceDue > Money::kTolerance ? QStringLiteral("Encours factures ERP Dolibarr à régler : ") + PaymentUi::money(_balanceDue)
                                          : QStringLiteral("Aucun impayé enregistré pour ce client."));
}

// The order of the steps matters: every check comes before the card is charged, the charge comes
// before the record, and the drawer, the notice, the signal and the lock come only once the
// settlement is written.
void CreditPaymentDialog::submitPayment()
{
    if (!_selectedCustomer || _isProcessing || !_holders)
        return;
    // A decimal comma is accepted: "12,5" becomes 12.5. Text that is not a number converts to 0
    // and is refused by the check below.
    const double amount = Rounding::cents(_amount->text().trimmed().replace(u',', u'.').toDouble());
    // "inf" reads as a number: it would settle every ticket and put an endless sum in the drawer.
    if (!(amount > 0) || FigureLimits::amountRefusal(amount)) {
        PaymentNotice::show(this, QStringLiteral("Veuillez saisir un montant valide."), AppTheme::accentOrangeOf(nullptr));
        return;
    }
    // Money taken with no session open would be counted in no Z: the drawer would be over at the
    // next count, and a card payment missing from every card total.
    if (!_holders->shift().hasActiveShift()) {
        PaymentNotice::show(this, QStringLiteral("Veuillez ouvrir une session de caisse d'abord."), AppTheme::accentOrangeOf(nullptr));
        return;
    }
    // A held approval can only be recorded as a card payment of the amount charged. With 200
    // approved, submitting 150, or 200 in cash, is refused with a message.
    if (_approved && (_paymentMethod != PaymentMethodType::card || std::abs(_approvedAmount - amount) >= 0.01)) {
        PaymentNotice::show(this, UnrecordedCardApproval::mismatchText(_approvedAmount), PaymentPalette::failure());
        return;
    }
    // The dialog can be gone by the time the wait for the terminal returns. Members are touched
    // after it only once this pointer has been tested.
    QPointer<CreditPaymentDialog> self(this);
    QPointer<QWidget> root = parentWidget() ? parentWidget()->window() : nullptr;
    SettingsProvider& settings = _holders->settings();
    AuthProvider* auth = AuthProvider::of(this);
    const Customer customer = *_selectedCustomer;
    // Set before the wait, so that a second press or a close has no effect meanwhile. Each failure
    // path below has to clear it and refresh, or the dialog would stay locked.
    _isProcessing = true;
    refreshAccount();
    SoundService::instance().playClick();
    // The reference for cash and manual card payments; an approval that carries a code or a
    // reference of its own replaces it below.
    QString reference = newReference(settings.stationCode());
    if (_paymentMethod == PaymentMethodType::card) {
        const TpeMode mode = TpeService::instance().getTpeMode();
        // In manual mode no terminal is contacted, so the settlement is recorded directly and no
        // approval is held.
        if (mode != TpeMode::manual) {
            // An approval held is for this very amount (any other was refused above): it is not
            // charged again.
            std::optional<TpeTransactionResult> result = _approved ? _approved : TpeWaitDialog::await(this, mode, amount);
            if (!self)
                return;
            // Nothing has been recorded at this point, so a refused or abandoned transaction only
            // gives the controls back.
            if (!result || !result->approved) {
                _isProcessing = false;
                refreshAccount();
                return;
            }
            // Stored before the database write on purpose. If that write fails, the approval is
            // still held and the next submission records it without charging the card again.
            _approved = result;
            _approvedAmount = amount;
            const QString code = result->authorizationCode.value_or(QString()).trimmed();
            const QString ref = result->transactionReference.value_or(QString()).trimmed();
            // The authorization code is preferred and the transaction reference is the fallback:
            // with no code and a reference of 7781, the settlement is recorded as TPE-7781. With
            // neither, the generated reference stays.
            if (!code.isEmpty() || !ref.isEmpty())
                reference = QStringLiteral("TPE-") + (code.isEmpty() ? ref : code);
        }
    }
    try {
        // Recorded here first; the ERP gets it through the synchronisation queue under this reference.
        const std::optional<PosUser> cashier = auth ? auth->currentUser() : std::nullopt;
        // The ERP may have given an offline customer its own id since the account was opened:
        // booked under the old one, the money would lower no balance and reach no invoice.
        if (!PosDatabase::instance().people().getCustomerById(customer.id))
            throw std::runtime_error("Client introuvable (sa fiche a changé) : rouvrez son compte.");
        // With no user signed in, the settlement is recorded under the cart's cashier name and an
        // empty role.
        PosDatabase::instance().sales().settleCustomerCredit(customer.id, amount, _paymentMethod, reference, false, {},
            cashier ? cashier->name : _holders->cart().cashierName(), cashier ? cashier->role : QString());
    } catch (const std::exception& error) {
        // The approval is left in place here, so the card already charged can still be recorded,
        // and reject() asks before it is dropped.
        if (self) {
            _isProcessing = false;
            refreshAccount();
            PaymentNotice::show(this, QStringLiteral("Erreur: ") + QString::fromUtf8(error.what()), PaymentPalette::failure());
        }
        return;
    }
    // The approval is now covered by a recorded settlement, so closing no longer has to ask about
    // it.
    _approved.reset();
    _lastReference = reference;
    try {
        // The settlement is already written, so a failed reload is only logged. Shown as a payment
        // error, it would invite the cashier to take the money a second time.
        _holders->shift().loadActiveShift();
    } catch (const std::exception& error) {
        kWarning("CreditPaymentDialog") << "shift reload failed:" << error.what();
    }
    if (_paymentMethod == PaymentMethodType::cash && settings.cashDrawerEnabled() && settings.openDrawerOnCash())
        PrinterService::instance().openCashDrawer();
    SoundService::instance().playSuccess();
    // Shown over the main window because this dialog is about to close.
    if (root)
        PaymentNotice::show(root, QStringLiteral("Règlement de ") + PaymentUi::money(amount) + QStringLiteral(" enregistré avec succès pour ") + customer.name
                                      + QStringLiteral(" !"),
                            PaymentPalette::success(), QStringLiteral("check_circle"));
    // Emitted before accept(), so that receivers run while the dialog is still open.
    emit settled(reference, amount);
    // Read before the session is locked below, so that the lock screen can be given the name of
    // the user who took the payment.
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    // The unlock callback can run long after this dialog is deleted, so it captures its own
    // guarded pointer instead of the dialog.
    QPointer<RootHolders> holders = _holders;
    if (self)
        accept();
    if (settings.lockAfterSale() && auth) {
        // The session is locked even if the main window is gone or hidden; only the lock screen
        // needs a visible window to open over.
        auth->lock();
        if (root && root->isVisible())
            LockScreenDialog::show(root, user ? std::optional<QString>(user->name) : std::nullopt, [holders](const QString& name) {
                if (holders)
                    holders->cart().setCashierName(name);
            });
    }
    // Closing defers the deletion, so the dialog may still exist here.
    if (self)
        _isProcessing = false;
}
