#pragma once

#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QLineEdit;

// The core-charge question after an exchange part: bill it, refund it, or nothing because the
// old part was handed in. answer() is "add", "refund", "none", or empty when closed otherwise.
class AutoPartsSaleConsigneDialog : public PosDialogShell {
    Q_OBJECT

public:
    AutoPartsSaleConsigneDialog(const QString& partName, double defaultAmount, const QString& currencySymbol, QWidget* parent);

    const QString& answer() const { return _answer; }
    // The typed amount, the default when it cannot be read.
    double amount() const;
    QLineEdit* amountField() const { return _amount; }

private:
    void answerWith(const QString& answer);

    double _default;
    QString _answer;
    QLineEdit* _amount = nullptr;
    QLabel* _error = nullptr;
};
