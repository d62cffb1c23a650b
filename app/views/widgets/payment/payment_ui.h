#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "models/sale_order.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;
class PaymentState;
class SettingsProvider;
class CartProvider;
struct PaymentContext;

// The fixed tender colours of the checkout (the status colours of the cashier screens), one
// table so that no pane spells a colour out.
namespace PaymentPalette {
QColor success();   // green of success notices and of cash
QColor failure();   // red of failures
QColor amber();     // amber of warnings, credit and queued prints
QColor cardBlue();  // the card tender and the terminal
QColor teal();      // meal vouchers, tips and service charge
QColor indigo();    // split payments
QColor checkBlue(); // checks
QColor transferTeal();
QColor violet();    // mobile pay
QColor methodColour(PaymentMethodType method);
} // namespace PaymentPalette

namespace PaymentUi {
QString css(const QColor& colour);
QString money(double amount);
QString icon(const QString& name);
QFont iconFont(int pixelSize);
// A read-only amount field that shows its cursor; the numpad types into it.
QLineEdit* amountField(QWidget* parent, const QString& objectName);
void styleAmountField(QLineEdit* field, const QColor& frame, bool active);
// A push button styled for touch, filled with `colour` when `filled`.
void styleButton(QAbstractButton* button, const QColor& colour, bool filled, int minHeight = 48);
// A tinted, framed box for alerts and status boxes.
void styleBox(QFrame* box, const QColor& colour, int frameWidth = 1);
QLabel* label(const QString& text, QWidget* parent, int pixelSize = 13, bool bold = false);
} // namespace PaymentUi

// What the panes ask of the dialog: its state, the figures of the moment, and the actions that
// reach outside the state (voucher lookup, terminal, customer picker, sounds).
class PaymentModel {
public:
    virtual ~PaymentModel() = default;
    virtual PaymentState& state() = 0;
    virtual PaymentContext context() const = 0;
    virtual double totalToCollect() const = 0;
    virtual SettingsProvider& settings() const = 0;
    virtual CartProvider& cart() const = 0;
    virtual void lookupStoreVoucher() = 0;
    virtual void triggerElectronicTpe(double amount) = 0;
    virtual void openCustomerPicker() = 0;
    virtual void playClick() = 0;
    virtual void playDelete() = 0;
};
