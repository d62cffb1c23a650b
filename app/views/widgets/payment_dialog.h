#pragma once

#include <QDialog>

// The checkout dialog of the active ticket, which it reads from the cart itself. Everything
// after the payment (writing the sale, printing, clearing the ticket) is its business.
class PaymentDialog : public QDialog {
    Q_OBJECT

public:
    explicit PaymentDialog(QWidget* parent = nullptr);

    // Opens the dialog, window-modal over `context`'s window, without waiting for it; it
    // deletes itself when it closes.
    static PaymentDialog* openFor(QWidget* context);
};
