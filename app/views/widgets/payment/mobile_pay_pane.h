#pragma once

#include <QList>

#include "views/widgets/payment/payment_pane.h"

class QLabel;
class QPushButton;

// The Moroccan mobile wallets: the operator and an optional reference.
class MobilePayPane : public PaymentPane {
    Q_OBJECT

public:
    explicit MobilePayPane(PaymentModel& model, QWidget* parent = nullptr);
    void refresh(double total, double change) override;

private:
    QLabel* _amount = nullptr;
    QList<QPushButton*> _operators;
    QLineEdit* _ref = nullptr;
};
