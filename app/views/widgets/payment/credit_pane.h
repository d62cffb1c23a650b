#pragma once

#include "views/widgets/payment/payment_pane.h"

class QLabel;
class QPushButton;

// The customer-credit tender: the amount stays owed on the customer's account; the walk-in
// customer gets the request to choose an account instead.
class CreditPane : public PaymentPane {
    Q_OBJECT

public:
    explicit CreditPane(PaymentModel& model, QWidget* parent = nullptr);
    void refresh(double total, double change) override;

private:
    QLabel* _title = nullptr;
    QLabel* _text = nullptr;
    QLabel* _details = nullptr;
    QLabel* _info = nullptr;
    QPushButton* _choose = nullptr;
};
