#pragma once

#include <QWidget>

class PaymentModel;
class PaymentNumpad;
class QLabel;
class QLineEdit;
class QPushButton;

// Meal vouchers, entered as one total value: covered, or the complement in cash or by card.
class MealVoucherPane : public QWidget {
    Q_OBJECT

public:
    MealVoucherPane(PaymentModel& model, bool embedded, QWidget* parent = nullptr);
    void refresh(double total, double change);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaymentModel& _model;
    QLineEdit* _amount = nullptr;
    QLabel* _status = nullptr;
    QWidget* _choice = nullptr;
    QPushButton* _cash = nullptr;
    QPushButton* _card = nullptr;
    PaymentNumpad* _numpad = nullptr;
};
