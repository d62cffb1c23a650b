#pragma once

#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QLineEdit;

// A part the shop does not hold, ordered from a supplier: the reference to order, the total
// price and the customer's deposit. Accepted means "Ajouter Acompte au Panier".
class AutoPartsSaleOrderDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Start {
        QString partName;
        QString vehicleTitle; // empty without an active vehicle
        QString reference;
        QString total;
        QString deposit;
        QString currencySymbol;
    };
    AutoPartsSaleOrderDialog(const Start& start, QWidget* parent);

    QString reference() const;
    // Typed amounts, their defaults (350 and 100) when unreadable.
    double total() const;
    double deposit() const;

    QLineEdit* referenceField() const { return _reference; }
    QLineEdit* totalField() const { return _total; }
    QLineEdit* depositField() const { return _deposit; }

private:
    void confirm();

    QLabel* _error = nullptr;
    QLineEdit* _reference = nullptr;
    QLineEdit* _total = nullptr;
    QLineEdit* _deposit = nullptr;
};
