#pragma once

#include "views/widgets/payment/payment_pane.h"

class QLabel;
class QPushButton;

// The card tender: with a networked or serial terminal, a button that sends the amount to the
// terminal before validation; with a stand-alone terminal, the note and the optional
// authorisation number typed from its slip.
class CardPane : public PaymentPane {
    Q_OBJECT

public:
    explicit CardPane(PaymentModel& model, QWidget* parent = nullptr);
    void refresh(double total, double change) override;

private:
    QLabel* _banner = nullptr;
    QWidget* _electronic = nullptr;
    QLabel* _address = nullptr;
    QLabel* _explain = nullptr;
    QPushButton* _launch = nullptr;
    QLabel* _status = nullptr;
    QWidget* _manual = nullptr;
    QLabel* _note = nullptr;
    QLineEdit* _authCode = nullptr;
};
