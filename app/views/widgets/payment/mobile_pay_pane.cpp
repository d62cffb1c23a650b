/*
 * Lets the cashier pick a mobile payment operator and note an optional transaction reference. The
 * operator buttons and the reference field write into the shared payment state, and refresh()
 * copies that state back to the widgets along with the total. The chosen operator is stored as its
 * button's text, which is also how refresh() finds the button to highlight.
 */
#include "views/widgets/payment/mobile_pay_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

MobilePayPane::MobilePayPane(PaymentModel& model, QWidget* parent)
    : PaymentPane(model, QStringLiteral("mobilePayPane"), parent)
{
    PaymentUi::styleBox(_card, PaymentPalette::violet());
    auto* heading = new QHBoxLayout();
    heading->addWidget(PaymentUi::label(QStringLiteral("Paiement Mobile (M-Wallet Maroc)"), _card, 15, true), 1);
    _amount = PaymentUi::label(QString(), _card, 20, true);
    _amount->setWordWrap(false);
    heading->addWidget(_amount);
    _content->addLayout(heading);
    _content->addWidget(PaymentUi::label(QStringLiteral("Opérateur Mobile Pay"), _card, 13, true));
    auto* grid = new QGridLayout();
    grid->setSpacing(6);
    const QStringList names { "CIH Pay", "Inwi Money", "Orange Money", "CashPlus", "Wafacash" };
    for (int i = 0; i < names.size(); ++i) {
        // Each handler captures its own copy of the name, as it runs long after the loop has
        // ended.
        const QString name = names.at(i);
        auto* button = new QPushButton(name, _card);
        button->setObjectName(QStringLiteral("mobileOperator_%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, name] {
            _model.playClick();
            _model.state().update([&](PaymentState& s) { s.mobilePayProvider = name; });
        });
        // Three buttons to a row: index 4 lands on row 1, column 1.
        grid->addWidget(button, i / 3, i % 3);
        _operators.append(button);
    }
    _content->addLayout(grid);
    _content->addWidget(PaymentUi::label(QStringLiteral("Référence transaction / Reçu SMS (optionnelle)"), _card, 13, true));
    // Typed text is assigned directly to the state, without the update() call that the operator
    // buttons use.
    _ref = textField(QStringLiteral("mobilePayRefField"), QStringLiteral("Ex: CIH-994201 ou ID SMS"), [this](const QString& t) { _model.state().mobilePayRef = t; },
                     QStringLiteral("Référence Mobile Pay..."));
    _content->addWidget(_ref);
}

void MobilePayPane::refresh(double total, double change)
{
    PaymentPane::refresh(total, change);
    const PaymentState& s = _model.state();
    _amount->setText(PaymentUi::money(total));
    // All the buttons are restyled each time, so the previous choice loses its highlight when
    // another is made.
    for (QPushButton* button : _operators)
        PaymentUi::styleButton(button, PaymentPalette::violet(), button->text() == s.mobilePayProvider, 44);
    // While the cashier types, field and state already match, so the text is left alone and the
    // cursor stays where it was.
    if (_ref->text() != s.mobilePayRef)
        _ref->setText(s.mobilePayRef);
}
