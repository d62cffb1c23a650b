/*
 * Shows whether the sale can be put on the customer's account. The constructor only creates the
 * labels and the button, and refresh() gives them their texts and visibility from the customer
 * currently in the cart. The pane has two states, a request to choose an account for the walk-in
 * customer and a summary of the account for any other, and the same widgets serve both.
 */
#include "views/widgets/payment/credit_pane.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

CreditPane::CreditPane(PaymentModel& model, QWidget* parent)
    : PaymentPane(model, QStringLiteral("creditPane"), parent)
{
    _title = PaymentUi::label(QString(), _card, 16, true);
    _title->setObjectName(QStringLiteral("creditTitle"));
    _content->addWidget(_title);
    _text = PaymentUi::label(QString(), _card, 13);
    _text->setObjectName(QStringLiteral("creditText"));
    _content->addWidget(_text);
    _details = PaymentUi::label(QString(), _card, 12);
    _details->setObjectName(QStringLiteral("creditDetails"));
    _content->addWidget(_details);
    _info = PaymentUi::label(QString(), _card, 13);
    _content->addWidget(_info);
    _choose = new QPushButton(_card);
    _choose->setObjectName(QStringLiteral("creditChooseCustomer"));
    PaymentUi::styleButton(_choose, PaymentPalette::amber(), false, 48);
    connect(_choose, &QPushButton::clicked, this, [this] { _model.openCustomerPicker(); });
    _content->addWidget(_choose);
}

void CreditPane::refresh(double total, double change)
{
    PaymentPane::refresh(total, change);
    // Read again at every refresh, so that a customer changed through the picker shows up without
    // the pane keeping a copy.
    const Customer customer = _model.cart().selectedCustomer();
    const bool walkIn = _model.settings().isCustomerPassager(customer.id, customer.name);
    PaymentUi::styleBox(_card, walkIn ? PaymentPalette::amber() : AppTheme::accentBlueOf(this), 2);
    if (walkIn) {
        _title->setText(QStringLiteral("Compte Client Obligatoire"));
        _text->setText(QStringLiteral("Une vente à crédit ne peut pas être enregistrée pour le \"Client Passager\".\n"
                                      "Veuillez sélectionner un client existant ou créer un nouveau client avec son ICE / Tél pour créer la créance dans Kavri."));
        // These two labels may still hold the texts of the customer shown before, so they are
        // hidden and not just left alone. The other state has to show them again.
        _details->hide();
        _info->hide();
        _choose->setText(QStringLiteral("Choisir / Créer un Client"));
        return;
    }
    _title->setText(QStringLiteral("Vente à terme / Crédit Client"));
    _text->setText(QStringLiteral("Client sélectionné : ") + customer.name);
    // Only filled-in fields become parts, so the separator appears just between two of them. A
    // customer with a town and no other field shows the town alone, and one with none of the three
    // hides the line.
    QStringList parts;
    if (customer.ice && !customer.ice->isEmpty())
        parts << QStringLiteral("ICE: ") + *customer.ice;
    if (customer.town && !customer.town->trimmed().isEmpty())
        parts << *customer.town;
    if (customer.phone && !customer.phone->trimmed().isEmpty())
        parts << QStringLiteral("Tél: ") + *customer.phone;
    _details->setText(parts.join(QStringLiteral(" • ")));
    _details->setVisible(!parts.isEmpty());
    _info->setText(QStringLiteral("La facture sera validée dans Kavri sans paiement immédiat. Le montant (") + PaymentUi::money(total)
                   + QStringLiteral(") restera dû sur le compte de ce client."));
    // Undoes the hide() of the walk-in state.
    _info->show();
    _choose->setText(QStringLiteral("Changer de Client"));
}
