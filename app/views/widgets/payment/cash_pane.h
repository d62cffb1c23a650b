#pragma once

#include <QList>
#include <QWidget>

class PaymentModel;
class PaymentNumpad;
class QLabel;
class QLineEdit;
class QPushButton;

// The cash tender: quick-tender buttons computed from the total, the amount received, the change,
// and the numpad on the amount received.
class CashPane : public QWidget {
    Q_OBJECT

public:
    CashPane(PaymentModel& model, bool embedded, QWidget* parent = nullptr);
    void refresh(double total, double change);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaymentModel& _model;
    QList<QPushButton*> _tenders;
    QList<double> _amounts;
    QLineEdit* _received = nullptr;
    QLabel* _change = nullptr;
    PaymentNumpad* _numpad = nullptr;
};
