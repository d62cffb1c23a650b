/*
 * Lets the cashier enter the cash received by quick button or numpad, and shows the change. Clicks
 * only alter the shared payment state; refresh() then brings the buttons, the field, the change
 * box and the numpad in line with it. The quick amounts are recomputed from the total on each
 * refresh(), and the buttons refer to them by position.
 */
#include "views/widgets/payment/cash_pane.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/auth/left_to_right_text.h"
#include "views/widgets/payment/payment_numpad.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"
#include "utils/money.h"

// The model is kept by reference and must outlive the pane.
CashPane::CashPane(PaymentModel& model, bool embedded, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(QStringLiteral("cashPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* tenders = new QHBoxLayout();
    tenders->setSpacing(8);
    // The four buttons are made once and reused; refresh() gives them their texts and hides those
    // without an amount.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("quickTender_%1").arg(i));
        button->setMinimumHeight(54);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The button holds a position, not an amount, so it follows the latest total. Before
            // the first refresh() the list is empty and a click does nothing.
            if (i >= _amounts.size())
                return;
            _model.playClick();
            const double amount = _amounts.at(i);
            _model.state().update([&](PaymentState& s) { s.quickCash(amount); });
        });
        _tenders.append(button);
        tenders->addWidget(button, 1);
    }
    column->addLayout(tenders);

    auto* amounts = new QHBoxLayout();
    amounts->setSpacing(12);
    auto* left = new QVBoxLayout();
    left->addWidget(PaymentUi::label(QStringLiteral("Montant reçu en espèces"), this, 13, true));
    _received = PaymentUi::amountField(this, QStringLiteral("cashReceivedField"));
    _received->installEventFilter(this);
    left->addWidget(_received);
    amounts->addLayout(left, 1);
    auto* right = new QVBoxLayout();
    right->addWidget(PaymentUi::label(QStringLiteral("Monnaie à rendre"), this, 13, true));
    _change = new QLabel(this);
    _change->setObjectName(QStringLiteral("changeBox"));
    _change->setMinimumHeight(54);
    _change->setAlignment(Qt::AlignCenter);
    right->addWidget(_change);
    amounts->addLayout(right, 1);
    column->addLayout(amounts);

    // This numpad's target is fixed to the cash received, whichever field the state has in focus.
    _numpad = new PaymentNumpad(model, [] { return NumericInputTarget::cashReceived; }, !embedded, this);
    // Embedded, the numpad gets no stretch and the spacer below takes the spare height; otherwise
    // the numpad grows into it.
    column->addWidget(_numpad, embedded ? 0 : 1);
    if (embedded)
        column->addStretch();
}

bool CashPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _received && event->type() == QEvent::MouseButtonPress) {
        _model.playClick();
        // A press on the field makes it the numeric target. The event is then passed on, so the
        // line edit still handles the press itself.
        _model.state().update([](PaymentState& s) { s.focusNumericTarget(NumericInputTarget::cashReceived); });
    }
    return QWidget::eventFilter(watched, event);
}

void CashPane::refresh(double total, double change)
{
    PaymentState& s = _model.state();
    _amounts = PaymentState::computeSmartTenders(total);
    const QString symbol = _model.settings().currencySymbol();
    for (int i = 0; i < _tenders.size(); ++i) {
        QPushButton* button = _tenders.at(i);
        button->setVisible(i < _amounts.size());
        if (i >= _amounts.size())
            continue;
        const double amount = _amounts.at(i);
        // The first amount is presented as the exact one, so computeSmartTenders() must keep it in
        // first place.
        const bool exact = i == 0;
        // Compared within a tolerance, as doubles that stand for the same amount may differ
        // slightly.
        const bool selected = std::abs(s.cashReceived - amount) < Money::kTolerance;
        // Left to right under Arabic too, or the symbol would come first ("DH 5500").
        const QString amountText = PaymentState::formatCompactAmount(amount) + u' ' + symbol;
        const QString text = isRightToLeft() ? leftToRightText(amountText) : amountText;
        button->setText(exact ? QStringLiteral("Exact\n") + text : text);
        const QColor colour = exact ? PaymentPalette::success() : AppTheme::accentBlueOf(this);
        QColor tint = colour;
        // The zero is never seen: a button neither selected nor exact takes the card colour as
        // background below. An exact button goes from 0.07 to 0.18 when selected.
        tint.setAlphaF(selected ? 0.18 : (exact ? 0.07 : 0.0));
        button->setProperty("selected", selected);
        // Each arg() fills the lowest markers left, so the calls must stay in this order:
        // background and text, then border width, then border colour.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px; font-weight: 800; font-size: 15px; }")
                                  .arg(selected || exact ? PaymentUi::css(tint) : PaymentUi::css(AppTheme::cardOf(this)),
                                       PaymentUi::css(exact ? colour : AppTheme::textOf(this)))
                                  .arg(selected ? 2 : 1)
                                  .arg(PaymentUi::css(selected || exact ? colour : AppTheme::borderOf(this))));
    }
    // Written only when different, because setText() moves the cursor to the end.
    if (_received->text() != s.cashReceivedText)
        _received->setText(s.cashReceivedText);
    PaymentUi::styleAmountField(_received, PaymentPalette::success(), s.numericTarget == NumericInputTarget::cashReceived);
    // Receiving exactly the total counts as covered, and the tolerance keeps a rounding difference
    // from turning the box red.
    const bool covered = s.cashReceived >= total - Money::kTolerance;
    const QColor colour = covered ? PaymentPalette::success() : PaymentPalette::failure();
    QColor tint = colour;
    tint.setAlphaF(0.10);
    _change->setText(PaymentUi::money(change));
    _change->setProperty("covered", covered);
    // The second colour is used twice, for the text and for the border.
    _change->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 2px solid %2; border-radius: 10px; font-size: 22px; font-weight: 800; }")
                               .arg(PaymentUi::css(tint), PaymentUi::css(colour)));
    _numpad->refresh();
}
