/*
 * Takes the amount received in meal vouchers and tells the cashier whether it covers the total,
 * exceeds it or needs a complement. Every input path, whether a chip, a press on the field or a
 * complement button, changes the shared payment state through update() and leaves the widgets
 * alone. refresh() goes the other way, redrawing the field, the status, the complement choice and
 * the numpad from that state. The widgets therefore hold no amount of their own.
 */
#include "views/widgets/payment/meal_voucher_pane.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/auth/left_to_right_text.h"
#include "views/widgets/payment/payment_numpad.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"
#include "utils/money.h"

MealVoucherPane::MealVoucherPane(PaymentModel& model, bool embedded, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(QStringLiteral("mealVoucherPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* top = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(PaymentUi::label(QStringLiteral("Montant Ticket Resto reçu"), this, 13, true));
    _amount = PaymentUi::amountField(this, QStringLiteral("mealVoucherAmountField"));
    // The filter lets a press on the field select it as the numeric target; see eventFilter().
    _amount->installEventFilter(this);
    left->addWidget(_amount);
    top->addLayout(left, 1);
    _status = new QLabel(this);
    _status->setObjectName(QStringLiteral("mealVoucherStatus"));
    _status->setMinimumHeight(54);
    _status->setAlignment(Qt::AlignCenter);
    _status->setWordWrap(true);
    top->addWidget(_status, 1, Qt::AlignBottom);
    column->addLayout(top);

    auto* chips = new QHBoxLayout();
    chips->setSpacing(6);
    // Builds one quick-amount button. The value function gets the total to collect and the amount
    // already received, both read at click time, so additions accumulate: with 50 entered, +25
    // gives 75 and a second press gives 100. The click handler copies the function because this
    // local lambda is gone once the constructor returns.
    const auto chip = [&](const QString& text, const QString& name, const QColor& accent, std::function<double(double, double)> value) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        PaymentUi::styleButton(button, accent.isValid() ? accent : PaymentPalette::teal(), false, 44);
        connect(button, &QPushButton::clicked, this, [this, value] {
            _model.playClick();
            const double total = _model.totalToCollect();
            const double received = PaymentState::parseAmount(_model.state().mealVoucherAmount);
            _model.state().update([&](PaymentState& s) { s.setMealVoucherValue(value(total, received)); });
        });
        chips->addWidget(button, 1);
    };
    chip(QStringLiteral("Exact"), QStringLiteral("mealChipExact"), PaymentPalette::teal(), [](double due, double) { return due; });
    // An invalid colour as the accent makes the chip fall back to teal.
    chip(leftToRightText(QStringLiteral("+25")), QStringLiteral("mealChip25"), {}, [](double, double r) { return r + 25; });
    chip(leftToRightText(QStringLiteral("+50")), QStringLiteral("mealChip50"), {}, [](double, double r) { return r + 50; });
    chip(leftToRightText(QStringLiteral("+100")), QStringLiteral("mealChip100"), {}, [](double, double r) { return r + 100; });
    chip(QStringLiteral("Effacer"), QStringLiteral("mealChipClear"), PaymentPalette::failure(), [](double, double) { return 0.0; });
    column->addLayout(chips);

    _choice = new QWidget(this);
    auto* choice = new QHBoxLayout(_choice);
    choice->setContentsMargins(0, 0, 0, 0);
    _cash = new QPushButton(QStringLiteral("Complément Espèces"), _choice);
    _cash->setObjectName(QStringLiteral("mealTopUpCash"));
    _card = new QPushButton(QStringLiteral("Complément Carte / TPE"), _choice);
    _card->setObjectName(QStringLiteral("mealTopUpCard"));
    connect(_cash, &QPushButton::clicked, this, [this] {
        _model.playClick();
        _model.state().update([](PaymentState& s) { s.mealVoucherTopUpByCard = false; });
    });
    connect(_card, &QPushButton::clicked, this, [this] {
        _model.playClick();
        _model.state().update([](PaymentState& s) { s.mealVoucherTopUpByCard = true; });
    });
    choice->addWidget(_cash, 1);
    choice->addWidget(_card, 1);
    column->addWidget(_choice);

    // This numpad's target is fixed to the voucher amount, whatever numeric target the state
    // holds.
    _numpad = new PaymentNumpad(model, [] { return NumericInputTarget::voucherAmount; }, !embedded, this);
    // When embedded, the numpad keeps its natural height and a trailing stretch absorbs the spare
    // room; otherwise the numpad itself grows to fill it.
    column->addWidget(_numpad, embedded ? 0 : 1);
    if (embedded)
        column->addStretch();
}

bool MealVoucherPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _amount && event->type() == QEvent::MouseButtonPress) {
        _model.playClick();
        _model.state().update([](PaymentState& s) { s.focusNumericTarget(NumericInputTarget::voucherAmount); });
    }
    // The press is only observed: the base implementation returns false, so the field still
    // receives the event and handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void MealVoucherPane::refresh(double total, double)
{
    const PaymentState& s = _model.state();
    // The text is set only when it differs, since setText() would move the cursor to the end on
    // every refresh.
    if (_amount->text() != s.mealVoucherAmount)
        _amount->setText(s.mealVoucherAmount);
    PaymentUi::styleAmountField(_amount, PaymentPalette::teal(), s.numericTarget == NumericInputTarget::voucherAmount);
    const double received = PaymentState::parseAmount(s.mealVoucherAmount);
    // The tolerance keeps rounding noise from turning an exact payment into a shortfall or an
    // excess. For a total of 80, receiving 100 is covered with 20 over, 80 is covered exactly, and
    // 50 leaves a complement of 30.
    const bool covered = received >= total - Money::kTolerance;
    const bool over = received > total + Money::kTolerance;
    QColor colour;
    QString text;
    // Tested before the coverage, because with a total of zero an empty entry would otherwise
    // count as covered.
    if (received <= Money::kTolerance) {
        colour = PaymentPalette::failure();
        text = QStringLiteral("Saisissez un montant");
    } else if (covered) {
        colour = PaymentPalette::success();
        text = over ? QStringLiteral("Couvert (+") + PaymentUi::money(received - total) + QStringLiteral(" non rendu)")
                    : QStringLiteral("Couvert intégralement");
    } else {
        colour = PaymentPalette::amber();
        // std::clamp requires a lower bound no greater than the upper one, hence the max() that
        // keeps the upper bound at zero or more.
        text = QStringLiteral("Complément  ") + PaymentUi::money(std::clamp(total - received, 0.0, std::max(0.0, total)));
    }
    QColor tint = colour;
    tint.setAlphaF(0.12);
    _status->setText(text);
    _status->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %2; border-radius: 10px; font-weight: 700; padding: 6px; }")
                               .arg(PaymentUi::css(tint), PaymentUi::css(colour)));
    // The choice of complement makes sense only for a partial payment, so it disappears when
    // nothing is entered or the total is covered.
    _choice->setVisible(received > Money::kTolerance && !covered);
    // Both buttons read the same flag, one of them negated, so exactly one is highlighted.
    PaymentUi::styleButton(_cash, PaymentPalette::success(), !s.mealVoucherTopUpByCard, 44);
    PaymentUi::styleButton(_card, PaymentPalette::cardBlue(), s.mealVoucherTopUpByCard, 44);
    _numpad->refresh();
}
