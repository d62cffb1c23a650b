#pragma once

#include <QPointer>

#include <optional>

#include "core/hardware/tpe_service.h"
#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QPushButton;

// The card terminal wait: starts one transaction as it opens and ends with the approved result,
// or with none after "Annuler". While the terminal works "Annuler" is disabled (the terminal's
// own time-out ends every wait): a card charged after the cashier gave up would be money taken
// with no sale. A refusal keeps the dialog open with the message and "Réessayer".
class TpeWaitDialog : public PosDialogShell {
    Q_OBJECT

public:
    TpeWaitDialog(TpeMode mode, double amount, QWidget* parent = nullptr);

    // Opens the dialog over `parent` and waits for it.
    static std::optional<TpeTransactionResult> await(QWidget* parent, TpeMode mode, double amount);
    // The same wait for one part of a split bill, in that dialog's words: the amount in a
    // "Montant partiel TPE" box.
    static std::optional<TpeTransactionResult> awaitPartialPayment(QWidget* parent, TpeMode mode, double amount);
    void usePartialPaymentTexts();

    std::optional<TpeTransactionResult> result() const { return _result; }
    bool isWaiting() const { return _waiting; }
    int attempts() const { return _attempts; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runAttempt();
    void refresh();

    TpeMode _mode;
    double _amount;
    bool _started = false;
    bool _waiting = true;
    int _attempts = 0;
    std::optional<QString> _error;
    std::optional<TpeTransactionResult> _result;
    QLabel* _title = nullptr;
    QLabel* _description = nullptr;
    QLabel* _amountLabel = nullptr;
    QLabel* _message = nullptr;
    QWidget* _linkLine = nullptr;
    QWidget* _partialBox = nullptr;
    bool _partial = false;
    QPushButton* _cancel = nullptr;
    QPushButton* _retry = nullptr;
};
