#pragma once

#include <QList>

#include "views/widgets/payment/payment_pane.h"

class QLabel;
class QPushButton;

// The check tender: number (required at validation), issuing bank with quick chips, optional
// due date.
class CheckPane : public PaymentPane {
    Q_OBJECT

public:
    explicit CheckPane(PaymentModel& model, QWidget* parent = nullptr);
    void refresh(double total, double change) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* _amount = nullptr;
    QLineEdit* _number = nullptr;
    QLineEdit* _bank = nullptr;
    QLineEdit* _dueDate = nullptr;
    QPushButton* _clearDue = nullptr;
    QList<QPushButton*> _chips;
};
