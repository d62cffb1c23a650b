#pragma once

#include "views/widgets/payment/payment_pane.h"

class QFrame;
class QLabel;
class QPushButton;

// The store-voucher tender: the code, its lookup, the balance applied and the complement paid
// in cash or by card.
class StoreVoucherPane : public PaymentPane {
    Q_OBJECT

public:
    explicit StoreVoucherPane(PaymentModel& model, QWidget* parent = nullptr);
    ~StoreVoucherPane() override;
    void refresh(double total, double change) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* _code = nullptr;
    QPushButton* _check = nullptr;
    QLabel* _error = nullptr;
    QFrame* _valid = nullptr;
    QLabel* _validTitle = nullptr;
    QLabel* _validDetails = nullptr;
    QFrame* _complement = nullptr;
    QLabel* _complementAmount = nullptr;
    QPushButton* _topUpCash = nullptr;
    QPushButton* _topUpCard = nullptr;
};
