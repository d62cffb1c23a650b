#pragma once

#include <QWidget>

class PaymentModel;
class QLabel;

// The Moroccan fiscal alerts of the checkout: missing ICE of a business customer, the cash
// limits (20 000 DH, 5 000 DH for businesses) and the indicative stamp duty. Informs only; it
// takes no room when there is nothing to say.
class FiscalAlerts : public QWidget {
    Q_OBJECT

public:
    FiscalAlerts(PaymentModel& model, int bottomPadding, QWidget* parent = nullptr);
    void refresh(double total);

private:
    PaymentModel& _model;
    QLabel* _ice = nullptr;
    QLabel* _limit = nullptr;
    QLabel* _stamp = nullptr;
};
