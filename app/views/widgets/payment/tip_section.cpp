/*
 * Lets the cashier set a tip with quick chips or through the numpad. Chip clicks compute an amount
 * from the current state and pass it to setTipAmount(), while a press on the field only makes the
 * tip the numpad's target. refresh() then redraws header, chips, field and frame from the state,
 * and locks the input once the tender is fixed or being submitted.
 */
#include "views/widgets/payment/tip_section.h"

#include <cmath>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/auth/left_to_right_text.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

TipSection::TipSection(PaymentModel& model, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(QStringLiteral("tipSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _frame = new QFrame(this);
    _frame->setObjectName(QStringLiteral("tipFrame"));
    outer->addWidget(_frame);
    auto* column = new QVBoxLayout(_frame);
    column->setContentsMargins(10, 8, 10, 8);
    _header = PaymentUi::label(QString(), _frame, 13, true);
    _header->setObjectName(QStringLiteral("tipHeader"));
    column->addWidget(_header);
    auto* chips = new QHBoxLayout();
    // The position is the meaning of a chip: the click handler indexes amounts[] with it, and
    // refresh() tests for 0 and 4. Reordering the labels means changing all three.
    const QStringList labels { "0", "+5", "+10", "+20", "10%" };
    for (int i = 0; i < labels.size(); ++i) {
        auto* chip = new QPushButton(leftToRightText(labels.at(i)), _frame);
        chip->setObjectName(QStringLiteral("tipChip_%1").arg(i));
        chip->setMinimumHeight(44);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            _model.playClick();
            const PaymentContext c = _model.context();
            PaymentState& s = _model.state();
            const double suggestion = Rounding::cents(c.amountDue * 0.10);
            // The plus chips add to the present tip, so +10 on a tip of 5 gives 15. The first chip
            // clears the tip and the last replaces it with the suggestion: 42.00 due gives 4.20.
            const double amounts[] = { 0, s.tipAmount + 5, s.tipAmount + 10, s.tipAmount + 20, suggestion };
            const double amount = amounts[i];
            s.update([&](PaymentState& st) { st.setTipAmount(c, amount); });
        });
        chips->addWidget(chip, 1);
        _chips.append(chip);
    }
    column->addLayout(chips);
    _field = PaymentUi::amountField(_frame, QStringLiteral("tipField"));
    _field->setMinimumHeight(44);
    // The summary column is narrow: its hints would be cut at the amounts' size.
    QFont font = _field->font();
    font.setPixelSize(18);
    _field->setFont(font);
    _field->installEventFilter(this);
    column->addWidget(_field);
}

// The press is observed, not consumed, so the field still handles it after the tip has become the
// numpad's target.
bool TipSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _field && event->type() == QEvent::MouseButtonPress) {
        _model.playClick();
        _model.state().update([](PaymentState& s) { s.focusNumericTarget(NumericInputTarget::tip); });
    }
    return QWidget::eventFilter(watched, event);
}

void TipSection::refresh()
{
    const PaymentState& s = _model.state();
    const PaymentContext c = _model.context();
    const double suggestion = Rounding::cents(c.amountDue * 0.10);
    _header->setText(s.tipAmount > 0 ? QStringLiteral("Pourboire   +") + PaymentUi::money(s.tipAmount) : QStringLiteral("Pourboire"));
    for (int i = 0; i < _chips.size(); ++i) {
        // Only the zero and 10% chips can light up; the others are increments and describe no
        // fixed amount. Requiring a positive suggestion keeps both from lighting when nothing is
        // due and the tip is zero.
        const bool highlighted = (i == 0 && s.tipAmount == 0) || (i == 4 && suggestion > 0 && std::abs(suggestion - s.tipAmount) < 0.01);
        PaymentUi::styleButton(_chips.at(i), PaymentPalette::teal(), highlighted, 44);
        _chips.at(i)->setProperty("highlighted", highlighted);
    }
    // An equal text is left alone, which keeps the cursor where it is.
    if (_field->text() != s.tipText)
        _field->setText(s.tipText);
    // The card approved, or being charged, on the terminal is for the amount with this tip.
    const bool open = !s.tenderFixed() && !s.isSubmitting;
    for (QPushButton* chip : _chips)
        chip->setEnabled(open);
    _field->setEnabled(open);
    const bool active = s.numericTarget == NumericInputTarget::tip;
    _field->setPlaceholderText(active ? QStringLiteral("Utilisez le pavé numérique") : QStringLiteral("Montant libre (toucher)"));
    PaymentUi::styleAmountField(_field, PaymentPalette::teal(), active);
    QColor tint = PaymentPalette::teal();
    // Without a tip the tint is fully transparent, so only the border remains.
    tint.setAlphaF(s.tipAmount > 0 ? 0.08 : 0.0);
    // The selector names the frame because QLabel is also a QFrame: a plain QFrame rule would draw
    // the border around the header too.
    _frame->setStyleSheet(QStringLiteral("QFrame#tipFrame { background: %1; border: %2px solid %3; border-radius: 10px; }")
                              .arg(PaymentUi::css(tint))
                              .arg(active ? 2 : 1)
                              .arg(PaymentUi::css(active ? PaymentPalette::teal() : AppTheme::borderOf(this))));
}
