#pragma once

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "views/widgets/pos_dialog_shell.h"

class CartProvider;
class QLabel;
class QPushButton;
class QGridLayout;

// What an opener hands to the discount dialog. The dialog never changes the cart: it asks its
// permission question, then calls onApply or onRemove, which the opener turns into cart calls.
struct DiscountDialogRequest {
    QString title;
    QString subtitle;
    bool isGlobal = false;
    double currentValue = 0; // in force, as a percentage or an amount by currentType
    std::optional<DiscountType> currentType;
    double baseAmount = 0; // what the discount is taken from
    // May throw: the dialog then reports the error and stays open with its entry.
    std::function<void(double value, DiscountType type)> onApply;
    std::function<void()> onRemove;
};

// The keypad dialog in which the cashier sets, changes or removes a discount on the whole
// ticket or on one line, as a percentage or a fixed amount.
class DiscountDialog : public PosDialogShell {
    Q_OBJECT
    // The entry as the scanner service saves and puts it back around a burst: a scanned code
    // never lands in the discount typed from the keyboard.
    Q_PROPERTY(QVariant typedEntry READ typedEntry WRITE setTypedEntry)

public:
    // Modal; returns when the dialog has closed. A line dialog while line discounts are off
    // opens nothing and shows the settings' notice instead.
    static void show(QWidget* context, DiscountDialogRequest request);

    DiscountDialog(DiscountDialogRequest request, QWidget* parent = nullptr);

    // The request of every opener of a line discount, tied to line `index` of the active ticket.
    // An amount is what comes off the whole line, whatever its quantity: the dialog works on the
    // line's total and the cart, which takes an amount off each unit, receives it shared over the
    // units. The line is found again by its id when the discount is applied or removed.
    static DiscountDialogRequest lineRequest(CartProvider& cart, int index);
    // The request of a discount on the whole active ticket, on its amount before any discount,
    // with its current one; the caller gives the answers' actions.
    static DiscountDialogRequest globalRequest(const CartProvider& cart, const QString& title, const QString& subtitle);

    QString entry() const { return _inputBuffer; }
    QVariant typedEntry() const { return _inputBuffer; }
    void setTypedEntry(const QVariant& entry);
    DiscountType mode() const { return _mode; }
    double typedValue() const;

    // The keys, for the keyboard and the tests.
    void pressDigit(const QString& key);
    void pressBackspace();
    void pressClear();
    void switchMode(DiscountType type);
    void selectPreset(double value);
    void apply();
    void remove();

    // The opening text of an entry for a value in force.
    static QString initialEntry(double currentValue, DiscountType mode);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void buildPresets();

    DiscountDialogRequest _request;
    QString _inputBuffer;
    DiscountType _mode = DiscountType::percentage;
    QString _currency;

    QPushButton* _percentSegment = nullptr;
    QPushButton* _amountSegment = nullptr;
    QLabel* _caption = nullptr;
    QLabel* _value = nullptr;
    QLabel* _preview = nullptr;
    QLabel* _disabledStrip = nullptr;
    QWidget* _valueBox = nullptr;
    QGridLayout* _presetGrid = nullptr;
    QList<QPushButton*> _presetButtons;
    QPushButton* _removeButton = nullptr;
};
