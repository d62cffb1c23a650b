#pragma once

#include <optional>

#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class QPushButton;

// The stock guard that every add of a stocked article and every raise of a line's quantity
// goes through. It only answers: adding or changing the line stays the caller's work, done
// after a true answer. When the stock does not cover the request it plays the error sound and
// shows this dialog: blocking when negative stock is forbidden, else asking to allow the sale.
class OutOfStockDialog : public PosDialogShell {
    Q_OBJECT

public:
    OutOfStockDialog(const Product& product, double quantityInCart, double requestedQty, bool negativeStockForbidden,
                     QWidget* parent = nullptr);

    // True means go ahead. Callers that add pass the quantity they add and no index; callers
    // that set a line's new quantity pass that line's index and its new total. Modal: the
    // answer comes once the cashier has closed the dialog (at once when nothing is missing).
    static bool checkAndConfirm(QWidget* context, const Product& product, double requestedQty = 1.0,
                                std::optional<int> excludeCartIndex = std::nullopt);

    // The figures line under the label, as the dialog shows it.
    static QString figuresLine(const Product& product, double quantityInCart, double requestedQty);

    bool isBlocking() const { return _blocking; }

private:
    bool _blocking = false;
};
