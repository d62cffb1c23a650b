#pragma once

#include <QWidget>

#include <functional>

#include "views/widgets/payment/payment_state.h"

class PaymentModel;
class QLabel;
class QFrame;

// The shared touch numpad of the checkout: it types into the state's current numeric target.
// When that target is not the pane's own (`home`), a banner names it and "Terminer" goes back.
class PaymentNumpad : public QWidget {
    Q_OBJECT

public:
    PaymentNumpad(PaymentModel& model, std::function<NumericInputTarget()> home, bool fill, QWidget* parent = nullptr);

    void refresh();

private:
    PaymentModel& _model;
    std::function<NumericInputTarget()> _home;
    QFrame* _banner = nullptr;
    QLabel* _bannerText = nullptr;
    QFrame* _frame = nullptr;
};
