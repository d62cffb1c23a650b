/*
 * Turns the payment entries into one tender, with a branch for each payment method. Each branch
 * either refuses with a message or fills the amount of its own method, the amount paid and the
 * details that go with it. Meal vouchers and credit vouchers that do not cover the total become a
 * split, with the rest put on card or cash. The cash and loyalty details are appended in a second
 * step, once compute() has settled the cash part, and metaJson() comes last because it writes out
 * whatever has been gathered by then.
 */
#include "views/widgets/payment/checkout_tender.h"

#include <algorithm>

#include "config/app_theme.h"
#include "utils/figure_limits.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// Details are appended in the order the branches run, so moving a call changes the key order of
// the JSON text.
void put(JsonText::OrderedObject& meta, const QString& key, const QVariant& value)
{
    meta.append({ key, value });
}

// The refusal of cash handed over that would give back more than the change box shows.
QString changeRefusal(const QString& what, const QString& currencySymbol)
{
    return what + QStringLiteral(" invalide : la monnaie à rendre ne peut dépasser ")
        + AppTheme::formatCurrency(PaymentState::kMaxChange, currencySymbol) + QStringLiteral(". Vérifiez le montant saisi.");
}

} // namespace

// A result with a refusal set carries no usable amounts, so callers must test refusal before
// reading anything else.
CheckoutTender CheckoutTender::compute(const PaymentState& s, double total, bool walkIn, const QString& currencySymbol)
{
    CheckoutTender t;
    t.total = total;
    t.method = s.selectedMethod;
    // Lowest amount that still counts as the full total, so that the rounding noise of a double
    // does not refuse an exact payment.
    const double floor = total - Money::kTolerance;
    // Starts from a fresh tender, so that amounts or details already put in t do not travel with
    // the refusal. Only the total and the message are set, and the method stays at its default.
    const auto refuse = [&](const QString& message) {
        CheckoutTender refused;
        refused.total = total;
        refused.refusal = message;
        return refused;
    };

    switch (s.selectedMethod) {
    case PaymentMethodType::cash:
        if (s.cashReceived < floor)
            return refuse(QStringLiteral("Le montant reçu en espèces est inférieur au total à encaisser."));
        // Typed on the numpad, the amount has no length limit: bounded here, where it is stored.
        if (!FigureLimits::isAmount(s.cashReceived) || s.cashReceived - total > PaymentState::kMaxChange)
            return refuse(changeRefusal(QStringLiteral("Montant reçu en espèces"), currencySymbol));
        // For a total of 87.50 and 100 received, the amount paid is 100, the cash part 87.50 and
        // the change 12.50. The max keeps the change at zero when the cash is a hair under the
        // total but within the tolerance.
        t.amountPaid = s.cashReceived;
        t.cashAmount = total;
        t.changeGiven = std::max(0.0, s.cashReceived - total);
        break;
    case PaymentMethodType::card:
        t.amountPaid = total;
        t.cardAmount = total;
        break;
    case PaymentMethodType::mealVoucher: {
        bool ok = false;
        // An entry that does not parse as an amount counts as the whole total being paid by meal
        // voucher.
        double entered = PaymentState::parseAmount(s.mealVoucherAmount, &ok);
        if (!ok)
            entered = total;
        if (const std::optional<QString> refusal = FigureLimits::amountRefusal(entered))
            return refuse(*refusal);
        if (entered <= Money::kTolerance)
            return refuse(QStringLiteral("Veuillez saisir un montant de Ticket Resto valide."));
        // No change is given on meal vouchers. An entry of 120 for a total of 100 records 120 as
        // paid and 100 as the meal voucher part, with the change left at zero.
        if (entered >= floor) {
            t.amountPaid = entered;
            t.mealVoucherAmount = total;
        } else {
            // An entry of 60 for a total of 100 leaves a remainder of 40, which goes to card or
            // cash. The method becomes split because two tenders now share the sale.
            const double remainder = std::clamp(total - entered, 0.0, std::max(0.0, total));
            t.method = PaymentMethodType::split;
            t.amountPaid = total;
            t.mealVoucherAmount = entered;
            if (s.mealVoucherTopUpByCard)
                t.cardAmount = remainder;
            else
                t.cashAmount = remainder;
        }
        break;
    }
    case PaymentMethodType::check:
        if (s.checkNumber.trimmed().isEmpty())
            return refuse(QStringLiteral("Veuillez saisir le numéro de chèque."));
        // Details are stored trimmed, and the optional ones are left out when blank instead of
        // being written as empty texts.
        put(t.meta, QStringLiteral("check_number"), s.checkNumber.trimmed());
        if (!s.checkBank.trimmed().isEmpty())
            put(t.meta, QStringLiteral("bank"), s.checkBank.trimmed());
        if (!s.checkDueDate.trimmed().isEmpty())
            put(t.meta, QStringLiteral("due_date"), s.checkDueDate.trimmed());
        t.amountPaid = total;
        t.checkAmount = total;
        break;
    case PaymentMethodType::transfer:
        if (!s.transferRef.trimmed().isEmpty())
            put(t.meta, QStringLiteral("transfer_ref"), s.transferRef.trimmed());
        if (!s.transferBank.trimmed().isEmpty())
            put(t.meta, QStringLiteral("bank"), s.transferBank.trimmed());
        t.amountPaid = total;
        t.transferAmount = total;
        break;
    case PaymentMethodType::mobilePay:
        put(t.meta, QStringLiteral("provider"), s.mobilePayProvider);
        if (!s.mobilePayRef.trimmed().isEmpty())
            put(t.meta, QStringLiteral("mobile_ref"), s.mobilePayRef.trimmed());
        t.amountPaid = total;
        t.mobilePayAmount = total;
        break;
    case PaymentMethodType::voucher: {
        // The message left by the last voucher check is preferred, since it says why that voucher
        // was not accepted; the general one covers a voucher that has no such message.
        if (!s.validatedVoucher || !s.validatedVoucher->isRedeemable())
            return refuse(s.voucherError.value_or(QStringLiteral("Veuillez saisir et vérifier un Bon d'Avoir valide avant d'encaisser.")));
        // The voucher pays what it can. With a total of 250 and 180 remaining on it, the part is
        // 180 and the remainder 70. Both are rounded to cents so that the two legs stay whole
        // amounts.
        const double part = Rounding::cents(std::min(total, s.validatedVoucher->remaining_amount));
        const double remainder = Rounding::cents(std::clamp(total - part, 0.0, std::max(0.0, total)));
        t.voucherAmount = part;
        t.voucherCode = s.validatedVoucher->code;
        put(t.meta, QStringLiteral("voucher_code"), s.validatedVoucher->code);
        t.amountPaid = total;
        // A remainder within the tolerance is noise: the sale stays a plain voucher payment with
        // no second leg.
        if (remainder > Money::kTolerance) {
            t.method = PaymentMethodType::split;
            if (s.voucherTopUpByCard)
                t.cardAmount = remainder;
            else
                t.cashAmount = remainder;
        }
        break;
    }
    case PaymentMethodType::credit:
        // Credit is owed by an account, and the walk-in customer has none to carry it.
        if (walkIn)
            return refuse(QStringLiteral("Impossible de vendre à crédit au \"Client Passager\". Veuillez sélectionner ou créer un client avec compte."));
        t.amountPaid = total;
        t.creditAmount = total;
        break;
    case PaymentMethodType::split: {
        // Reads a leg only if the current split mode uses that method, and counts it as zero
        // otherwise. An amount typed for credit before switching to the cash and card mode
        // therefore does not enter the sum.
        const auto leg = [&](PaymentMethodType m) -> double {
            switch (s.splitMode) {
            case SplitPaymentMode::cashCard:
                return m == PaymentMethodType::cash || m == PaymentMethodType::card ? s.readSplitAmount(m) : 0.0;
            case SplitPaymentMode::cashCredit:
                return m == PaymentMethodType::cash || m == PaymentMethodType::credit ? s.readSplitAmount(m) : 0.0;
            case SplitPaymentMode::cardCredit:
                return m == PaymentMethodType::card || m == PaymentMethodType::credit ? s.readSplitAmount(m) : 0.0;
            case SplitPaymentMode::multi:
                return s.multiSplitMethods.contains(m) ? s.readSplitAmount(m) : 0.0;
            }
            // Reached only if splitMode holds a value outside the cases above; the lambda must
            // still return a number.
            return 0.0;
        };
        const double cash = leg(PaymentMethodType::cash);
        const double card = leg(PaymentMethodType::card);
        const double credit = leg(PaymentMethodType::credit);
        const double meal = leg(PaymentMethodType::mealVoucher);
        const double check = leg(PaymentMethodType::check);
        const double transfer = leg(PaymentMethodType::transfer);
        const double mobile = leg(PaymentMethodType::mobilePay);
        const double voucher = leg(PaymentMethodType::voucher);
        if (credit > Money::kTolerance && walkIn)
            return refuse(QStringLiteral("Impossible d'accorder un crédit au \"Client Passager\". Veuillez sélectionner un compte client existant."));
        // Each leg is checked by itself before the sum is taken, so an unacceptable figure is
        // refused even if the sum looks right.
        for (const double figure : { cash, card, credit, meal, check, transfer, mobile, voucher })
            if (const std::optional<QString> refusal = FigureLimits::amountRefusal(figure))
                return refuse(*refusal);
        // A voucher leg in a split does not pass through the voucher case above, so its validity
        // and its remaining amount are checked here.
        if (voucher > Money::kTolerance) {
            if (!s.validatedVoucher || !s.validatedVoucher->isRedeemable())
                return refuse(QStringLiteral("Veuillez vérifier un Bon d'Avoir valide pour la part Bon d'Avoir."));
            if (voucher > s.validatedVoucher->remaining_amount + Money::kTolerance)
                return refuse(QStringLiteral("La part Bon d'Avoir dépasse le solde disponible (")
                              + AppTheme::formatCurrency(s.validatedVoucher->remaining_amount, currencySymbol) + QStringLiteral(")."));
            put(t.meta, QStringLiteral("voucher_code"), s.validatedVoucher->code);
            t.voucherCode = s.validatedVoucher->code;
        }
        if (check > Money::kTolerance && !s.checkNumber.trimmed().isEmpty()) {
            put(t.meta, QStringLiteral("check_number"), s.checkNumber.trimmed());
            if (!s.checkBank.trimmed().isEmpty())
                put(t.meta, QStringLiteral("bank"), s.checkBank.trimmed());
        }
        if (transfer > Money::kTolerance && !s.transferRef.trimmed().isEmpty())
            put(t.meta, QStringLiteral("transfer_ref"), s.transferRef.trimmed());
        if (mobile > Money::kTolerance) {
            put(t.meta, QStringLiteral("provider"), s.mobilePayProvider);
            if (!s.mobilePayRef.trimmed().isEmpty())
                put(t.meta, QStringLiteral("mobile_ref"), s.mobilePayRef.trimmed());
        }
        const double sum = cash + card + credit + meal + check + transfer + mobile + voucher;
        // Legs are whole centimes: a centime short is short whatever the binary noise of the
        // sum (within 0.01 it fell either side at random); half a centime still passes.
        if (total - sum > 0.0075)
            return refuse(QStringLiteral("La somme des règlements mixtes est inférieure au total à encaisser."));
        double change = 0;
        // Change comes out of the cash leg and can never exceed it. With a credit leg there is
        // none: cash 100 and credit 50 for a total of 140 leave an excess of 10, which is refused
        // below instead of being handed back while the customer still owes money.
        if (sum > total && credit == 0 && cash > 0)
            change = std::clamp(sum - total, 0.0, cash);
        if (change > PaymentState::kMaxChange)
            return refuse(changeRefusal(QStringLiteral("Part espèces"), currencySymbol));
        // Only cash can be handed back: an excess left on a card, check, voucher or credit leg
        // would record more than the customer owes on that tender.
        if (sum - change - total > Money::kTolerance)
            return refuse(QStringLiteral("La somme des règlements mixtes dépasse le total à encaisser et seule la part espèces peut être rendue. "
                                         "Corrigez les parts carte, chèque ou autres."));
        // With cash 150 and card 50 for a total of 180, the sum is 200 and the change 20. The cash
        // part is recorded as 130, net of the change, while the amount paid keeps the full 200.
        t.changeGiven = change;
        t.cashAmount = std::clamp(cash - change, 0.0, cash);
        t.amountPaid = sum;
        t.cardAmount = card;
        t.creditAmount = credit;
        t.mealVoucherAmount = meal;
        t.checkAmount = check;
        t.transferAmount = transfer;
        t.mobilePayAmount = mobile;
        t.voucherAmount = voucher;
        break;
    }
    }
    return t;
}

// Call it on a tender that compute() has accepted: the stamp duty is worked out from cashAmount,
// which is already net of change. The loyalty points and the discount are written together or not
// at all.
void CheckoutTender::appendCashAndLoyaltyMeta(bool cashOverride, bool trackStampDuty, double loyaltyDiscount, double pointsToRedeem)
{
    if (cashOverride)
        put(meta, QStringLiteral("cgi_art193_cash_override"), true);
    if (trackStampDuty && cashAmount > Money::kTolerance)
        put(meta, QStringLiteral("stamp_duty_025"), PaymentState::stampDuty(cashAmount));
    if (loyaltyDiscount > Money::kTolerance) {
        put(meta, QStringLiteral("loyalty_points_redeemed"), pointsToRedeem);
        put(meta, QStringLiteral("loyalty_discount"), loyaltyDiscount);
    }
}

std::optional<QString> CheckoutTender::metaJson() const
{
    // A tender without details gives nullopt, which callers can tell apart from an empty JSON
    // object.
    if (meta.isEmpty())
        return std::nullopt;
    return JsonText::writeString(QVariant::fromValue(meta));
}
