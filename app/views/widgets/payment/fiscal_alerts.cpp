/*
 * Shows up to three warnings about the sale in progress: a business customer's ICE, the amount of
 * cash, and the stamp duty. The constructor builds the labels once and hides nothing; refresh()
 * then reads the payment state, the context and the cart's customer from the shared model, and
 * decides afresh which labels show. Nothing is written back to the model, so the alerts are
 * current only as of the last refresh() call.
 */
#include "views/widgets/payment/fiscal_alerts.h"

#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/utils/moroccan_fiscal_validators.h"
#include "providers/cart_provider.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"
#include "utils/money.h"

namespace {

void paintAlert(QLabel* label, const QColor& colour)
{
    // The background is the text colour at 10% opacity, so one colour argument sets the whole
    // look; %2 serves both text and border.
    QColor tint = colour;
    tint.setAlphaF(0.10);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %2; border-radius: 8px; padding: 6px 8px; "
                                        "font-weight: 700; font-size: 12px; }")
                             .arg(PaymentUi::css(tint), PaymentUi::css(colour)));
}

} // namespace

FiscalAlerts::FiscalAlerts(PaymentModel& model, int bottomPadding, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(QStringLiteral("fiscalAlerts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, bottomPadding);
    column->setSpacing(6);
    // Iterating over the addresses of the members lets the loop assign the fields themselves, in
    // display order from top to bottom.
    for (QLabel** label : { &_ice, &_limit, &_stamp }) {
        *label = new QLabel(this);
        (*label)->setWordWrap(true);
        column->addWidget(*label);
    }
    _ice->setObjectName(QStringLiteral("iceAlert"));
    _limit->setObjectName(QStringLiteral("cashLimitAlert"));
    _stamp->setObjectName(QStringLiteral("stampDutyAlert"));
    _ice->setText(QStringLiteral("ICE client B2B manquant ou invalide (CGI Art. 145-III)"));
    // The cash limit label is not painted here because its colour depends on the level found in
    // refresh().
    paintAlert(_ice, AppTheme::accentOrangeOf(this));
    paintAlert(_stamp, AppTheme::accentBlueOf(this));
}

void FiscalAlerts::refresh(double total)
{
    const PaymentState& s = _model.state();
    const PaymentContext c = _model.context();
    const Customer customer = _model.cart().selectedCustomer();
    // A customer with no ICE is checked as an empty string, and customers who are not businesses
    // skip the check altogether.
    const bool iceAlert = c.customerIsB2b && !MoroccanFiscalValidators::isValidIce(customer.ice.value_or(QString()));
    const CashLimitComplianceLevel level = s.complianceLevel(c, total);
    // Only the cash leg counts for the duty, so a split payment is judged on its cash part and not
    // on the total.
    const double cash = s.previewCashLegAmount(total);
    const bool stamp = c.trackCashStampDuty025 && cash > Money::kTolerance;
    _ice->setVisible(iceAlert);
    _limit->setVisible(level != CashLimitComplianceLevel::ok);
    if (level == CashLimitComplianceLevel::warnOrBlock20000) {
        _limit->setText(QStringLiteral("Plafond espèces >= 20 000 DH (CGI Art. 193 — risque amende 6%). Validation superviseur requise."));
        paintAlert(_limit, AppTheme::accentRedOf(this));
    } else if (level == CashLimitComplianceLevel::warnB2b5000) {
        _limit->setText(QStringLiteral("Alerte CGI Art. 11 : espèces > 5 000 DH pour client B2B (déductibilité fiscale & TVA plafonnée)."));
        paintAlert(_limit, AppTheme::accentOrangeOf(this));
    }
    _stamp->setVisible(stamp);
    _stamp->setText(QStringLiteral("Droit de timbre indicatif (0,25%) : ") + PaymentUi::money(PaymentState::stampDuty(cash)));
    // Hiding the labels alone would leave the layout's top margin and bottom padding as an empty
    // band, so the whole widget is hidden too.
    setVisible(iceAlert || level != CashLimitComplianceLevel::ok || stamp);
}
