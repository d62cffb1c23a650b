#pragma once

#include <QHash>
#include <QWidget>

#include "models/sale_order.h"

class PaymentModel;
class QGridLayout;
class QPushButton;

// The tender buttons at the top of the payment column: five main buttons on one or two rows and
// an extra row of four pills. A tap sets the tender and points the numpad at its field.
class PaymentMethodSelector : public QWidget {
    Q_OBJECT

public:
    explicit PaymentMethodSelector(PaymentModel& model, QWidget* parent = nullptr);

    void refresh();
    bool isTwoRows() const { return _twoRows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void choose(PaymentMethodType method, bool mainBlock);

    PaymentModel& _model;
    QGridLayout* _main = nullptr;
    QHash<PaymentMethodType, QPushButton*> _buttons;
    bool _twoRows = false;
};
