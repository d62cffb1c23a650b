/*
 * Shows the total to be paid by bank transfer and collects two optional texts. Each field is given
 * a callback that stores its text in the model's payment state, and refresh() carries the state
 * back into the fields. The state is therefore what counts, and the widgets can be rebuilt from
 * it.
 */
#include "views/widgets/payment/transfer_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

TransferPane::TransferPane(PaymentModel& model, QWidget* parent)
    : PaymentPane(model, QStringLiteral("transferPane"), parent)
{
    PaymentUi::styleBox(_card, PaymentPalette::transferTeal());
    auto* heading = new QHBoxLayout();
    heading->addWidget(PaymentUi::label(QStringLiteral("Règlement par Virement Bancaire"), _card, 15, true), 1);
    _amount = PaymentUi::label(QString(), _card, 22, true);
    _amount->setWordWrap(false);
    _amount->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(PaymentPalette::transferTeal())));
    heading->addWidget(_amount);
    _content->addLayout(heading);
    _content->addWidget(PaymentUi::label(QStringLiteral("Référence du virement (optionnelle)"), _card, 13, true));
    _ref = textField(QStringLiteral("transferRefField"), QStringLiteral("Ex: VIR-2026-88412"), [this](const QString& t) { _model.state().transferRef = t; },
                     QStringLiteral("Référence virement..."));
    _content->addWidget(_ref);
    _content->addWidget(PaymentUi::label(QStringLiteral("Banque / Compte destinataire (optionnel)"), _card, 13, true));
    _bank = textField(QStringLiteral("transferBankField"), QStringLiteral("Ex: CIH Bank, Attijariwafa..."), [this](const QString& t) { _model.state().transferBank = t; },
                      QStringLiteral("Banque..."));
    _content->addWidget(_bank);
}

void TransferPane::refresh(double total, double change)
{
    // The base class gets the same figures first, then this pane fills in its own widgets.
    PaymentPane::refresh(total, change);
    const PaymentState& s = _model.state();
    _amount->setText(PaymentUi::money(total));
    // QLineEdit::setText moves the cursor to the end and clears the undo history even when the
    // text is the same. Writing only a different text lets the cashier correct the middle of a
    // reference while refreshes go on.
    if (_ref->text() != s.transferRef)
        _ref->setText(s.transferRef);
    if (_bank->text() != s.transferBank)
        _bank->setText(s.transferBank);
}
