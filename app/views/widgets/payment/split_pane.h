#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "models/sale_order.h"

class PaymentModel;
class PaymentNumpad;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The split tender: three two-leg modes and a free mode over eight tenders; the numpad types
// into the active leg and the status line shows what is left to spread.
class SplitPane : public QWidget {
    Q_OBJECT

public:
    SplitPane(PaymentModel& model, bool embedded, QWidget* parent = nullptr);
    ~SplitPane() override;
    void refresh(double total, double change);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Leg {
        QFrame* card = nullptr;
        QLabel* title = nullptr;
        QLineEdit* field = nullptr;
        QPushButton* plus = nullptr;
    };

    PaymentModel& _model;
    QList<QPushButton*> _modes;
    QFrame* _creditWarning = nullptr;
    QWidget* _twoLegs = nullptr;
    QHash<PaymentMethodType, Leg> _pairLegs;
    QWidget* _multi = nullptr;
    QHash<PaymentMethodType, QPushButton*> _chips;
    QGridLayout* _multiGrid = nullptr;
    QHash<PaymentMethodType, Leg> _multiLegs;
    QList<PaymentMethodType> _laidOut;
    QWidget* _voucherRow = nullptr;
    QLineEdit* _voucherCode = nullptr;
    QPushButton* _voucherCheck = nullptr;
    QLabel* _voucherLine = nullptr;
    QLabel* _status = nullptr;
    PaymentNumpad* _numpad = nullptr;
};
