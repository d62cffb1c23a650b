/*
 * Builds the split-payment editor and redraws it from the PaymentState held by the model. Clicks,
 * voucher typing and scans write into that state, and refresh() reads it back to choose the
 * visible legs, their texts and colours, and the status line. The two-leg modes share three fixed
 * cards, while the multi mode places cards in a grid according to the chosen methods. The voucher
 * row switches the scanner listener on and off as it shows and hides, so its visibility also
 * decides where a scan goes.
 */
#include "views/widgets/payment/split_pane.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/barcode_scanner_service.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "views/widgets/payment/payment_numpad.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"
#include "utils/money.h"

namespace {

// Order of the chips, and the list from which the multi-mode legs are created. A method that can
// enter multiSplitMethods needs an entry here: refresh() looks its card up in _multiLegs, and a
// missing key would give a Leg of null pointers.
const PaymentMethodType kChipOrder[] = { PaymentMethodType::cash, PaymentMethodType::card, PaymentMethodType::mealVoucher,
                                         PaymentMethodType::check, PaymentMethodType::transfer, PaymentMethodType::mobilePay,
                                         PaymentMethodType::voucher, PaymentMethodType::credit };

// Accent colour of a leg or chip. twoLeg matters for credit alone: amber in the two-leg modes, the
// theme's orange in multi mode. Cash and voucher share the same green.
QColor legColour(const QWidget* context, PaymentMethodType method, bool twoLeg)
{
    switch (method) {
    case PaymentMethodType::cash:
    case PaymentMethodType::voucher:
        return AppTheme::primaryGreenOf(context);
    case PaymentMethodType::card:
        return AppTheme::accentBlueOf(context);
    case PaymentMethodType::credit:
        return twoLeg ? PaymentPalette::amber() : AppTheme::accentOrangeOf(context);
    default:
        return PaymentPalette::methodColour(method);
    }
}

// Picks the leg the numpad treats as home. cardCredit has no cash leg, so its card leg is used;
// multi takes the first chosen method, so a list of card then voucher gives the card target, and
// an empty list falls back to cash.
NumericInputTarget homeTarget(const PaymentState& s)
{
    if (s.splitMode == SplitPaymentMode::cardCredit)
        return NumericInputTarget::splitCard;
    if (s.splitMode == SplitPaymentMode::multi)
        return s.multiSplitMethods.isEmpty() ? NumericInputTarget::splitCash : splitTargetFor(s.multiSplitMethods.first());
    return NumericInputTarget::splitCash;
}

} // namespace

// Creates the widgets of both layouts once; refresh() later decides what is visible and fills in
// the texts. The embedded flag only affects the numpad's option and whether the numpad or an empty
// stretch takes the spare height.
SplitPane::SplitPane(PaymentModel& model, bool embedded, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(QStringLiteral("splitPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* modes = new QGridLayout();
    modes->setSpacing(6);
    // Keep this in the numeric order of the enum: refresh() highlights button i when
    // int(splitMode) equals i.
    const SplitPaymentMode all[] = { SplitPaymentMode::cashCard, SplitPaymentMode::cashCredit, SplitPaymentMode::cardCredit, SplitPaymentMode::multi };
    for (int i = 0; i < 4; ++i) {
        const SplitPaymentMode mode = all[i];
        auto* button = new QPushButton(splitPaymentModeLabel(mode), this);
        button->setObjectName(QStringLiteral("splitMode_%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, mode] {
            _model.playClick();
            // Read at the click rather than captured when the button is built, so the split uses
            // the total of that moment.
            const double total = _model.totalToCollect();
            _model.state().update([&](PaymentState& s) { s.switchSplitMode(mode, total); });
        });
        modes->addWidget(button, 0, i);
        _modes.append(button);
    }
    column->addLayout(modes);

    _creditWarning = new QFrame(this);
    _creditWarning->setObjectName(QStringLiteral("splitCreditWarning"));
    PaymentUi::styleBox(_creditWarning, PaymentPalette::amber());
    auto* warning = new QHBoxLayout(_creditWarning);
    warning->addWidget(PaymentUi::label(QStringLiteral("Compte client requis pour la part crédit."), _creditWarning, 13, true), 1);
    auto* choose = new QPushButton(QStringLiteral("Choisir Client"), _creditWarning);
    choose->setObjectName(QStringLiteral("splitChooseCustomer"));
    connect(choose, &QPushButton::clicked, this, [this] { _model.openCustomerPicker(); });
    warning->addWidget(choose);
    column->addWidget(_creditWarning);

    // Builds one leg card and returns its pointers. The widgets belong to owner through Qt
    // parenting, so storing the Leg in a hash copies pointers only. The prefix keeps object names
    // distinct, since cash, card and credit each have a card in both layouts.
    const auto makeLeg = [this](QWidget* owner, PaymentMethodType method, const QString& prefix, bool plus) {
        Leg leg;
        leg.card = new QFrame(owner);
        leg.card->setObjectName(prefix + QStringLiteral("Card_") + enumName(method));
        auto* l = new QVBoxLayout(leg.card);
        l->setContentsMargins(8, 6, 8, 6);
        auto* head = new QHBoxLayout();
        leg.title = PaymentUi::label(QString(), leg.card, 12, true);
        head->addWidget(leg.title, 1);
        if (plus) {
            leg.plus = new QPushButton(QStringLiteral("+Solde"), leg.card);
            leg.plus->setObjectName(QStringLiteral("splitPlus_") + enumName(method));
            leg.plus->setFlat(true);
            connect(leg.plus, &QPushButton::clicked, this, [this, method] {
                _model.playClick();
                const double total = _model.totalToCollect();
                _model.state().update([&](PaymentState& s) { s.addRemainingToLeg(method, total); });
            });
            head->addWidget(leg.plus);
        }
        l->addLayout(head);
        leg.field = PaymentUi::amountField(leg.card, prefix + QStringLiteral("Field_") + enumName(method));
        // eventFilter() recognises a leg field by this property and reads the method from it;
        // without it a press on the field would not move the numpad.
        leg.field->setProperty("method", int(method));
        leg.field->installEventFilter(this);
        l->addWidget(leg.field);
        return leg;
    };

    _twoLegs = new QWidget(this);
    auto* pair = new QHBoxLayout(_twoLegs);
    pair->setContentsMargins(0, 0, 0, 0);
    // All three cards exist from the start, and refresh() hides the one the current mode lacks.
    for (PaymentMethodType method : { PaymentMethodType::cash, PaymentMethodType::card, PaymentMethodType::credit }) {
        Leg leg = makeLeg(_twoLegs, method, QStringLiteral("splitLeg"), false);
        pair->addWidget(leg.card, 1);
        _pairLegs.insert(method, leg);
    }
    column->addWidget(_twoLegs);

    _multi = new QWidget(this);
    auto* multi = new QVBoxLayout(_multi);
    multi->setContentsMargins(0, 0, 0, 0);
    auto* chips = new QGridLayout();
    chips->setSpacing(6);
    int i = 0;
    for (PaymentMethodType method : kChipOrder) {
        auto* chip = new QPushButton(paymentMethodLabel(method), _multi);
        chip->setObjectName(QStringLiteral("splitChip_") + enumName(method));
        connect(chip, &QPushButton::clicked, this, [this, method] {
            _model.playClick();
            const double total = _model.totalToCollect();
            _model.state().update([&](PaymentState& s) { s.toggleMultiMethod(method, total); });
        });
        // Four chips to a row: the fifth (i = 4) lands in row 1, column 0.
        chips->addWidget(chip, i / 4, i % 4);
        _chips.insert(method, chip);
        ++i;
    }
    multi->addLayout(chips);
    _multiGrid = new QGridLayout();
    _multiGrid->setSpacing(8);
    for (PaymentMethodType method : kChipOrder) {
        Leg leg = makeLeg(_multi, method, QStringLiteral("multiLeg"), true);
        // The card is not in the grid yet. It stays hidden until refresh() places it, otherwise it
        // would appear unplaced in the corner of _multi.
        leg.card->hide();
        _multiLegs.insert(method, leg);
    }
    multi->addLayout(_multiGrid);
    _voucherRow = new QWidget(_multi);
    auto* vr = new QVBoxLayout(_voucherRow);
    vr->setContentsMargins(0, 0, 0, 0);
    auto* vline = new QHBoxLayout();
    _voucherCode = new QLineEdit(_voucherRow);
    _voucherCode->setObjectName(QStringLiteral("splitVoucherCodeField"));
    _voucherCode->setPlaceholderText(QStringLiteral("Code Bon d'Avoir (AVO-XXXXXXXX)"));
    _voucherCode->setMinimumHeight(44);
    connect(_voucherCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The state keeps the upper-case form, and refresh() copies it back when the field
        // differs: typing avo-1 stores AVO-1. textEdited fires for user edits only, so that copy
        // does not come back through this handler.
        _model.state().update([&](PaymentState& s) { s.voucherCode = text.toUpper(); });
    });
    connect(_voucherCode, &QLineEdit::returnPressed, this, [this] { _model.lookupStoreVoucher(); });
    // The voucher's barcode is scanned here as in the voucher pane: the burst reaches the field
    // and, while the row shows, the code comes to it (see eventFilter) rather than being kept
    // out as typing or handed to the sales screen underneath.
    _voucherCode->setProperty("searchField", true);
    // The row is watched rather than the whole pane because it is visible only in multi mode with
    // the voucher method chosen, which is when a scan should be taken as a voucher.
    _voucherRow->installEventFilter(this);
    vline->addWidget(_voucherCode, 1);
    _voucherCheck = new QPushButton(QStringLiteral("Vérifier"), _voucherRow);
    _voucherCheck->setObjectName(QStringLiteral("splitVoucherCheck"));
    connect(_voucherCheck, &QPushButton::clicked, this, [this] { _model.lookupStoreVoucher(); });
    vline->addWidget(_voucherCheck);
    vr->addLayout(vline);
    _voucherLine = PaymentUi::label(QString(), _voucherRow, 12, true);
    _voucherLine->setObjectName(QStringLiteral("splitVoucherLine"));
    vr->addWidget(_voucherLine);
    multi->addWidget(_voucherRow);
    column->addWidget(_multi);

    _status = PaymentUi::label(QString(), this, 13, true);
    _status->setObjectName(QStringLiteral("splitStatus"));
    _status->setTextFormat(Qt::RichText);
    column->addWidget(_status);

    // The home target is passed as a function so that it follows later changes of mode and of the
    // chosen methods.
    _numpad = new PaymentNumpad(model, [this] { return homeTarget(_model.state()); }, !embedded, this);
    column->addWidget(_numpad, embedded ? 0 : 1);
    if (embedded)
        column->addStretch();
}

SplitPane::~SplitPane()
{
    // The row is the key of the registration and is still alive here, since child widgets are
    // deleted later, in the base destructor. This covers a pane destroyed while the row is
    // showing.
    BarcodeScannerService::instance().removeListenerCallback(_voucherRow);
}

// Serves two kinds of watched object: the voucher row, for its show and hide events, and the leg
// fields, for mouse presses.
bool SplitPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _voucherRow && event->type() == QEvent::Show) {
        // A scan is the customer's voucher, looked up as Enter in the field would.
        const QPointer<SplitPane> self(this);
        // The callback holds a QPointer, which turns null once the pane is destroyed, so a late
        // call returns without touching it.
        BarcodeScannerService::instance().addListenerCallback(_voucherRow, [self](const QString& scanned) {
            if (!self)
                return;
            const QString code = scanned.trimmed().toUpper();
            // setText() does not emit textEdited, so the handler of the field will not store the
            // code; the state is written separately, before the lookup, which takes no code as
            // argument.
            self->_voucherCode->setText(code);
            self->_model.state().update([&](PaymentState& s) { s.voucherCode = code; });
            self->_model.lookupStoreVoucher();
        });
    } else if (watched == _voucherRow && event->type() == QEvent::Hide) {
        BarcodeScannerService::instance().removeListenerCallback(_voucherRow);
    }
    // A press on a leg field makes that leg the numpad's target. The event is not consumed, so the
    // field still receives the press.
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant method = watched->property("method");
        if (method.isValid()) {
            _model.playClick();
            const NumericInputTarget target = splitTargetFor(PaymentMethodType(method.toInt()));
            _model.state().update([&](PaymentState& s) { s.focusNumericTarget(target); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Brings every widget in line with the state and may be called repeatedly: texts are replaced only
// when they differ, and the grid is rebuilt only when the methods change. The second argument is
// not used here.
void SplitPane::refresh(double total, double)
{
    const PaymentState& s = _model.state();
    const QString symbol = _model.settings().currencySymbol();
    for (int i = 0; i < _modes.size(); ++i)
        PaymentUi::styleButton(_modes.at(i), PaymentPalette::indigo(), int(s.splitMode) == i, 44);
    const bool multi = s.splitMode == SplitPaymentMode::multi;
    const Customer customer = _model.cart().selectedCustomer();
    const bool walkIn = _model.settings().isCustomerPassager(customer.id, customer.name);
    // In the two-leg modes credit counts as soon as the mode is chosen, even with an amount of
    // zero. In multi mode the credit leg must also hold more than the tolerance. The warning then
    // appears only while the customer is the walk-in one.
    const bool creditPart = s.splitMode == SplitPaymentMode::cashCredit || s.splitMode == SplitPaymentMode::cardCredit
        || (multi && s.multiSplitMethods.contains(PaymentMethodType::credit) && s.readSplitAmount(PaymentMethodType::credit) > Money::kTolerance);
    _creditWarning->setVisible(creditPart && walkIn);

    _twoLegs->setVisible(!multi);
    _multi->setVisible(multi);
    const auto paint = [&](Leg& leg, PaymentMethodType method, bool twoLeg) {
        const QString text = const_cast<PaymentState&>(s).legText(method);
        // Setting an equal text would still move the cursor to the end, so unchanged fields are
        // left alone.
        if (leg.field->text() != text)
            leg.field->setText(text);
        const bool active = s.numericTarget == splitTargetFor(method);
        PaymentUi::styleAmountField(leg.field, legColour(this, method, twoLeg), active);
    };
    if (!multi) {
        // Each two-leg mode is defined by the tender it lacks: cashCredit makes hasCard false and
        // leaves cash and credit visible.
        const bool hasCash = s.splitMode != SplitPaymentMode::cardCredit;
        const bool hasCard = s.splitMode != SplitPaymentMode::cashCredit;
        const bool hasCredit = s.splitMode != SplitPaymentMode::cashCard;
        _pairLegs[PaymentMethodType::cash].card->setVisible(hasCash);
        _pairLegs[PaymentMethodType::card].card->setVisible(hasCard);
        _pairLegs[PaymentMethodType::credit].card->setVisible(hasCredit);
        _pairLegs[PaymentMethodType::cash].title->setText(QStringLiteral("Espèces (") + symbol + u')');
        _pairLegs[PaymentMethodType::card].title->setText(QStringLiteral("Carte / TPE (") + symbol + u')');
        _pairLegs[PaymentMethodType::credit].title->setText(QStringLiteral("Crédit Client (") + symbol + u')');
        for (auto it = _pairLegs.begin(); it != _pairLegs.end(); ++it)
            paint(it.value(), it.key(), true);
    } else {
        for (auto it = _chips.cbegin(); it != _chips.cend(); ++it)
            PaymentUi::styleButton(it.value(), legColour(this, it.key(), false), s.multiSplitMethods.contains(it.key()), 40);
        // The comparison covers order as well as content, so the same methods in another order
        // also rebuild the grid. Skipping it otherwise avoids hiding and showing the cards on
        // every refresh.
        if (_laidOut != s.multiSplitMethods) {
            for (auto it = _multiLegs.begin(); it != _multiLegs.end(); ++it) {
                // removeWidget() only takes the card out of the layout; it keeps its parent and
                // can be placed again below.
                _multiGrid->removeWidget(it.value().card);
                it.value().card->hide();
            }
            for (int i = 0; i < s.multiSplitMethods.size(); ++i) {
                Leg& leg = _multiLegs[s.multiSplitMethods.at(i)];
                // Two cards to a row, in the order of the list: the third method (i = 2) starts
                // row 1.
                _multiGrid->addWidget(leg.card, i / 2, i % 2);
                leg.card->show();
            }
            _laidOut = s.multiSplitMethods;
        }
        // Spreading more than the total gives zero, not a negative rest. With a total of 50, 30
        // spread leaves 20 and shows the +Solde buttons; 60 spread gives 0 and hides them.
        const double remaining = std::clamp(total - s.splitDistributed(), 0.0, 9999999.0);
        for (PaymentMethodType method : s.multiSplitMethods) {
            Leg& leg = _multiLegs[method];
            leg.title->setText(paymentMethodLabel(method));
            leg.plus->setVisible(remaining > Money::kTolerance);
            paint(leg, method, false);
        }
        // This also drives the scanner: the resulting show or hide event reaches eventFilter(),
        // which adds or removes the listener.
        _voucherRow->setVisible(s.multiSplitMethods.contains(PaymentMethodType::voucher));
        if (_voucherCode->text() != s.voucherCode)
            _voucherCode->setText(s.voucherCode);
        _voucherCheck->setEnabled(!s.isCheckingVoucher);
        // A redeemable voucher takes precedence over an error text. With neither, the line is
        // emptied, so no earlier message lingers.
        if (s.validatedVoucher && s.validatedVoucher->isRedeemable()) {
            _voucherLine->setText(QStringLiteral("Bon ") + s.validatedVoucher->code + QStringLiteral(" valide · Solde ")
                                  + PaymentUi::money(s.validatedVoucher->remaining_amount));
            _voucherLine->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(PaymentPalette::success())));
        } else {
            _voucherLine->setText(s.voucherError.value_or(QString()));
            _voucherLine->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(PaymentPalette::failure())));
        }
    }

    const double distributed = s.splitDistributed();
    const double remaining = std::clamp(total - distributed, 0.0, 9999999.0);
    // Kept signed, unlike remaining: for a total of 50, 45 spread gives -5 and 55 gives 5. The
    // first shows the rest to pay in the failure colour, the second adds +5 to the line in the
    // success colour.
    const double excess = distributed - total;
    const bool balanced = std::abs(distributed - total) < 0.01;
    QString text = remaining > Money::kTolerance
        ? QStringLiteral("Reste à payer : ") + PaymentUi::money(remaining) + QStringLiteral(" (Réparti : ") + PaymentUi::money(distributed) + u')'
        : QStringLiteral("Total réparti : ") + PaymentUi::money(distributed) + QStringLiteral(" / ") + PaymentUi::money(total);
    // Escaped before the span is appended, because the label renders rich text; escaping
    // afterwards would show the tag itself as text.
    text = text.toHtmlEscaped();
    if (excess > Money::kTolerance)
        text += QStringLiteral(" <span style=\"color:%1\">+%2</span>").arg(PaymentPalette::success().name(), PaymentUi::money(excess).toHtmlEscaped());
    // Spreading too much counts as good, as does a gap below 0.01 either way: 49.995 against 50 is
    // balanced.
    const bool good = balanced || excess > 0;
    _status->setText(text);
    _status->setProperty("good", good);
    _status->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(good ? PaymentPalette::success() : PaymentPalette::failure())));
    _numpad->refresh();
}
