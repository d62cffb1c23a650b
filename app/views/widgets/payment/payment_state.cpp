/*
 * Holds what the cashier has entered for a payment and derives the totals, change, status line and
 * suggested amounts from it. Fields are kept as text, so that a half typed "12." survives, and
 * numericTarget names the one the numpad edits. A key changes that text through targetText(), then
 * syncAfterTargetChange() carries the value to the numbers and the opposite split leg. The
 * mutators emit nothing themselves: callers run them inside update(), which signals afterwards.
 * Amounts that depend on the sale or customer are recomputed from a PaymentContext passed in.
 */
#include "views/widgets/payment/payment_state.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// std::clamp is undefined when the upper bound is below the lower. With a negative total as
// `high`, the range shrinks to `low`: clampTo(5, 0, -3) gives 0.
double clampTo(double value, double low, double high)
{
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

QString splitPaymentModeLabel(SplitPaymentMode mode)
{
    switch (mode) {
    case SplitPaymentMode::cashCard:
        return QStringLiteral("Espèces + Carte");
    case SplitPaymentMode::cashCredit:
        return QStringLiteral("Espèces + Crédit");
    case SplitPaymentMode::cardCredit:
        return QStringLiteral("Carte + Crédit");
    case SplitPaymentMode::multi:
        return QStringLiteral("Multi (Libre)");
    }
    return QString();
}

QString numericTargetLabel(NumericInputTarget target)
{
    switch (target) {
    case NumericInputTarget::cashReceived:
        return QStringLiteral("Espèces reçues");
    case NumericInputTarget::tip:
        return QStringLiteral("Pourboire");
    case NumericInputTarget::voucherAmount:
        return QStringLiteral("Ticket Resto");
    case NumericInputTarget::splitCash:
        return QStringLiteral("Part Espèces");
    case NumericInputTarget::splitCard:
        return QStringLiteral("Part Carte / TPE");
    case NumericInputTarget::splitCredit:
        return QStringLiteral("Part Crédit");
    case NumericInputTarget::splitMealVoucher:
        return QStringLiteral("Part Ticket Resto");
    case NumericInputTarget::splitCheck:
        return QStringLiteral("Part Chèque");
    case NumericInputTarget::splitTransfer:
        return QStringLiteral("Part Virement");
    case NumericInputTarget::splitMobilePay:
        return QStringLiteral("Part Mobile Pay");
    case NumericInputTarget::splitStoreVoucher:
        return QStringLiteral("Part Bon d'Avoir");
    }
    return QString();
}

// Cash, and a method that has no split field of its own, end up on splitCash. legText() pairs
// methods and fields the same way, and the two must stay in step or the numpad would edit another
// leg than the one being filled.
NumericInputTarget splitTargetFor(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::card:
        return NumericInputTarget::splitCard;
    case PaymentMethodType::credit:
        return NumericInputTarget::splitCredit;
    case PaymentMethodType::mealVoucher:
        return NumericInputTarget::splitMealVoucher;
    case PaymentMethodType::check:
        return NumericInputTarget::splitCheck;
    case PaymentMethodType::transfer:
        return NumericInputTarget::splitTransfer;
    case PaymentMethodType::mobilePay:
        return NumericInputTarget::splitMobilePay;
    case PaymentMethodType::voucher:
        return NumericInputTarget::splitStoreVoucher;
    default:
        return NumericInputTarget::splitCash;
    }
}

PaymentState::PaymentState(QObject* parent)
    : QObject(parent)
{
}

// The signal comes once, after the whole change, so listeners never see a half applied one. It is
// sent even if nothing ended up different.
void PaymentState::update(const std::function<void(PaymentState&)>& change)
{
    change(*this);
    emit changed();
}

// The two legs of a split offered at first: half of the total to the cent, and what is left of
// it. Two equal halves of an odd number of cents (25.15) would leave the sale a cent short or
// over, within the tolerance of the split sum, and stored so.
std::pair<QString, QString> PaymentState::halvesOf(double total)
{
    // Only the first leg is a rounded half; the second is the difference, so together they give
    // the rounded total. For 25.15 the legs are 12.57 and 12.58, in whichever order the half
    // rounds.
    const double half = Rounding::cents(total / 2);
    return { twoDecimals(half), twoDecimals(Rounding::cents(Rounding::cents(total) - half)) };
}

// Proposes the full amount due for cash and for the meal voucher, and two halves for a cash and
// card split. The tip, the loyalty choice and the other split legs are not touched.
void PaymentState::initFrom(double amountDue, bool autoPrintReceipt, bool drawerOnCash, bool electronic)
{
    printReceipt = autoPrintReceipt;
    openDrawer = drawerOnCash;
    cashReceived = amountDue;
    cashReceivedText = twoDecimals(amountDue);
    const auto [first, second] = halvesOf(amountDue);
    splitCash = first;
    splitCard = second;
    mealVoucherAmount = twoDecimals(amountDue);
    // The proposals are meant to be typed over: the first digit replaces the text instead of
    // extending it.
    replaceOnNextKey = true;
    cashFollowsTotal = true;
    electronicTpe = electronic;
}

QString PaymentState::twoDecimals(double value)
{
    return Rounding::fixedText(value, 2);
}

QString PaymentState::wholeOrTwoDecimals(double value)
{
    // The bound keeps the cast to qint64 in range and sends infinity to the other branch. 50.0
    // becomes "50" and 50.5 becomes "50.50".
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return Rounding::fixedText(value, 2);
}

double PaymentState::parseAmount(const QString& text, bool* ok)
{
    bool parsed = false;
    const double value = text.trimmed().replace(u',', u'.').toDouble(&parsed);
    const bool good = parsed && std::isfinite(value);
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}

LoyaltyOffer PaymentState::computeLoyaltyOffer(const PaymentContext& c)
{
    // A positive point value is also what makes the division further down valid.
    if (!c.loyaltyEnabled || c.customerIsWalkIn || c.customerLoyaltyPoints < 1 || c.loyaltyPointValue <= 0 || c.amountDue <= 0.005)
        return {};
    LoyaltyOffer offer;
    // The discount stops at the amount due: 500 points at 0.10 are worth 50.00, but on a sale of
    // 30.00 the discount is 30.00 and only 300 points are used.
    offer.discount = Rounding::cents(std::min(c.customerLoyaltyPoints * c.loyaltyPointValue, c.amountDue));
    // The discount is rounded to the cent, up as often as down: worked back, its points must
    // not come to more than the customer holds (10.05 points at 0.10 give 1.01, not 10.10 points).
    offer.points = std::min(c.customerLoyaltyPoints, Rounding::cents(offer.discount / c.loyaltyPointValue));
    offer.eligible = offer.discount > 0.005 && offer.points > 0.005;
    if (!offer.eligible)
        return {};
    return offer;
}

// Worked out anew on each call, so the discount follows a change of customer or amount due while
// useLoyaltyPoints stays set.
double PaymentState::activeLoyaltyDiscount(const PaymentContext& context) const
{
    if (!useLoyaltyPoints)
        return 0;
    const LoyaltyOffer offer = computeLoyaltyOffer(context);
    return offer.eligible ? offer.discount : 0;
}

// Turning tips off hides the stored tip from the totals without erasing it.
double PaymentState::tipShown(const PaymentContext& context) const
{
    return context.enableTips ? std::clamp(tipAmount, 0.0, 999999.0) : 0.0;
}

double PaymentState::effectiveTotalToCollect(const PaymentContext& context) const
{
    const double base = std::clamp(context.amountDue - activeLoyaltyDiscount(context), 0.0, 9999999.0);
    // The tip is added after the discount, so points cannot pay for it. With 100.00 due, 15.00 of
    // discount and a tip of 5.00, the result is 90.00.
    return Rounding::cents(Rounding::cents(base) + tipShown(context));
}

double PaymentState::change(const PaymentContext& context) const
{
    // Uses cashReceived whichever tender is selected. Too little cash gives 0 here; the shortfall
    // is reported by computeMobileBottomStatus().
    return std::clamp(cashReceived - effectiveTotalToCollect(context), 0.0, kMaxChange);
}

// Returns the field itself and not a copy, so assigning to the result changes the leg.
QString& PaymentState::legText(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::card:
        return splitCard;
    case PaymentMethodType::credit:
        return splitCredit;
    case PaymentMethodType::mealVoucher:
        return splitMealVoucher;
    case PaymentMethodType::check:
        return splitCheck;
    case PaymentMethodType::transfer:
        return splitTransfer;
    case PaymentMethodType::mobilePay:
        return splitMobilePay;
    case PaymentMethodType::voucher:
        return splitStoreVoucher;
    default:
        return splitCash;
    }
}

double PaymentState::readSplitAmount(PaymentMethodType method) const
{
    // legText() has no const form. The cast is harmless because the reference is only read.
    return parseAmount(const_cast<PaymentState*>(this)->legText(method));
}

// Adds up the legs that belong to the current mode and no others. An amount left in a field
// outside the mode, or for a method not in multiSplitMethods, does not count.
double PaymentState::splitDistributed() const
{
    switch (splitMode) {
    case SplitPaymentMode::cashCard:
        return readSplitAmount(PaymentMethodType::cash) + readSplitAmount(PaymentMethodType::card);
    case SplitPaymentMode::cashCredit:
        return readSplitAmount(PaymentMethodType::cash) + readSplitAmount(PaymentMethodType::credit);
    case SplitPaymentMode::cardCredit:
        return readSplitAmount(PaymentMethodType::card) + readSplitAmount(PaymentMethodType::credit);
    case SplitPaymentMode::multi:
        break;
    }
    double sum = 0;
    for (PaymentMethodType method : multiSplitMethods)
        sum += readSplitAmount(method);
    return sum;
}

PaymentStatusLine PaymentState::computeMobileBottomStatus(double total, double changeAmount) const
{
    // Amounts are formatted by the caller's currency formatter; the line carries raw texts.
    switch (selectedMethod) {
    case PaymentMethodType::cash: {
        // A shortfall within the tolerance counts as paid, so a floating point residue does not
        // keep the line red.
        const double rest = std::clamp(total - cashReceived, 0.0, 999999.0);
        if (rest > Money::kTolerance)
            return { twoDecimals(rest), QStringLiteral("red"), QStringLiteral("Reste à payer") };
        return { twoDecimals(changeAmount), QStringLiteral("green"), QStringLiteral("Rendu monnaie") };
    }
    case PaymentMethodType::mealVoucher: {
        const double voucher = parseAmount(mealVoucherAmount);
        // With a total of 100.00 and a voucher of 60.00 the line asks for 40.00 more. A voucher
        // above the total is shown as covering it, without change.
        const double rest = clampTo(total - voucher, 0.0, total);
        if (rest > Money::kTolerance)
            return { twoDecimals(rest), QStringLiteral("orange"), QStringLiteral("Complément") };
        return { QStringLiteral("Couvert"), QStringLiteral("green"), QStringLiteral("Ticket Resto") };
    }
    case PaymentMethodType::split: {
        const double sum = splitDistributed();
        const double rest = std::clamp(total - sum, 0.0, 999999.0);
        if (rest > Money::kTolerance)
            return { twoDecimals(rest), QStringLiteral("red"), QStringLiteral("Reste à répartir") };
        return { twoDecimals(std::clamp(sum - total, 0.0, kMaxChange)), QStringLiteral("green"), QStringLiteral("Rendu / Solde") };
    }
    default:
        return { twoDecimals(total), QStringLiteral("green"), QStringLiteral("Net à encaisser") };
    }
}

QString PaymentState::formatServiceChargeLabel(double percent)
{
    if (percent <= 0.005)
        return QStringLiteral("Frais de service");
    const double whole = std::round(percent);
    // A rate within 0.01 of a whole number is shown whole: 10.004 gives 10%, while 12.5 keeps its
    // decimal.
    if (std::abs(percent - whole) >= 0.01)
        return QStringLiteral("Frais de service (") + Rounding::fixedText(percent, 1) + QStringLiteral("%)");
    return QStringLiteral("Frais de service (%1%)").arg(qint64(whole));
}

QString PaymentState::formatVatLabel(const QList<double>& lineRates, double defaultRate)
{
    // The set folds equal rates together, so lines at 20 and 20 give "TVA (20%)", while 10 and 20
    // give plain "TVA", as no single rate would be true. Without lines the default rate is shown.
    std::set<double> rates(lineRates.cbegin(), lineRates.cend());
    if (lineRates.isEmpty())
        rates = { defaultRate };
    if (rates.size() != 1)
        return QStringLiteral("TVA");
    const double rate = *rates.begin();
    const QString text = rate == std::floor(rate) ? QString::number(qint64(rate)) : Rounding::fixedText(rate, 1);
    return QStringLiteral("TVA (") + text + QStringLiteral("%)");
}

// Keeps the proposed cash equal to the total until the cashier enters an amount. The flag guards
// that entry: once it is false, a later tip or discount must not overwrite what was typed.
void PaymentState::syncCashFieldToTotal(const PaymentContext& context)
{
    if (!cashFollowsTotal || selectedMethod != PaymentMethodType::cash)
        return;
    cashReceived = effectiveTotalToCollect(context);
    cashReceivedText = twoDecimals(cashReceived);
}

void PaymentState::setTipAmount(const PaymentContext& context, double amount)
{
    // While tenderFixed() holds, the tip and the cash field stay as they are.
    if (tenderFixed())
        return;
    const double tip = std::clamp(amount, 0.0, 999999.0);
    tipAmount = tip;
    // No tip is stored as empty text and not as "0", the same form numpadClear() and
    // numpadBackspace() leave for this field.
    tipText = tip == 0 ? QString() : wholeOrTwoDecimals(tip);
    // Comes after tipAmount is set, because the total it copies includes the tip.
    syncCashFieldToTotal(context);
}

// The pair modes share the total again and set the third of the cash, card and credit legs to
// zero, dropping amounts typed before. The numpad goes to the first leg of the pair.
void PaymentState::switchSplitMode(SplitPaymentMode mode, double total)
{
    splitMode = mode;
    const auto [half, rest] = halvesOf(total);
    const QString zero = QStringLiteral("0.00");
    switch (mode) {
    case SplitPaymentMode::cashCard:
        splitCash = half;
        splitCard = rest;
        splitCredit = zero;
        numericTarget = NumericInputTarget::splitCash;
        break;
    case SplitPaymentMode::cashCredit:
        splitCash = half;
        splitCredit = rest;
        splitCard = zero;
        numericTarget = NumericInputTarget::splitCash;
        break;
    case SplitPaymentMode::cardCredit:
        splitCard = half;
        splitCredit = rest;
        splitCash = zero;
        numericTarget = NumericInputTarget::splitCard;
        break;
    case SplitPaymentMode::multi:
        // Here the legs keep their texts. The list must not be empty, as first() is called on it
        // just below; toggleMultiMethod() keeps that rule by refusing to remove the last method.
        if (multiSplitMethods.isEmpty())
            multiSplitMethods = { PaymentMethodType::cash, PaymentMethodType::card };
        numericTarget = splitTargetFor(multiSplitMethods.first());
        break;
    }
    replaceOnNextKey = true;
}

void PaymentState::selectMethod(PaymentMethodType method, double total, bool fromMainBlock)
{
    selectedMethod = method;
    if (!fromMainBlock) {
        // An open tip entry survives the change of tender. Otherwise the target falls back to the
        // cash received, which is home for the panes without an amount of their own.
        if (numericTarget != NumericInputTarget::tip)
            numericTarget = NumericInputTarget::cashReceived;
        return;
    }
    switch (method) {
    case PaymentMethodType::cash:
        numericTarget = NumericInputTarget::cashReceived;
        replaceOnNextKey = true;
        // Points or a tip taken while another tender was on show moved the total: a field the
        // cashier never typed in still proposes it, or Enter would record change never owed.
        if (cashFollowsTotal) {
            cashReceived = total;
            cashReceivedText = twoDecimals(total);
        }
        break;
    case PaymentMethodType::mealVoucher:
        numericTarget = NumericInputTarget::voucherAmount;
        replaceOnNextKey = true;
        // An amount already typed for the voucher is kept when the cashier leaves this tender and
        // returns; a blank field gets the total.
        if (mealVoucherAmount.trimmed().isEmpty())
            mealVoucherAmount = twoDecimals(total);
        break;
    case PaymentMethodType::split:
        numericTarget = splitMode == SplitPaymentMode::cardCredit ? NumericInputTarget::splitCard : NumericInputTarget::splitCash;
        replaceOnNextKey = true;
        break;
    default:
        if (numericTarget != NumericInputTarget::tip)
            numericTarget = NumericInputTarget::cashReceived;
        break;
    }
}

void PaymentState::toggleMultiMethod(PaymentMethodType method, double total)
{
    // Taken before the method joins the list, so an old amount in its own field does not reduce
    // what remains.
    const double remaining = std::clamp(total - splitDistributed(), 0.0, 9999999.0);
    if (!multiSplitMethods.contains(method)) {
        multiSplitMethods.append(method);
        // A new leg takes the remainder only if it holds nothing yet. In multi mode, with a total
        // of 100.00 and 60.00 in cash, adding the card fills it with 40.00; a card leg that
        // already holds 25.00 stays at 25.00.
        if (readSplitAmount(method) <= Money::kTolerance && remaining > Money::kTolerance)
            legText(method) = twoDecimals(remaining);
        numericTarget = splitTargetFor(method);
        return;
    }
    if (multiSplitMethods.size() <= 1)
        return;
    multiSplitMethods.removeAll(method);
    // Clearing the leg lets it take the remainder again if the method is added back.
    legText(method) = QStringLiteral("0.00");
    numericTarget = splitTargetFor(multiSplitMethods.first());
}

void PaymentState::addRemainingToLeg(PaymentMethodType method, double total)
{
    const double remaining = std::clamp(total - splitDistributed(), 0.0, 9999999.0);
    // What is missing is added to the leg and does not replace it: for 100.00 with 30.00 in cash
    // and 50.00 by card, the card becomes 70.00. When nothing is missing, the leg just gets its
    // two decimal form.
    legText(method) = twoDecimals(readSplitAmount(method) + remaining);
    numericTarget = splitTargetFor(method);
}

void PaymentState::setMealVoucherValue(double value)
{
    numericTarget = NumericInputTarget::voucherAmount;
    // Clamped to 0 through 999999 before it is written. Arming the replacement below lets the next
    // digit start a new amount instead of extending this one.
    mealVoucherAmount = wholeOrTwoDecimals(std::clamp(value, 0.0, 999999.0));
    replaceOnNextKey = true;
}

void PaymentState::quickCash(double amount)
{
    numericTarget = NumericInputTarget::cashReceived;
    cashReceived = amount;
    cashReceivedText = wholeOrTwoDecimals(amount);
    replaceOnNextKey = true;
    // A picked amount counts as typed, so a tip added afterwards changes the change due and not
    // the cash received.
    cashFollowsTotal = false;
}

// Gives the live text behind a target; the numpad methods edit the field through this reference.
// The return after the switch covers a value outside the enumeration.
QString& PaymentState::targetText(NumericInputTarget target)
{
    switch (target) {
    case NumericInputTarget::cashReceived:
        return cashReceivedText;
    case NumericInputTarget::tip:
        return tipText;
    case NumericInputTarget::voucherAmount:
        return mealVoucherAmount;
    case NumericInputTarget::splitCash:
        return splitCash;
    case NumericInputTarget::splitCard:
        return splitCard;
    case NumericInputTarget::splitCredit:
        return splitCredit;
    case NumericInputTarget::splitMealVoucher:
        return splitMealVoucher;
    case NumericInputTarget::splitCheck:
        return splitCheck;
    case NumericInputTarget::splitTransfer:
        return splitTransfer;
    case NumericInputTarget::splitMobilePay:
        return splitMobilePay;
    case NumericInputTarget::splitStoreVoucher:
        return splitStoreVoucher;
    }
    return cashReceivedText;
}

void PaymentState::focusNumericTarget(NumericInputTarget target)
{
    numericTarget = target;
    // Set even if the target was already the current one, so focusing a field again makes its
    // amount replaceable.
    replaceOnNextKey = true;
}

void PaymentState::numpadDigit(int digit, const PaymentContext& context)
{
    QString& buffer = targetText(numericTarget);
    const QString text = buffer.trimmed();
    const QString d = QString::number(digit);
    // A lone "0" is replaced too, so typing 0 then 5 gives "5" and not "05".
    if (replaceOnNextKey || text == u"0" || text == u"0.00" || text.isEmpty()) {
        buffer = d;
        replaceOnNextKey = false;
    } else {
        const qsizetype point = text.indexOf(u'.');
        // A third decimal is ignored and nothing else is updated: "12.3" accepts a 4, but "12.34"
        // stays as it is.
        if (point >= 0 && text.size() - point - 1 >= 2)
            return;
        buffer = text + d;
    }
    syncAfterTargetChange(buffer, context);
}

void PaymentState::numpadDot(const PaymentContext& context)
{
    QString& buffer = targetText(numericTarget);
    const QString text = buffer.trimmed();
    if (replaceOnNextKey || text.isEmpty() || text == u"0.00") {
        // The leading zero keeps the text readable as a number. Since "0." is none of the texts
        // numpadDigit() replaces, a 5 typed next gives "0.5".
        buffer = QStringLiteral("0.");
        replaceOnNextKey = false;
    } else if (!text.contains(u'.')) {
        buffer = text + u'.';
    } else {
        // A second point is dropped and the amount stays the same.
        buffer = text;
    }
    syncAfterTargetChange(buffer, context);
}

void PaymentState::numpadClear(const PaymentContext& context)
{
    targetText(numericTarget) = numericTarget == NumericInputTarget::tip ? QString() : QStringLiteral("0");
    replaceOnNextKey = true;
    // The tip field is left blank, so the zero is passed explicitly. For the cash received this
    // also ends the following of the total, and the cleared field is not filled again by a later
    // tip.
    syncAfterTargetChange(QStringLiteral("0"), context);
}

void PaymentState::numpadBackspace(const PaymentContext& context)
{
    QString& buffer = targetText(numericTarget);
    const QString empty = numericTarget == NumericInputTarget::tip ? QString() : QStringLiteral("0");
    // While an amount is still a proposal, one press removes all of it, as a digit would.
    if (replaceOnNextKey) {
        buffer = empty;
    } else {
        QString text = buffer.trimmed();
        if (!text.isEmpty())
            text.chop(1);
        // Deleting the last character leaves the field at its empty form and arms replacement, so
        // "5" goes to "0" and the next digit starts afresh. A lone minus sign is no amount and is
        // treated the same way.
        if (text.isEmpty() || text == u"-") {
            buffer = empty;
            replaceOnNextKey = true;
        } else {
            buffer = text;
        }
    }
    syncAfterTargetChange(buffer.isEmpty() ? QStringLiteral("0") : buffer, context);
}

void PaymentState::addCash(double amount, const PaymentContext& context)
{
    // Adds to the amount in place, even a proposed one: with 83.50 proposed in cash, "+10" gives
    // 93.50.
    const double base = numericTarget == NumericInputTarget::cashReceived ? cashReceived : parseAmount(targetText(numericTarget));
    const double value = std::clamp(base + amount, 0.0, 999999.0);
    targetText(numericTarget) = wholeOrTwoDecimals(value);
    // The sum is no longer a proposal: after "70", typing 5 gives "705".
    replaceOnNextKey = false;
    syncAfterTargetChange(targetText(numericTarget), context);
}

// Carries the edited text into the fields that depend on it. It relies on numericTarget still
// naming the field that was edited.
void PaymentState::syncAfterTargetChange(const QString& text, const PaymentContext& context)
{
    const double value = parseAmount(text);
    const auto balance = [&](QString& other) {
        const double total = effectiveTotalToCollect(context);
        // In a pair mode the other leg takes the rest of the total: with 100.00 to collect, 30
        // typed in cash sets the card to 70.00, and 120 sets it to 0.00. The total is worked out
        // here so that it includes the current tip and points.
        other = twoDecimals(clampTo(total - value, 0.0, total));
    };
    switch (numericTarget) {
    case NumericInputTarget::cashReceived:
        cashReceived = value;
        cashFollowsTotal = false;
        break;
    case NumericInputTarget::tip:
        // The number is clamped while the text stays as typed. The cash proposal is then synced,
        // as the tip is part of the total.
        tipAmount = std::clamp(value, 0.0, 999999.0);
        syncCashFieldToTotal(context);
        break;
    case NumericInputTarget::splitCash:
        if (splitMode == SplitPaymentMode::cashCard)
            balance(splitCard);
        else if (splitMode == SplitPaymentMode::cashCredit)
            balance(splitCredit);
        break;
    case NumericInputTarget::splitCard:
        if (splitMode == SplitPaymentMode::cashCard)
            balance(splitCash);
        else if (splitMode == SplitPaymentMode::cardCredit)
            balance(splitCredit);
        break;
    // The voucher amount and the remaining legs live in their text alone. In multi mode no leg is
    // balanced, including cash and card, so what is missing stays visible until it is distributed.
    default:
        break;
    }
}

// Returns the exact total followed by up to three larger amounts in rising order. For 83.50 that
// is 83.50, 90, 100 and 150.
QList<double> PaymentState::computeSmartTenders(double total)
{
    const double x = total < 0 ? 0.0 : total;
    QList<double> candidates;
    const auto add = [&](double value) {
        // Refuses amounts that do not exceed the total, so a step that divides it exactly adds
        // nothing, and drops those already offered.
        if (value > x + Money::kTolerance && !candidates.contains(value))
            candidates.append(value);
    };
    // The next multiple of 5 strictly above the total: 3 gives 5, and 5 gives 10.
    if (x < 10)
        add((std::floor(x / 5) + 1) * 5);
    for (double step : { 10.0, 50.0, 100.0, 200.0 })
        add(std::ceil(x / step) * step);
    for (double fixed : { 10.0, 20.0, 50.0, 100.0, 150.0, 200.0, 300.0, 400.0, 500.0, 1000.0, 2000.0 })
        add(fixed);
    // Large totals run past the fixed list. For 2500 only 2600 has been found so far, and this
    // step adds 2700 and 3000.
    if (candidates.size() < 3) {
        const double hundred = (std::floor(x / 100) + 1) * 100;
        add(hundred);
        add(hundred + 100);
        add((std::floor(x / 500) + 1) * 500);
        add((std::floor(x / 1000) + 1) * 1000);
    }
    std::sort(candidates.begin(), candidates.end());
    QList<double> result { x };
    for (int i = 0; i < candidates.size() && i < 3; ++i)
        result.append(candidates.at(i));
    return result;
}

QString PaymentState::formatCompactAmount(double amount)
{
    const double whole = std::round(amount);
    // 12.5 gives "12,50" with a comma, while a value within the tolerance of a whole number loses
    // its decimals.
    if (std::abs(amount - whole) >= Money::kTolerance)
        return Rounding::fixedText(amount, 2).replace(u'.', u',');
    return QString::number(qint64(whole));
}

// Estimates the part of the total that would be settled in cash, which is what the limits in
// complianceLevel() apply to. For a cash payment this is the total and not the amount handed over,
// since the change goes back.
double PaymentState::previewCashLegAmount(double total) const
{
    switch (selectedMethod) {
    case PaymentMethodType::cash:
        return total;
    case PaymentMethodType::split: {
        const bool hasCash = splitMode == SplitPaymentMode::cashCard || splitMode == SplitPaymentMode::cashCredit
            || (splitMode == SplitPaymentMode::multi && multiSplitMethods.contains(PaymentMethodType::cash));
        return hasCash ? clampTo(readSplitAmount(PaymentMethodType::cash), 0.0, total) : 0.0;
    }
    case PaymentMethodType::mealVoucher: {
        if (mealVoucherTopUpByCard)
            return 0;
        bool ok = false;
        double voucher = parseAmount(mealVoucherAmount, &ok);
        // A blank or unreadable voucher amount is taken as covering the total. Read as 0, it would
        // make the whole sale look like cash.
        if (!ok)
            voucher = total;
        return clampTo(total - voucher, 0.0, total);
    }
    case PaymentMethodType::voucher:
        if (voucherTopUpByCard || !validatedVoucher)
            return 0;
        // A validated voucher with 30.00 left on a total of 100.00 leaves 70.00 in cash; one worth
        // more than the total leaves nothing.
        return clampTo(total - std::min(validatedVoucher->remaining_amount, total), 0.0, total);
    default:
        return 0;
    }
}

CashLimitComplianceLevel PaymentState::complianceLevel(const PaymentContext& context, double total) const
{
    const double cash = previewCashLegAmount(total);
    if (cash <= Money::kTolerance)
        return CashLimitComplianceLevel::ok;
    // Tested before the lower limit, so that the stronger level wins when both apply. The bound
    // sits half a cent under 20000, so a sum just below it through floating point still counts.
    if (context.warnOrBlockCashLimit20000 && cash >= 19999.995)
        return CashLimitComplianceLevel::warnOrBlock20000;
    // Here exactly 5000.00 passes and 5000.01 warns.
    if (context.warnCashLimit5000B2b && context.customerIsB2b && cash > 5000.005)
        return CashLimitComplianceLevel::warnB2b5000;
    return CashLimitComplianceLevel::ok;
}

// The duty is 0.25% of the cash, rounded to the centime: 1000.00 is 100000 centimes, divided by
// 400 gives 250, so 2.50.
double PaymentState::stampDuty(double cash)
{
    // In whole centimes: 58.00 gives 14.5 centimes exactly, which rounds up, where the product
    // in floating point falls just below the half.
    return std::round(double(std::llround(cash * 100)) / 400.0) / 100;
}
