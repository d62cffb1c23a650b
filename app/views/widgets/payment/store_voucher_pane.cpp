/*
 * Takes payment by store voucher: a code is typed or scanned, looked up through the model, and the
 * outcome shown. Input handlers write the code into the shared PaymentState, and refresh() derives
 * from it the error, the valid box and the complement still to pay. The scanner listener exists
 * only between showEvent() and hideEvent(), with the destructor as a last removal. A scan must
 * fill the state before it starts the lookup, which receives no code of its own.
 */
#include "views/widgets/payment/store_voucher_pane.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/hardware/barcode_scanner_service.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"
#include "utils/money.h"

// Creates all the boxes at once; refresh() hides those that do not apply to the current voucher.
StoreVoucherPane::StoreVoucherPane(PaymentModel& model, QWidget* parent)
    : PaymentPane(model, QStringLiteral("storeVoucherPane"), parent)
{
    _content->addWidget(PaymentUi::label(QStringLiteral("Encaissement par Bon d'Avoir Magasin"), _card, 15, true));
    _content->addWidget(PaymentUi::label(QStringLiteral("Scanner ou saisir le code Bon d'Avoir (ex: AVO-XXXXXXXX)"), _card, 13));
    auto* row = new QHBoxLayout();
    _code = textField(QStringLiteral("voucherCodeField"), QStringLiteral("AVO-XXXXXXXX"), [this](const QString& t) { _model.state().voucherCode = t; },
                      QStringLiteral("Code Bon d'Avoir (AVO-...)"));
    connect(_code, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Codes are upper case: capitalise what is typed without moving the cursor.
        if (t != t.toUpper()) {
            const int cursor = _code->cursorPosition();
            // setText() puts the cursor at the end, hence the saved position: typing x after the A
            // of AVO gives AxVO, then AXVO with the cursor still behind the X. It does not emit
            // textEdited, so this handler is not entered again.
            _code->setText(t.toUpper());
            _code->setCursorPosition(cursor);
            // The state needs the same upper-case text as the field, or the next refresh() would
            // see a difference and write the stored text back.
            _model.state().voucherCode = t.toUpper();
        }
    });
    connect(_code, &QLineEdit::returnPressed, this, [this] { _model.lookupStoreVoucher(); });
    // The voucher's barcode is scanned into the field: the scanner lets the burst reach it and
    // hands the code to this pane (see showEvent) rather than keeping it out as typing.
    _code->setProperty("searchField", true);
    row->addWidget(_code, 1);
    _check = new QPushButton(QStringLiteral("Vérifier"), _card);
    _check->setObjectName(QStringLiteral("voucherCheckButton"));
    PaymentUi::styleButton(_check, PaymentPalette::success(), true, 46);
    connect(_check, &QPushButton::clicked, this, [this] { _model.lookupStoreVoucher(); });
    row->addWidget(_check);
    _content->addLayout(row);
    _error = PaymentUi::label(QString(), _card, 13, true);
    _error->setObjectName(QStringLiteral("voucherError"));
    _error->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(PaymentPalette::failure())));
    _content->addWidget(_error);
    _valid = new QFrame(_card);
    _valid->setObjectName(QStringLiteral("voucherValidBox"));
    PaymentUi::styleBox(_valid, PaymentPalette::success());
    auto* v = new QVBoxLayout(_valid);
    _validTitle = PaymentUi::label(QString(), _valid, 14, true);
    _validTitle->setObjectName(QStringLiteral("voucherValidTitle"));
    v->addWidget(_validTitle);
    _validDetails = PaymentUi::label(QString(), _valid, 12);
    _validDetails->setObjectName(QStringLiteral("voucherValidDetails"));
    v->addWidget(_validDetails);
    _content->addWidget(_valid);
    _complement = new QFrame(_card);
    _complement->setObjectName(QStringLiteral("voucherComplementBox"));
    PaymentUi::styleBox(_complement, PaymentPalette::amber());
    auto* c = new QVBoxLayout(_complement);
    auto* line = new QHBoxLayout();
    line->addWidget(PaymentUi::label(QStringLiteral("Complément à régler :"), _complement, 13, true), 1);
    _complementAmount = PaymentUi::label(QString(), _complement, 16, true);
    _complementAmount->setWordWrap(false);
    line->addWidget(_complementAmount);
    c->addLayout(line);
    auto* toggles = new QHBoxLayout();
    _topUpCash = new QPushButton(QStringLiteral("Complément Espèces"), _complement);
    _topUpCash->setObjectName(QStringLiteral("voucherTopUpCash"));
    _topUpCard = new QPushButton(QStringLiteral("Complément Carte / TPE"), _complement);
    _topUpCard->setObjectName(QStringLiteral("voucherTopUpCard"));
    connect(_topUpCash, &QPushButton::clicked, this, [this] {
        _model.playClick();
        // The toggles record only how the complement is paid; its amount is worked out in
        // refresh().
        _model.state().update([](PaymentState& s) { s.voucherTopUpByCard = false; });
    });
    connect(_topUpCard, &QPushButton::clicked, this, [this] {
        _model.playClick();
        _model.state().update([](PaymentState& s) { s.voucherTopUpByCard = true; });
    });
    toggles->addWidget(_topUpCash, 1);
    toggles->addWidget(_topUpCard, 1);
    c->addLayout(toggles);
    _content->addWidget(_complement);
}

StoreVoucherPane::~StoreVoucherPane()
{
    // Needed when the pane is destroyed while visible: once this destructor has run, the
    // hideEvent() override can no longer be reached by the base classes.
    BarcodeScannerService::instance().removeListenerCallback(this);
}

void StoreVoucherPane::showEvent(QShowEvent* event)
{
    PaymentPane::showEvent(event);
    // While the voucher tender is chosen a scan is the customer's voucher, looked up as Enter
    // would: the scanner keeps the Enter that ends it, and the code never reaches the ticket.
    const QPointer<StoreVoucherPane> self(this);
    BarcodeScannerService::instance().addListenerCallback(this, [self](const QString& scanned) {
        // The pointer is null once the pane is gone, so a late scan is dropped.
        if (!self)
            return;
        const QString code = scanned.trimmed().toUpper();
        // Setting the text from code does not emit textEdited, so the state is filled by hand on
        // the next line.
        self->_code->setText(code);
        self->_model.state().voucherCode = code;
        self->_model.lookupStoreVoucher();
    });
}

// Ends the listening begun in showEvent(), so that a hidden pane does not take scans as vouchers.
void StoreVoucherPane::hideEvent(QHideEvent* event)
{
    BarcodeScannerService::instance().removeListenerCallback(this);
    PaymentPane::hideEvent(event);
}

// Redraws the pane in two stages: the code, button and error first, then the amounts, which are
// computed only for a redeemable voucher.
void StoreVoucherPane::refresh(double total, double change)
{
    PaymentPane::refresh(total, change);
    const PaymentState& s = _model.state();
    // Rewriting an equal text would move the cursor while the user types.
    if (_code->text() != s.voucherCode)
        _code->setText(s.voucherCode);
    // Disabled during a lookup, so the button cannot start a second one meanwhile.
    _check->setEnabled(!s.isCheckingVoucher);
    _check->setText(s.isCheckingVoucher ? QStringLiteral("…") : QStringLiteral("Vérifier"));
    _error->setVisible(s.voucherError.has_value());
    _error->setText(s.voucherError.value_or(QString()));
    const bool valid = s.validatedVoucher && s.validatedVoucher->isRedeemable();
    _valid->setVisible(valid);
    // Hidden before the early return below, so the complement of an earlier voucher does not stay
    // on screen once the voucher is no longer valid.
    _complement->setVisible(false);
    PaymentUi::styleBox(_card, valid ? PaymentPalette::success() : PaymentPalette::methodColour(PaymentMethodType::check).lighter(170));
    if (!valid)
        return;
    const StoreVoucher& voucher = *s.validatedVoucher;
    // The voucher covers at most the total. A balance of 30 on a total of 50 applies 30 and leaves
    // a complement of 20; a balance of 80 applies 50 and leaves 30 on the voucher.
    const double applied = std::min(voucher.remaining_amount, total);
    // The upper bound is itself kept at zero or more because std::clamp requires low <= high; a
    // total of -5 would otherwise break that rule.
    const double complement = std::clamp(total - applied, 0.0, std::max(0.0, total));
    const double leftover = std::clamp(voucher.remaining_amount - applied, 0.0, std::max(0.0, voucher.remaining_amount));
    _validTitle->setText(QStringLiteral("Bon valide : ") + voucher.code + QStringLiteral("    Solde : ") + PaymentUi::money(voucher.remaining_amount));
    QStringList details;
    // The name is optional: it is tested for presence before being read, and a blank one adds no
    // entry.
    if (voucher.customer_name && !voucher.customer_name->trimmed().isEmpty())
        details << QStringLiteral("Client : ") + *voucher.customer_name;
    if (voucher.expires_at.isValid())
        details << QStringLiteral("Valable jusqu'au ") + voucher.expires_at.toString(QStringLiteral("dd/MM/yyyy"));
    details << QStringLiteral("Montant appliqué : ") + PaymentUi::money(applied);
    if (leftover > Money::kTolerance)
        details << QStringLiteral("Reliquat conservé sur bon : ") + PaymentUi::money(leftover);
    _validDetails->setText(details.join(QStringLiteral(" • ")));
    // A difference within the tolerance counts as fully covered, so rounding residue does not ask
    // for another payment.
    _complement->setVisible(complement > Money::kTolerance);
    _complementAmount->setText(PaymentUi::money(complement));
    // Both buttons follow the same flag, so exactly one of them is highlighted.
    PaymentUi::styleButton(_topUpCash, PaymentPalette::success(), !s.voucherTopUpByCard, 44);
    PaymentUi::styleButton(_topUpCard, PaymentPalette::cardBlue(), s.voucherTopUpByCard, 44);
}
