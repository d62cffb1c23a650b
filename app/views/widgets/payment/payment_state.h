#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "core/hardware/tpe_service.h"
#include "models/sale_order.h"
#include "app/models/store_voucher.h"

enum class SplitPaymentMode { cashCard, cashCredit, cardCredit, multi };
QString splitPaymentModeLabel(SplitPaymentMode mode);

// The amount field that the shared numpad edits.
enum class NumericInputTarget {
    cashReceived,
    tip,
    voucherAmount,
    splitCash,
    splitCard,
    splitCredit,
    splitMealVoucher,
    splitCheck,
    splitTransfer,
    splitMobilePay,
    splitStoreVoucher,
};
QString numericTargetLabel(NumericInputTarget target);
NumericInputTarget splitTargetFor(PaymentMethodType method);

enum class CashLimitComplianceLevel { ok, warnB2b5000, warnOrBlock20000 };

struct LoyaltyOffer {
    bool eligible = false;
    double discount = 0;
    double points = 0;
};

// The status line of the compact layout. `role` names the theme colour: "green", "red" or "orange".
struct PaymentStatusLine {
    QString amountText;
    QString role;
    QString label;
};

// What the checkout reads of the cart and the settings at one moment; the dialog builds it
// afresh at every refresh so that nothing derived is ever cached.
struct PaymentContext {
    double amountDue = 0;
    bool enableTips = false;
    bool loyaltyEnabled = true;
    double loyaltyPointValue = 1.0;
    bool customerIsWalkIn = true;
    bool customerIsB2b = false;
    double customerLoyaltyPoints = 0;
    bool warnCashLimit5000B2b = true;
    bool warnOrBlockCashLimit20000 = true;
    bool trackCashStampDuty025 = false;
};

// Every input of the checkout dialog: the tender, the amounts typed on the numpad, the details of
// checks, transfers, mobile payments and vouchers, the tip, the loyalty redemption, the terminal
// exchange and the after-sale options. Panes read it and change it through update(), which
// applies a set of changes and announces them once. UI thread only.
class PaymentState : public QObject {
    Q_OBJECT

public:
    explicit PaymentState(QObject* parent = nullptr);

    // Applies `change` and emits changed() once.
    void update(const std::function<void(PaymentState&)>& change);

    PaymentMethodType selectedMethod = PaymentMethodType::cash;
    NumericInputTarget numericTarget = NumericInputTarget::cashReceived;
    QString cashReceivedText;
    double cashReceived = 0;
    SplitPaymentMode splitMode = SplitPaymentMode::cashCard;
    QString splitCash;
    QString splitCard;
    QString splitCredit;
    QString splitMealVoucher = QStringLiteral("0.00");
    QString splitCheck = QStringLiteral("0.00");
    QString splitTransfer = QStringLiteral("0.00");
    QString splitMobilePay = QStringLiteral("0.00");
    QString splitStoreVoucher = QStringLiteral("0.00");
    QList<PaymentMethodType> multiSplitMethods { PaymentMethodType::cash, PaymentMethodType::card };
    QString mealVoucherAmount;
    bool mealVoucherTopUpByCard = false;
    QString checkNumber;
    QString checkBank;
    QString checkDueDate;
    QString transferRef;
    QString transferBank;
    QString mobilePayProvider = QStringLiteral("CIH Pay");
    QString mobilePayRef;
    QString voucherCode;
    std::optional<StoreVoucher> validatedVoucher;
    bool isCheckingVoucher = false;
    std::optional<QString> voucherError;
    bool voucherTopUpByCard = false;
    bool useLoyaltyPoints = false;
    bool tipSectionOpen = false;
    QString tipText;
    double tipAmount = 0;
    bool itemsExpanded = false;
    QString cardAuthCode;
    bool electronicTpe = false;
    bool tpeInProgress = false;
    std::optional<QString> tpeStatusMessage;
    std::optional<TpeTransactionResult> tpeResult;
    std::optional<double> tpeAuthorizedAmount;
    bool printReceipt = true;
    bool openDrawer = true;
    bool isSubmitting = false;
    bool replaceOnNextKey = true;
    bool cashFollowsTotal = true;

    // A card being charged on the terminal, or approved there, fixes what the sale is paid with:
    // the tender, the tip and the loyalty redemption.
    bool tenderFixed() const { return tpeInProgress || (tpeResult && tpeResult->approved && tpeAuthorizedAmount); }

    // The opening values from the amount due.
    void initFrom(double amountDue, bool autoPrintReceipt, bool drawerOnCash, bool electronic);

    // Amounts.
    // The most change the dialog shows; the submission refuses a tender that would give more,
    // so that the sale stores the change the cashier read.
    static constexpr double kMaxChange = 999999.0;
    static double parseAmount(const QString& text, bool* ok = nullptr);
    static LoyaltyOffer computeLoyaltyOffer(const PaymentContext& context);
    double activeLoyaltyDiscount(const PaymentContext& context) const;
    double tipShown(const PaymentContext& context) const;
    double effectiveTotalToCollect(const PaymentContext& context) const;
    double change(const PaymentContext& context) const;
    double readSplitAmount(PaymentMethodType method) const;
    QString& legText(PaymentMethodType method);
    // Sum of the legs the current split mode takes.
    double splitDistributed() const;
    PaymentStatusLine computeMobileBottomStatus(double total, double change) const;
    static QString formatServiceChargeLabel(double percent);
    // "TVA (20%)" for one rate, "TVA" for several; the default rate without lines.
    static QString formatVatLabel(const QList<double>& lineRates, double defaultRate);

    // Changes made inside an update().
    void syncCashFieldToTotal(const PaymentContext& context);
    void setTipAmount(const PaymentContext& context, double amount);
    void switchSplitMode(SplitPaymentMode mode, double total);
    void selectMethod(PaymentMethodType method, double total, bool fromMainBlock);
    void toggleMultiMethod(PaymentMethodType method, double total);
    void addRemainingToLeg(PaymentMethodType method, double total);
    void setMealVoucherValue(double value);
    void quickCash(double amount);

    // The numpad.
    QString& targetText(NumericInputTarget target);
    void focusNumericTarget(NumericInputTarget target);
    void numpadDigit(int digit, const PaymentContext& context);
    void numpadDot(const PaymentContext& context);
    void numpadClear(const PaymentContext& context);
    void numpadBackspace(const PaymentContext& context);
    void addCash(double amount, const PaymentContext& context);
    void syncAfterTargetChange(const QString& text, const PaymentContext& context);

    // Quick tenders of the cash pane.
    static QList<double> computeSmartTenders(double total);
    static QString formatCompactAmount(double amount);

    // Fiscal preview.
    double previewCashLegAmount(double total) const;
    CashLimitComplianceLevel complianceLevel(const PaymentContext& context, double total) const;
    static double stampDuty(double cash);

    // Text helpers shared by the panes.
    static QString twoDecimals(double value);
    static std::pair<QString, QString> halvesOf(double total);
    static QString wholeOrTwoDecimals(double value);

signals:
    void changed();
};
