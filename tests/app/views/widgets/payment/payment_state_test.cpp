/*
 * Checks the sums and texts of the checkout without a window on screen. A PaymentState is opened
 * on a total, then keys, mode switches or direct field writes change it, and its texts and amounts
 * are read back. The CheckoutTender tests go one step further: compute() turns that state into a
 * refusal message or into the figures and payment details of the sale. Steps in a test often share
 * one state, so each starts from the texts, mode and focus left by the ones before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "config/app_theme.h"
#include "utils/figure_limits.h"
#include "views/widgets/payment/checkout_tender.h"
#include "views/widgets/payment/payment_state.h"

namespace {

PaymentContext due(double amount)
{
    PaymentContext c;
    c.amountDue = amount;
    return c;
}

// Expands to a declaration and a call, so it needs a block around it and cannot be the body of an
// unbraced loop or condition. The caller supplies the last semicolon.
#define OPENED_ON(name, amount) \
    PaymentState name;            \
    name.initFrom(amount, false, true, false)

} // namespace

// The first tender is the exact total and the others rise from it. Their number is not fixed:
// 1999.99 gives three, the other totals four, and a total of 0 still offers 5, 10 and 20.
TEST(PaymentState, QuickTendersFromTheTotal)
{
    const struct {
        double total;
        QList<double> tenders;
    } cases[] = {
        { 84.50, { 84.50, 90, 100, 150 } }, { 7.30, { 7.30, 10, 20, 50 } },      { 0, { 0, 5, 10, 20 } },
        { 100, { 100, 150, 200, 300 } },    { 2350, { 2350, 2400, 2500, 3000 } }, { 1999.99, { 1999.99, 2000, 2100 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaymentState::computeSmartTenders(c.total), c.tenders) << c.total;
    EXPECT_EQ(PaymentState::formatCompactAmount(84.5), QStringLiteral("84,50"));
    EXPECT_EQ(PaymentState::formatCompactAmount(100), QStringLiteral("100"));
}

TEST(PaymentState, NumpadKeysFollowTheirRules)
{
    OPENED_ON(s, 84.50);
    const PaymentContext c = due(84.50);
    EXPECT_EQ(s.cashReceivedText, QStringLiteral("84.50"));
    // The first key replaces the prefilled 84.50 instead of extending it, so the text goes 1, 10,
    // 100. Typing also stops the cash from following the total.
    for (int d : { 1, 0, 0 })
        s.numpadDigit(d, c);
    EXPECT_EQ(s.cashReceivedText, QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(s.cashReceived, 100);
    EXPECT_FALSE(s.cashFollowsTotal);

    s.numpadClear(c);
    s.numpadDigit(1, c);
    s.numpadDigit(2, c);
    s.numpadDot(c);
    s.numpadDigit(5, c);
    s.numpadDigit(0, c);
    s.numpadDigit(7, c); // a third decimal is ignored
    EXPECT_EQ(s.cashReceivedText, QStringLiteral("12.50"));
    s.numpadDot(c);
    EXPECT_EQ(s.cashReceivedText, QStringLiteral("12.50"));

    // Written straight into the field with replacement off, so that the dot works on this very
    // text. A zero amount restarts with a fresh dot, whereas 12.50 above ignored the key.
    s.cashReceivedText = QStringLiteral("0.00");
    s.replaceOnNextKey = false;
    s.numpadDot(c);
    EXPECT_EQ(s.cashReceivedText, QStringLiteral("0."));

    s.cashReceivedText = QStringLiteral("12.30");
    s.cashReceived = 12.30;
    s.addCash(50, c);
    EXPECT_EQ(s.cashReceivedText, QStringLiteral("62.30"));

    // Removing the last digit leaves 0, not an empty text. Replacement is armed again so that the
    // next digit takes the place of that 0 instead of giving 05.
    s.cashReceivedText = QStringLiteral("5");
    s.replaceOnNextKey = false;
    s.numpadBackspace(c);
    EXPECT_EQ(s.cashReceivedText, QStringLiteral("0"));
    EXPECT_TRUE(s.replaceOnNextKey);

    // The same keys now go to the tip, the focused target. Unlike the cash field it may become
    // empty, and addCash then fills the tip: 84.50 due + 10 = 94.50 to collect.
    PaymentContext tips = c;
    tips.enableTips = true;
    s.focusNumericTarget(NumericInputTarget::tip);
    s.tipText = QStringLiteral("5");
    s.replaceOnNextKey = false;
    s.numpadBackspace(tips);
    EXPECT_EQ(s.tipText, QString());
    s.addCash(10, tips);
    EXPECT_EQ(s.tipText, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(s.effectiveTotalToCollect(tips), 94.50);
}

TEST(PaymentState, TwoLegSplitsBalanceOnTheOtherLeg)
{
    OPENED_ON(s, 100);
    const PaymentContext c = due(100);
    // Each leg starts at half of 100 and the keys go to the cash leg, whose first key replaces the
    // 50.00. Typing 30 leaves 100 - 30 = 70.00 for the card.
    s.switchSplitMode(SplitPaymentMode::cashCard, 100);
    EXPECT_EQ(s.splitCash, QStringLiteral("50.00"));
    EXPECT_EQ(s.splitCard, QStringLiteral("50.00"));
    EXPECT_EQ(s.splitCredit, QStringLiteral("0.00"));
    s.numpadDigit(3, c);
    s.numpadDigit(0, c);
    EXPECT_EQ(s.splitCard, QStringLiteral("70.00"));
    // The cash leg goes to 300, is cleared, then typed as 130. Above the total the card leg stops
    // at 0.00 instead of going to -30.
    s.numpadDigit(0, c);
    s.numpadClear(c);
    for (int d : { 1, 3, 0 })
        s.numpadDigit(d, c);
    EXPECT_EQ(s.splitCard, QStringLiteral("0.00"));

    s.switchSplitMode(SplitPaymentMode::cashCredit, 100);
    s.focusNumericTarget(NumericInputTarget::splitCredit);
    s.numpadDigit(2, c);
    s.numpadDigit(0, c);
    EXPECT_EQ(s.splitCash, QStringLiteral("50.00")); // the credit leg never drives the other
    s.selectedMethod = PaymentMethodType::split;
    // Half of 10.01 is 5.005: the cash leg gets 5.00 and the card leg the remainder, 5.01.
    // Rounding both halves the same way would miss the total by a centime.
    s.switchSplitMode(SplitPaymentMode::cashCard, 10.01);
    EXPECT_EQ(s.splitCash, QStringLiteral("5.00"));
    EXPECT_EQ(s.splitCard, QStringLiteral("5.01")); // the odd cent is not left out
    EXPECT_EQ(s.computeMobileBottomStatus(10.01, 0).label, QStringLiteral("Rendu / Solde"));
    EXPECT_EQ(s.computeMobileBottomStatus(10.01, 0).amountText, QStringLiteral("0.00"));
    s.splitCard = QStringLiteral("4.00");
    EXPECT_EQ(s.computeMobileBottomStatus(10.01, 0).label, QStringLiteral("Reste à répartir"));
}

// The legs a split starts with cover the total to the cent, whatever its last cent.
TEST(PaymentState, TheOfferedSplitLegsAddUpToTheTotal)
{
    for (const double total : { 25.15, 99.99, 10.05, 100.01, 45.55, 12.35, 80.0 }) {
        PaymentState s;
        s.initFrom(total, false, false, false);
        // The legs become whole centimes before they are added, so integers are compared and no
        // binary remainder can hide or fake a difference.
        const auto cents = [](const QString& text) { return qRound64(text.toDouble() * 100); };
        EXPECT_EQ(cents(s.splitCash) + cents(s.splitCard), qRound64(total * 100)) << total;
        for (const SplitPaymentMode mode : { SplitPaymentMode::cashCard, SplitPaymentMode::cashCredit, SplitPaymentMode::cardCredit }) {
            s.switchSplitMode(mode, total);
            // The three legs are added though a mode uses two, so a leg left filled by the
            // previous mode would show up as an excess.
            EXPECT_EQ(cents(s.splitCash) + cents(s.splitCard) + cents(s.splitCredit), qRound64(total * 100)) << total;
        }
    }
}

TEST(PaymentState, LoyaltyOfferAndTipBounds)
{
    PaymentContext c = due(120);
    c.customerIsWalkIn = false;
    c.customerLoyaltyPoints = 350;
    c.loyaltyPointValue = 0.5;
    // 350 points at 0.5 are worth 175, more than the 120 due. The discount stops at 120 and takes
    // only the points that pay for it, 120 / 0.5 = 240.
    const LoyaltyOffer offer = PaymentState::computeLoyaltyOffer(c);
    EXPECT_TRUE(offer.eligible);
    EXPECT_DOUBLE_EQ(offer.discount, 120);
    EXPECT_DOUBLE_EQ(offer.points, 240);
    c.customerLoyaltyPoints = 0.5;
    EXPECT_FALSE(PaymentState::computeLoyaltyOffer(c).eligible);
    // A whole balance whose value rounds up to the cent asks no more points than it holds.
    const struct {
        // 10.05 points at 0.1 are worth 1.005. Rounded to a discount of 1.01, that divides back to
        // 10.1 points, more than the customer holds, hence the upper bound checked below.
        double points, value, due;
    } balances[] = { { 10.05, 0.1, 50 }, { 3.33, 0.25, 50 }, { 12.35, 0.5, 50 }, { 101.5, 0.01, 50 } };
    for (const auto& b : balances) {
        c = due(b.due);
        c.customerIsWalkIn = false;
        c.customerLoyaltyPoints = b.points;
        c.loyaltyPointValue = b.value;
        const LoyaltyOffer whole = PaymentState::computeLoyaltyOffer(c);
        EXPECT_TRUE(whole.eligible) << b.points;
        EXPECT_LE(whole.points, b.points) << b.points << " at " << b.value;
    }

    OPENED_ON(s, 57.35);
    PaymentContext tips = due(57.35);
    tips.enableTips = true;
    s.setTipAmount(tips, 999990 + 20);
    EXPECT_DOUBLE_EQ(s.tipAmount, 999999);
    tips.enableTips = false;
    EXPECT_DOUBLE_EQ(s.effectiveTotalToCollect(tips), 57.35); // a tip counts only while tips are on
    EXPECT_EQ(PaymentState::formatServiceChargeLabel(10), QStringLiteral("Frais de service (10%)"));
    EXPECT_EQ(PaymentState::formatServiceChargeLabel(12.5), QStringLiteral("Frais de service (12.5%)"));
    // With two rates no single percentage fits, so the label is bare; with none it falls back on
    // the second argument.
    EXPECT_EQ(PaymentState::formatVatLabel({ 20, 10 }, 20), QStringLiteral("TVA"));
    EXPECT_EQ(PaymentState::formatVatLabel({}, 20), QStringLiteral("TVA (20%)"));
}

TEST(CheckoutTender, TendersWithinTheirTolerances)
{
    OPENED_ON(s, 100);
    // The two amounts sit on either side of the tolerance: 0.004 short counts as paid, 0.006 short
    // is refused.
    s.cashReceived = 100 - 0.004;
    EXPECT_FALSE(CheckoutTender::compute(s, 100, true, QStringLiteral("DH")).refusal);
    s.cashReceived = 100 - 0.006;
    EXPECT_TRUE(CheckoutTender::compute(s, 100, true, QStringLiteral("DH")).refusal);

    s.selectedMethod = PaymentMethodType::mealVoucher;
    // A voucher above the total keeps both figures: 120 is what was handed over, 100 the part used
    // for the sale.
    s.mealVoucherAmount = QStringLiteral("120.00");
    CheckoutTender t = CheckoutTender::compute(s, 100, true, QStringLiteral("DH"));
    EXPECT_EQ(t.method, PaymentMethodType::mealVoucher);
    EXPECT_DOUBLE_EQ(t.amountPaid, 120);
    EXPECT_DOUBLE_EQ(t.mealVoucherAmount, 100);
    s.mealVoucherAmount = QString();
    t = CheckoutTender::compute(s, 100, true, QStringLiteral("DH"));
    EXPECT_DOUBLE_EQ(t.mealVoucherAmount, 100); // an empty field counts as the whole total

    s.selectedMethod = PaymentMethodType::split;
    s.splitMode = SplitPaymentMode::cashCard;
    s.splitCash = QStringLiteral("49.995");
    s.splitCard = QStringLiteral("50");
    EXPECT_FALSE(CheckoutTender::compute(s, 100, true, QStringLiteral("DH")).refusal);
    s.splitCash = QStringLiteral("49,98");
    EXPECT_EQ(CheckoutTender::compute(s, 100, true, QStringLiteral("DH")).refusal.value_or(QString()),
              QStringLiteral("La somme des règlements mixtes est inférieure au total à encaisser."));
    // A centime short is short, whatever the total and the legs (the binary sum falls on either
    // side of the limit).
    for (const auto& [total, cash, card] : {std::tuple {100.0, "50", "49.99"}, std::tuple {0.03, "0.01", "0.01"}, std::tuple {57.43, "28.71", "28.71"},
             std::tuple {1999.99, "999.99", "999.99"}}) {
        s.splitCash = QString::fromLatin1(cash);
        s.splitCard = QString::fromLatin1(card);
        EXPECT_TRUE(CheckoutTender::compute(s, total, true, QStringLiteral("DH")).refusal) << total;
    }
    s.splitCard = QStringLiteral("50");

    s.splitMode = SplitPaymentMode::multi;
    // Credit 50 + voucher 50 covers the 100 exactly, so the refusal comes from the credit leg and
    // not from a shortfall.
    s.multiSplitMethods = { PaymentMethodType::credit, PaymentMethodType::voucher };
    s.splitCredit = QStringLiteral("50");
    s.splitStoreVoucher = QStringLiteral("50");
    EXPECT_EQ(CheckoutTender::compute(s, 100, true, QStringLiteral("DH")).refusal.value_or(QString()),
              QStringLiteral("Impossible d'accorder un crédit au \"Client Passager\". Veuillez sélectionner un compte client existant."));
    // Over-payment with a credit leg: nothing can be given back, the excess is refused.
    s.splitStoreVoucher = QStringLiteral("0");
    s.multiSplitMethods = { PaymentMethodType::cash, PaymentMethodType::credit };
    s.splitCash = QStringLiteral("60");
    s.splitCredit = QStringLiteral("60");
    // The legs make 120 for 100 due. The third argument is now false, which keeps the walk-in
    // credit refusal out of the way.
    EXPECT_TRUE(CheckoutTender::compute(s, 100, false, QStringLiteral("DH")).refusal);
}

// Cash is stored as handed over and given back: beyond what the change box can show (or any
// real amount) the screen and the stored sale would tell two different stories.
TEST(CheckoutTender, TenderedFiguresStayWithinWhatTheScreenShows)
{
    const QString changeCap = QStringLiteral("Montant reçu en espèces invalide : la monnaie à rendre ne peut dépasser ")
        + AppTheme::formatCurrency(999999, QStringLiteral("DH")) + QStringLiteral(". Vérifiez le montant saisi.");
    const QString legCap = QStringLiteral("Part espèces invalide : la monnaie à rendre ne peut dépasser ")
        + AppTheme::formatCurrency(999999, QStringLiteral("DH")) + QStringLiteral(". Vérifiez le montant saisi.");
    const QString figure = *FigureLimits::amountRefusal(1e20);
    // With 100 due, 1000099 gives back exactly 999 999, and one centime more is refused. For the
    // twenty-digit figure, cash still answers with its change message, while a split leg and a
    // voucher give the general amount message: in a split, that message wins over the one about
    // change.
    const struct {
        PaymentMethodType method;
        QString entered; // the cash received, the cash leg (card leg 0) or the meal voucher
        std::optional<QString> refusal;
    } cases[] = {
        { PaymentMethodType::cash, QStringLiteral("1000099"), std::nullopt }, // 999 999,00 back, as shown
        { PaymentMethodType::cash, QStringLiteral("1000099.01"), changeCap },
        { PaymentMethodType::cash, QStringLiteral("99999999999999999999"), changeCap },
        { PaymentMethodType::split, QStringLiteral("1000099"), std::nullopt },
        { PaymentMethodType::split, QStringLiteral("1000099.01"), legCap },
        { PaymentMethodType::split, QStringLiteral("99999999999999999999"), figure },
        { PaymentMethodType::mealVoucher, QStringLiteral("999999"), std::nullopt },
        { PaymentMethodType::mealVoucher, QStringLiteral("99999999999999999999"), figure },
    };
    for (const auto& c : cases) {
        OPENED_ON(s, 100);
        s.selectedMethod = c.method;
        // Cash is read from the number, the split leg and the voucher from their texts. Each case
        // fills them all, and the selected method decides which one counts.
        s.cashReceived = PaymentState::parseAmount(c.entered);
        s.splitMode = SplitPaymentMode::cashCard;
        s.splitCash = c.entered;
        s.splitCard = QStringLiteral("0");
        s.mealVoucherAmount = c.entered;
        const CheckoutTender t = CheckoutTender::compute(s, 100, true, QStringLiteral("DH"));
        EXPECT_EQ(t.refusal.value_or(QString()).toStdString(), c.refusal.value_or(QString()).toStdString()) << c.entered.toStdString();
        if (!c.refusal && c.method != PaymentMethodType::mealVoucher) {
            EXPECT_DOUBLE_EQ(t.changeGiven, 999999);
            EXPECT_DOUBLE_EQ(t.changeGiven, std::clamp(t.amountPaid - 100, 0.0, 999999.0));
        }
    }
}

TEST(CheckoutTender, PaymentDetailsKeepTheirOrder)
{
    OPENED_ON(s, 200);
    s.selectedMethod = PaymentMethodType::split;
    s.splitMode = SplitPaymentMode::multi;
    s.multiSplitMethods = { PaymentMethodType::cash, PaymentMethodType::check, PaymentMethodType::transfer, PaymentMethodType::mobilePay };
    s.splitCash = QStringLiteral("50");
    s.splitCheck = QStringLiteral("50");
    s.splitTransfer = QStringLiteral("50");
    s.splitMobilePay = QStringLiteral("50");
    s.checkNumber = QStringLiteral(" 0048921 ");
    s.checkBank = QStringLiteral("CIH Bank");
    s.checkDueDate = QStringLiteral("01/03/2027");
    s.transferRef = QStringLiteral("VIR-1");
    s.transferBank = QStringLiteral("BMCE");
    s.mobilePayRef = QStringLiteral("SMS-9");
    CheckoutTender t = CheckoutTender::compute(s, 200, true, QStringLiteral("DH"));
    t.appendCashAndLoyaltyMeta(false, true, 0, 0);
    // Compared as text, so the order of the keys matters as well as their values. The check number
    // loses its outer spaces, the one bank written is the check's, and the stamp duty is on the
    // cash leg alone: 50 x 0.0025 = 0.125, written 0.13.
    EXPECT_EQ(t.metaJson().value_or(QString()),
              QStringLiteral(R"({"check_number":"0048921","bank":"CIH Bank","transfer_ref":"VIR-1","provider":"CIH Pay","mobile_ref":"SMS-9","stamp_duty_025":0.13})"));
    // 0.0025 on one dirham rounds to nothing and is still written.
    CheckoutTender one;
    one.cashAmount = 1;
    one.appendCashAndLoyaltyMeta(false, true, 0, 0);
    EXPECT_EQ(one.metaJson().value_or(QString()), QStringLiteral(R"({"stamp_duty_025":0.0})"));
    // Half a centime goes up, as on paper, where the binary product falls just below it.
    for (const auto& [cash, duty] : {std::pair {3333.0, 8.33}, std::pair {58.0, 0.15}, std::pair {410.0, 1.03}, std::pair {1000.0, 2.5}, std::pair {1.0, 0.0}})
        EXPECT_DOUBLE_EQ(PaymentState::stampDuty(cash), duty) << cash;
    // Without details there is no JSON at all, rather than an empty object.
    EXPECT_FALSE(CheckoutTender().metaJson().has_value());
}
