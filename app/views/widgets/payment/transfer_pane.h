#pragma once

#include "views/widgets/payment/payment_pane.h"

class QLabel;

// The bank transfer tender: optional reference and receiving bank or account.
class TransferPane : public PaymentPane {
    Q_OBJECT

public:
    explicit TransferPane(PaymentModel& model, QWidget* parent = nullptr);
    void refresh(double total, double change) override;

private:
    QLabel* _amount = nullptr;
    QLineEdit* _ref = nullptr;
    QLineEdit* _bank = nullptr;
};
