#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A rate of a leisure table with its label, its amount and a minus and a plus of `step`,
// held within 0..10000. It only proposes the new value; the owner stores it and shows it back.
class FloorEditTariffStepper : public QFrame {
    Q_OBJECT

public:
    static constexpr double kMaximum = 10000;

    FloorEditTariffStepper(const QString& label, double step, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return _value; }
    QPushButton* minusButton() const { return _minus; }
    QPushButton* plusButton() const { return _plus; }

signals:
    void valueChosen(double value);

private:
    void restyle();

    double _step;
    double _value = 0;
    QLabel* _label = nullptr;
    QLabel* _amount = nullptr;
    QPushButton* _minus = nullptr;
    QPushButton* _plus = nullptr;
};
